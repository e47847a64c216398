#pragma once
// Layout of a UI element inside its parent's rectangle, in canvas units (the
// canvas's reference resolution, y up, origin at the lower left):
//   anchor_min / anchor_max   where the element's corners sit in the parent,
//                             as fractions of its size (equal: a fixed-size
//                             element at a point; apart: it stretches)
//   pivot                     the element's own origin, as a fraction of its size
//   anchored_position         the pivot's offset from the anchor point
//   size_delta                the size beyond the anchors' span (the size itself
//                             when the anchors meet)
// The object's Transform still holds scale and rotation; the render room uses
// both when it draws.
#include "platform/core/component.h"
#include "platform/math/math.h"

namespace eng {

struct UiRect {
    Vec2 min{0};  // lower left
    Vec2 size{0};
    Vec2 max() const { return min + size; }
    Vec2 center() const { return min + size * 0.5f; }
    bool contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
};

class RectTransform : public Component {
public:
    Vec2 anchor_min{0.5f};
    Vec2 anchor_max{0.5f};
    Vec2 pivot{0.5f};
    Vec2 anchored_position{0};
    Vec2 size_delta{100};

    // This element's rectangle inside a parent rectangle.
    UiRect rect_in(const UiRect& parent) const;
    // Inside the nearest RectTransform above it (or the canvas it sits on, or
    // the canvas's reference area when it is the canvas itself).
    UiRect canvas_rect() const;

    // Stretch over the whole parent: anchors 0..1, no offsets.
    void stretch_full();
};

}  // namespace eng
