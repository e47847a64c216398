/*
 * Turns anchors, pivot and offsets into a rectangle, and climbs the object tree recursively until
 * a canvas, or the default reference size, supplies the outermost area.
 */
#include "platform/ui/rect_transform.h"

#include "platform/core/object.h"
#include "platform/ui/canvas.h"

namespace eng {

UiRect RectTransform::rect_in(const UiRect& parent) const {
    Vec2 a0 = parent.min + parent.size * anchor_min;
    Vec2 a1 = parent.min + parent.size * anchor_max;
    Vec2 size = (a1 - a0) + size_delta;
    // On one axis, with a parent 0..200, anchors and pivot 0.5, position 10 and size_delta 100:
    // the pivot lands at 110 and the rectangle spans 60..160.
    Vec2 anchor_point = a0 + (a1 - a0) * pivot;
    Vec2 pivot_pos = anchor_point + anchored_position;
    return {pivot_pos - size * pivot, size};
}

UiRect RectTransform::canvas_rect() const {
    if (auto* canvas = get_component<Canvas>()) return {Vec2(0), canvas->reference_resolution};
    for (Object* p = object().parent(); p; p = p->parent()) {
        // Asked before Canvas: a parent holding both returns its canvas's reference area from this
        // call.
        if (auto* rt = p->get_component<RectTransform>()) return rect_in(rt->canvas_rect());
        if (auto* canvas = p->get_component<Canvas>()) return rect_in({Vec2(0), canvas->reference_resolution});
    }
    return rect_in({Vec2(0), Canvas::kDefaultReference});
}

void RectTransform::stretch_full() {
    anchor_min = Vec2(0);
    anchor_max = Vec2(1);
    anchored_position = Vec2(0);
    size_delta = Vec2(0);
}

}  // namespace eng
