#pragma once
// Headings: turns about the vertical axis only. Fighters stand upright (their
// main body's tilt is locked), so whatever they face or the camera looks at
// is reduced to a heading before it turns anything.
#include <optional>

#include "platform/math/math.h"

namespace rumble {

// The heading that looks along the horizontal part of `direction`, or nothing
// when that part is nearly zero (a point straight above or below): there is no
// heading to take then, and the caller keeps the one it has.
std::optional<eng::Quat> heading_along(eng::Vec3 direction);

// The rotation about the vertical axis of `rotation`, tilt and roll dropped:
// the way its forward axis points on the ground. Looking straight down (or up)
// the top (or bottom) of the view gives the heading instead.
eng::Quat heading_of(eng::Quat rotation);

// `current` turned towards the heading along `direction` by the fraction `t`
// of a spherical interpolation; `current` itself when `direction` gives none.
eng::Quat turn_towards(eng::Quat current, eng::Vec3 direction, float t);

}  // namespace rumble
