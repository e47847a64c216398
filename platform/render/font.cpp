/*
 * Bakes two font styles with stb_truetype into one single-channel image, uploads it as a texture,
 * and keeps glyph boxes and measures in units of the font size. Drawing and measuring map a
 * character to its index by the same rule, so the two agree on widths. Construction and
 * destruction call OpenGL, so a context must be current for both.
 */
#include "platform/render/font.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "platform/render/gl.h"

#include <stb_truetype.h>

namespace eng::gl {

namespace {
constexpr int kBakePixels = 64, kSide = 1024;

std::vector<unsigned char> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("the game's font is missing: " + path + " (install fonts-dejavu-core)");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace

Font::Font(const std::string& folder) {
    // Two squares stacked: regular fills rows 0 to 1023, bold rows 1024 to 2047.
    std::vector<unsigned char> pixels(static_cast<std::size_t>(kSide) * kSide * 2, 0);
    const char* files[2] = {"/DejaVuSans.ttf", "/DejaVuSans-Bold.ttf"};
    for (int style = 0; style < 2; ++style) {
        std::vector<unsigned char> ttf = read_file(folder + files[style]);
        stbtt_bakedchar baked[kCount];
        unsigned char* half = pixels.data() + static_cast<std::size_t>(style) * kSide * kSide;
        // A positive result is the first unused row; 0 or less means that not all the characters
        // fitted in the square.
        if (stbtt_BakeFontBitmap(ttf.data(), 0, static_cast<float>(kBakePixels), half, kSide, kSide, kFirst, kCount,
                                 baked) <= 0)
            throw std::runtime_error("the game's font could not be baked: " + folder + files[style]);
        stbtt_fontinfo info;
        stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0));
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
        // Baked at kBakePixels for ascent - descent: that span is one unit of size.
        const float em = static_cast<float>(ascent - descent);
        // An advance of 40 baked pixels becomes 0.625, which is 20 pixels at size 32.
        const float k = 1.0f / kBakePixels;
        for (int i = 0; i < kCount; ++i) {
            const stbtt_bakedchar& b = baked[i];
            Glyph& g = glyphs_[style][i];
            g.u0 = b.x0 / static_cast<float>(kSide);
            g.u1 = b.x1 / static_cast<float>(kSide);
            // Bold glyphs sit one square further down: a y0 of 512 gives (512 + 1024) / 2048 =
            // 0.75.
            g.v0 = (b.y0 + style * kSide) / static_cast<float>(2 * kSide);
            g.v1 = (b.y1 + style * kSide) / static_cast<float>(2 * kSide);
            g.x0 = b.xoff * k;
            g.y0 = b.yoff * k;
            g.x1 = (b.xoff + static_cast<float>(b.x1 - b.x0)) * k;
            g.y1 = (b.yoff + static_cast<float>(b.y1 - b.y0)) * k;
            g.advance = b.xadvance * k;
        }
        // The lambda keeps a pointer into this object, so the measures must not be used once the
        // font is gone. The deleted copy operations keep that pointer from ending up in another
        // font.
        auto* table = &glyphs_[style];
        measures_[style].advance = [table](char32_t c) {
            int i = (c >= static_cast<char32_t>(kFirst) && c < static_cast<char32_t>(kFirst + kCount))
                        ? static_cast<int>(c) - kFirst
                        : '?' - kFirst;
            return (*table)[static_cast<std::size_t>(i)].advance;
        };
        measures_[style].ascent = static_cast<float>(ascent) / em;
        measures_[style].line_height = static_cast<float>(ascent - descent + gap) / em;
    }
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSide, 2 * kSide, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
    // The default minifying filter needs mipmaps, and without them the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

Font::~Font() {
    if (texture_) glDeleteTextures(1, &texture_);
}

const Glyph& Font::glyph(char32_t c, bool bold) const {
    // U+00E9 gives 233 - 32 = 201; control characters below 32 and anything past U+00FF give the
    // '?' at index 31.
    int i = (c >= static_cast<char32_t>(kFirst) && c < static_cast<char32_t>(kFirst + kCount))
                ? static_cast<int>(c) - kFirst
                : '?' - kFirst;
    return glyphs_[bold ? 1 : 0][static_cast<std::size_t>(i)];
}

}  // namespace eng::gl
