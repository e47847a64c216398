#pragma once
// A shader program from vertex and fragment sources written in the common part
// of GLSL 3.30 core and GLSL ES 3.00 (in/out, texture(), layout locations on
// inputs and outputs): the version line and the default precision are put in
// front here, so the same sources serve a desktop and a GLES context.
#include <string>

namespace eng::gl {

enum class Dialect { Desktop330, Es300 };

class Program {
public:
    Program() = default;
    Program(const std::string& vertex, const std::string& fragment, Dialect dialect = Dialect::Desktop330);
    ~Program();
    Program(Program&& o) noexcept : id_(o.id_) { o.id_ = 0; }
    Program& operator=(Program&& o) noexcept;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    unsigned id() const { return id_; }
    void use() const;
    int uniform(const char* name) const;

private:
    unsigned id_ = 0;
};

// The text put before every shader source for a dialect.
std::string shader_preamble(Dialect dialect);

}  // namespace eng::gl
