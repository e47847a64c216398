#pragma once
// The game's font on the graphics card: DejaVu Sans, regular and bold, baked
// once into one texture (Latin-1; other characters show as '?'), with the
// measures text layout needs.
#include <array>
#include <string>

#include "platform/render/text_layout.h"

namespace eng::gl {

struct Glyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // in the texture
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // box from the pen, per unit of size, y down
    float advance = 0;                     // per unit of size
};

class Font {
public:
    static constexpr int kFirst = 32, kCount = 224;
    // Reads the two font files from `folder`; throws std::runtime_error naming
    // a missing one.
    explicit Font(const std::string& folder);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    unsigned texture() const { return texture_; }
    const Glyph& glyph(char32_t c, bool bold) const;
    const FontMeasures& measures(bool bold) const { return measures_[bold ? 1 : 0]; }

private:
    unsigned texture_ = 0;
    std::array<std::array<Glyph, kCount>, 2> glyphs_{};
    std::array<FontMeasures, 2> measures_;
};

}  // namespace eng::gl
