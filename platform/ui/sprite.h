#pragma once
// Sprites are content assets: a flat shape in a colour, or a small image file
// (a path under the content root, drawn tinted by the colour).
//
//   {"type": "Sprite", "shape": "RoundedRectangle", "color": "#F2B233", "corner_radius": 0.2}
//   {"type": "Sprite", "image": "ui/images/coin.ppm", "size": [64, 64]}
//   {"type": "Sprite", "model": "templates/menu_models/Bluey.json", "model_focus": "Head", "size": [160, 160]}
//
// A sprite with a model is a picture of that template's 3D shapes (its
// Renderers), drawn once by the window and kept (render/model_pictures.h):
// the whole template, or only `model_part` (an object inside it, drawn even
// while hidden: an item worn on a model), turned `model_yaw` degrees about its
// up axis, framed round `model_focus` (an object inside it; else all that is
// drawn) with `model_margin` to spare, on a clear background. A build without
// a window draws nothing of it.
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
    std::string model;            // optional template drawn as the picture; the shape is ignored then
    std::string model_part;       // the object of the template drawn alone, or all of it
    std::string model_focus;      // the object the picture is framed round, or all that is drawn
    float model_yaw = 0;          // degrees the model is turned about its up axis, seen from its front
    float model_margin = 1.15f;   // the frame over the framed shapes' size, 1 and up
};

// Registered by register_ui_types; the image file must exist under the content
// root, the model must be a template that has the part and focus objects
// named (a content error names what is missing otherwise).
void register_sprite(Registry& r);

}  // namespace eng
