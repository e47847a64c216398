#pragma once
// A slider between min_value and max_value. Setting the value clamps it (and
// rounds it with whole_numbers) and runs on_value_changed when it changed.
// Content writes "value" as the starting value; it is clamped at creation
// without a notice.
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace eng {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
template <>
struct EnumNames<SliderDirection> {
    static constexpr std::array names{"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
};

class Slider : public Selectable {
public:
    float min_value = 0;
    float max_value = 1;
    bool whole_numbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    UiEvent<float> on_value_changed;

    float value() const { return value_; }
    void set_value(float v);                  // notifies on a change
    void set_value_without_notify(float v);   // for code that mirrors saved state
    float normalized_value() const;           // 0..1 over the range
    void set_normalized_value(float t);

    // A drag by the player: only while interactable.
    bool drag_to(float v);

protected:
    void awake() override { set_value_without_notify(value_); }

private:
    friend void register_ui_types(Registry&);
    float clamped(float v) const;
    float value_ = 0;
};

}  // namespace eng
