#include "platform/input/pad.h"

#include <algorithm>
#include <cmath>

namespace eng {

Vec2 pad_stick_value(int raw_x, int raw_y, PadStickShape shape) {
    // -32768 and 32767 are both a full throw.
    auto unit = [](int raw) { return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f); };
    Vec2 v{unit(raw_x), -unit(raw_y)};  // up positive
    float len = glm::length(v);
    if (len <= shape.dead_zone || len <= 0) return Vec2(0);
    float push = std::min(1.0f, (len - shape.dead_zone) / std::max(shape.full_from - shape.dead_zone, 1e-3f));
    // The square's rim in this direction has ±1 on its larger axis.
    Vec2 rim = v / std::max(std::fabs(v.x), std::fabs(v.y));
    return rim * push;
}

}  // namespace eng
