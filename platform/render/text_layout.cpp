/*
 * Turns UTF-8 text into placed lines. layout_text decodes the whole string first, so wrapping and
 * measuring work on code points, then breaks it into lines, and only when their number is known
 * places them, because the block's height decides where the first baseline goes. Widths come from
 * the caller's FontMeasures, scaled by the font size.
 */
#include "platform/render/text_layout.h"

namespace eng {

std::u32string decode_utf8(std::string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the number of continuation bytes; -1 marks a byte that
        // cannot start a sequence.
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits: E2 82 AC gives 2, then 0x82, then 0x20AC.
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto n = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((n & 0xC0) != 0x80) ok = false;
            c = (c << 6) | (n & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Steps over one byte only, so a valid character right after a broken lead byte is
            // still decoded.
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

namespace {
float width_of(const std::u32string& s, const FontMeasures& f, float size) {
    float w = 0;
    for (char32_t c : s) w += f.advance(c) * size;
    return w;
}
}  // namespace

std::vector<TextLine> layout_text(std::string_view text, const UiRect& rect, float size, TextAlignment alignment,
                                  const FontMeasures& font, bool single_line) {
    std::vector<TextLine> lines;
    std::u32string all = decode_utf8(text);
    // Break into paragraphs, then wrap each at spaces; a word wider than the
    // rectangle stays whole on a line of its own.
    std::size_t start = 0;
    // The <= gives empty text, or text ending in a line break, one last empty line; lines is
    // therefore never empty below.
    while (start <= all.size()) {
        std::size_t end = all.find(U'\n', start);
        if (end == std::u32string::npos) end = all.size();
        std::u32string para = all.substr(start, end - start);
        std::u32string line;
        std::size_t i = 0;
        while (i <= para.size()) {
            std::size_t sp = para.find(U' ', i);
            if (sp == std::u32string::npos) sp = para.size();
            std::u32string word = para.substr(i, sp - i);
            std::u32string candidate = line.empty() ? word : line + U' ' + word;
            if (!single_line && !line.empty() && width_of(candidate, font, size) > rect.size.x + 1e-3f) {
                lines.push_back({line});
                line = word;
            } else {
                line = candidate;
            }
            i = sp + 1;
        }
        lines.push_back({line});
        start = end + 1;
    }
    const int a = static_cast<int>(alignment);
    // Relies on TextAlignment running row by row: value 5 is column 2, row 1, so right and middle.
    const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    const float lh = font.line_height * size;
    // The last line counts as the font size, not a full line height: three lines at size 10 and
    // line height 1.17 make 33.4.
    const float block = lh * static_cast<float>(lines.size() - 1) + size;
    float top = row == 0 ? rect.max().y : row == 1 ? rect.center().y + block * 0.5f : rect.min.y + block;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        TextLine& l = lines[k];
        l.width = width_of(l.text, font, size);
        float x = column == 0 ? rect.min.x : column == 1 ? rect.center().x - l.width * 0.5f : rect.max().x - l.width;
        if (single_line && l.width > rect.size.x) x = rect.max().x - l.width;
        l.baseline = {x, top - font.ascent * size - lh * static_cast<float>(k)};
    }
    return lines;
}

}  // namespace eng
