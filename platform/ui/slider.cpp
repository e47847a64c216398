/*
 * Keeps a slider's value inside its range, whichever end is larger. Every write goes through
 * clamped, and only set_value, which drags and normalised writes also use, raises the event.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

namespace eng {

float Slider::clamped(float v) const {
    float lo = std::min(min_value, max_value), hi = std::max(min_value, max_value);
    // NaN would pass through the clamp and, never equal to itself, would notify on every set.
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (whole_numbers) v = std::round(v);
    return v;
}

void Slider::set_value(float v) {
    float next = clamped(v);
    if (next == value_) return;
    value_ = next;
    on_value_changed.invoke(value_);
}

void Slider::set_value_without_notify(float v) { value_ = clamped(v); }

float Slider::normalized_value() const {
    if (max_value == min_value) return 0;
    // Also works for a reversed range: min 10, max 0 and value 7 give -3 / -10 = 0.3.
    return clamp01((value_ - min_value) / (max_value - min_value));
}

void Slider::set_normalized_value(float t) { set_value(min_value + (max_value - min_value) * clamp01(t)); }

bool Slider::drag_to(float v) {
    if (!is_interactable()) return false;
    set_value(v);
    return true;
}

}  // namespace eng
