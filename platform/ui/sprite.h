#pragma once
// Sprites are content assets: a flat shape in a colour, or a small image file
// (a path under the content root, drawn tinted by the colour).
//
//   {"type": "Sprite", "shape": "RoundedRectangle", "color": "#F2B233", "corner_radius": 0.2}
//   {"type": "Sprite", "image": "ui/images/coin.ppm", "size": [64, 64]}
#include <array>
#include <string>

#include "platform/content/codecs.h"

namespace eng {

enum class SpriteShape { Rectangle, RoundedRectangle, Circle, Triangle, Diamond, Star };
template <>
struct EnumNames<SpriteShape> {
    static constexpr std::array names{"Rectangle", "RoundedRectangle", "Circle", "Triangle", "Diamond", "Star"};
};

struct Sprite {
    using IsRecord = std::true_type;
    Color color{};
    SpriteShape shape = SpriteShape::Rectangle;
    float corner_radius = 0.15f;  // RoundedRectangle: fraction of the shorter side
    std::string image;            // optional image file; the shape is ignored then
    Vec2 size{64};                // natural size in canvas units
};

// Registered by register_ui_types; the image file must exist under the content
// root (a content error names the missing file otherwise).
void register_sprite(Registry& r);

}  // namespace eng
