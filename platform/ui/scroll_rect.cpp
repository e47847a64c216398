/*
 * Moves the view through move_to, which the setters and drags share: it clamps both axes to 0..1
 * and notifies only on a change. A drag against the end therefore returns true but raises nothing.
 */
#include "platform/ui/scroll_rect.h"

namespace eng {

void ScrollRect::move_to(Vec2 p) {
    p = {clamp01(p.x), clamp01(p.y)};
    if (p == position_) return;
    position_ = p;
    on_value_changed.invoke(position_);
}

void ScrollRect::set_horizontal_normalized_position(float x) { move_to({x, position_.y}); }
void ScrollRect::set_vertical_normalized_position(float y) { move_to({position_.x, y}); }

bool ScrollRect::scroll_by(Vec2 delta) {
    if (!is_interactable()) return false;
    Vec2 p = position_;
    if (horizontal) p.x += delta.x;
    if (vertical) p.y += delta.y;
    move_to(p);
    return true;
}

}  // namespace eng
