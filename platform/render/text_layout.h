#pragma once
// Lines of a text label inside its rectangle: words wrapped at the width,
// explicit line breaks kept, each line placed by the alignment. Units are the
// label's own (canvas units, y up); the font's measures come per unit of font
// size, so a label and its font never disagree about where a line breaks.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/math.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace eng {

struct FontMeasures {
    std::function<float(char32_t)> advance;  // per unit of font size
    float ascent = 0.8f;                     // above the baseline, per unit of size
    float line_height = 1.17f;               // baseline to baseline, per unit of size
};

struct TextLine {
    std::u32string text;
    Vec2 baseline{0};  // where the line's first character starts
    float width = 0;
};

// UTF-8 to code points; a broken sequence reads as U+FFFD.
std::u32string decode_utf8(std::string_view text);

// `single_line`: as a one-line field shows its text: no wrapping, and a line
// wider than the rectangle ends at its right edge, so its end (where typing
// goes on) stays in sight and the start runs out on the left.
std::vector<TextLine> layout_text(std::string_view text, const UiRect& rect, float size, TextAlignment alignment,
                                  const FontMeasures& font, bool single_line = false);

}  // namespace eng
