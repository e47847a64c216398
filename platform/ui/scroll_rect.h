#pragma once
// A scroll view: a content rectangle moved inside a viewport. Positions are
// normalised, 0 at the left (bottom) end and 1 at the right (top) end. Scrolling
// along an axis whose switch is off does nothing on that axis.
#include "platform/core/handle.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace eng {

class ScrollRect : public Selectable {
public:
    Ref<RectTransform> content;
    bool horizontal = true;
    bool vertical = true;
    UiEvent<Vec2> on_value_changed;  // (horizontal, vertical) normalised positions

    float horizontal_normalized_position() const { return position_.x; }
    float vertical_normalized_position() const { return position_.y; }
    // Code may place the view on either axis whatever the switches; kept in 0..1.
    void set_horizontal_normalized_position(float x);
    void set_vertical_normalized_position(float y);
    Vec2 normalized_position() const { return position_; }

    // A drag by the player, in normalised units; only along switched-on axes
    // and only while interactable.
    bool scroll_by(Vec2 delta);

protected:
    void awake() override { position_ = {clamp01(position_.x), clamp01(position_.y)}; }

private:
    friend void register_ui_types(Registry&);
    void move_to(Vec2 p);
    Vec2 position_{0, 1};
};

}  // namespace eng
