#pragma once
// The interface as the window draws it: every canvas laid out over the window,
// whatever its size, as a list of flat draws in screen pixels (origin at the
// top left, y down, as input reports touches), back to front.
//
// A canvas is scaled to the window by the geometric mean of the width and
// height ratios to its reference resolution, so a portrait layout and a
// landscape window meet half way; its children then anchor to the window's
// edges in canvas units. Each element is placed by its RectTransform inside its
// parent's rectangle, then turned and scaled about its pivot by its object's
// Transform (children inherit that). Canvases draw in sort order (then creation
// order), children after their parents, an Outline's copies behind its graphic.
//
// Widgets: Image (sprite shape or image, tinted, sliced, filled; greyed and
// half see-through on a control that is not interactable now), Text,
// Slider (a track, its fill and a handle when it has no graphics of its own),
// ScrollRect (its content moved by the normalised position and clipped to its
// rectangle), InputField (its text on one line clipped to the field, its end
// in sight, or the placeholder greyed, and while it has the keyboard a caret
// after the text, blinking on the engine's real time).
//
// Laying out only reads the scene.
#include <memory>
#include <string>
#include <vector>

#include "platform/content/codecs.h"
#include "platform/core/handle.h"
#include "platform/math/math.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"

#include <glm/mat3x3.hpp>

namespace eng {

class Engine;
class Object;

enum class UiDrawKind { Shape, Text };

struct UiDraw {
    UiDrawKind kind = UiDrawKind::Shape;
    UiRect rect;                // in the element's own canvas units
    glm::mat3 to_screen{1};     // canvas units of the element to window pixels
    Color color{};              // tint and group alpha applied
    // Shape
    SpriteShape shape = SpriteShape::Rectangle;
    float corner_radius = 0;    // canvas units
    std::string image;          // a sprite's image file, content path
    std::shared_ptr<const Sprite> picture;  // a sprite drawn from a model (model_pictures.h), or none
    ImageType image_type = ImageType::Simple;
    FillMethod fill_method = FillMethod::Horizontal;
    float fill_amount = 1;
    // Text
    std::string text;
    float font_size = 0;        // canvas units
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool bold = false;
    bool caret = false;         // a text cursor drawn after the text's last character
    bool single_line = false;   // a field's text: see layout_text
    // Clip rectangle in window pixels (min x, min y, max x, max y); none when empty.
    Vec4 clip{0, 0, -1, -1};
    // The object it belongs to, for pointing at it.
    Ref<Object> object;
    bool blocks_pointer = true;

    Vec2 screen_point(Vec2 canvas_point) const;
    // Whether a window pixel falls inside the drawn rectangle.
    bool contains_screen(Vec2 pixel) const;
    // Height in pixels of one canvas unit (for text and edges).
    float pixels_per_unit() const;
};

struct UiLayout {
    std::vector<UiDraw> draws;  // back to front
};

// The scale a canvas of `reference` resolution takes on a window of `window` pixels.
float canvas_scale(Vec2 reference, Vec2 window);

// The tint a control's graphic takes while it cannot be used.
inline constexpr Color kLockedTint{0.78f, 0.78f, 0.78f, 0.5f};

// The caret shows for the first half of every blink, counted in real seconds.
inline constexpr double kCaretBlink = 1.0;
bool caret_shown(double real_seconds);

// Lays every canvas of the engine out over a window of `window` pixels.
void layout_ui(Engine& engine, Vec2 window, UiLayout& out);

}  // namespace eng
