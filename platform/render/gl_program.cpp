/*
 * Turns two GLSL sources into one linked program and owns its id. The constructor puts the
 * dialect's preamble before each body, compiles both and links them, throwing with the driver's
 * log if a step fails. Ownership moves with the object, and an id of 0 means it holds no program.
 */
#include "platform/render/gl_program.h"

#include <stdexcept>

#include "platform/render/gl.h"

namespace eng::gl {

std::string shader_preamble(Dialect dialect) {
    if (dialect == Dialect::Es300) return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    return "#version 330 core\n";
}

namespace {
unsigned compile(GLenum kind, const std::string& body, Dialect dialect) {
    // GLSL allows nothing but comments and blanks before #version, so bodies must not bring their
    // own.
    std::string source = shader_preamble(dialect) + body;
    const char* text = source.c_str();
    unsigned s = glCreateShader(kind);
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    int ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        throw std::runtime_error(std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                 " shader does not compile: " + log);
    }
    return s;
}
}  // namespace

Program::Program(const std::string& vertex, const std::string& fragment, Dialect dialect) {
    unsigned vs = compile(GL_VERTEX_SHADER, vertex, dialect);
    unsigned fs = compile(GL_FRAGMENT_SHADER, fragment, dialect);
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Attached shaders are only marked here; they go when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    int ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(id_, sizeof log, nullptr, log);
        // A constructor that throws gets no destructor call, so the program is deleted by hand.
        glDeleteProgram(id_);
        id_ = 0;
        throw std::runtime_error(std::string("shader program does not link: ") + log);
    }
}

Program::~Program() {
    if (id_) glDeleteProgram(id_);
}

Program& Program::operator=(Program&& o) noexcept {
    if (this != &o) {
        if (id_) glDeleteProgram(id_);
        id_ = o.id_;
        // The source's destructor now has nothing to delete.
        o.id_ = 0;
    }
    return *this;
}

void Program::use() const { glUseProgram(id_); }
int Program::uniform(const char* name) const { return glGetUniformLocation(id_, name); }

}  // namespace eng::gl
