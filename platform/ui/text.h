#pragma once
// A text label. The render room draws it with the game's one font.
#include <array>
#include <string>

#include "platform/content/codecs.h"
#include "platform/core/component.h"

namespace eng {

enum class TextAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};
template <>
struct EnumNames<TextAlignment> {
    static constexpr std::array names{"UpperLeft",  "UpperCenter",  "UpperRight",
                                      "MiddleLeft", "MiddleCenter", "MiddleRight",
                                      "LowerLeft",  "LowerCenter",  "LowerRight"};
};

class Text : public Component {
public:
    std::string text;
    int font_size = 36;  // canvas units
    Color color{0.1f, 0.1f, 0.1f, 1};
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool bold = false;
};

}  // namespace eng
