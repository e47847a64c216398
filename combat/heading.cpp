/*
 * Flattens directions to yaw-only rotations; both other functions build on heading_along and
 * supply a fallback when it returns nothing.
 */
#include "combat/heading.h"

#include "platform/math/portable_math.h"

namespace rumble {

namespace {
// Below this the horizontal part of a direction is noise, not a heading.
constexpr float kNoHeading = 1e-4f;
}  // namespace

std::optional<eng::Quat> heading_along(eng::Vec3 direction) {
    eng::Vec3 flat{direction.x, 0, direction.z};
    if (eng::length(flat) <= kNoHeading) return std::nullopt;
    // x comes first, so yaw is measured from +z: (1, 0, 0) gives atan2(1, 0), 90 degrees.
    float yaw = eng::atan2(flat.x, flat.z) * eng::kRad2Deg;
    return eng::angle_axis(yaw, eng::kUp);
}

eng::Quat heading_of(eng::Quat rotation) {
    eng::Vec3 forward = rotation * eng::kForward;
    if (auto h = heading_along(forward)) return *h;
    eng::Vec3 up = rotation * eng::kUp;
    // Pitched past vertical-down, up points ahead; looking up, it points backwards, hence the
    // negation.
    if (auto h = heading_along(forward.y < 0 ? up : -up)) return *h;
    return eng::identity_quat();
}

eng::Quat turn_towards(eng::Quat current, eng::Vec3 direction, float t) {
    std::optional<eng::Quat> goal = heading_along(direction);
    return goal ? eng::slerp(current, *goal, t) : current;
}

}  // namespace rumble
