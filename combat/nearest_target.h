#pragma once
// The one rule by which a computer brain picks whom to chase: of the fighters
// it may attack, the nearest (body to body) that can be hit now. A record with
// no live body or hit logic, or a fighter still knocked out or getting up, is
// passed over; of equal distances the earlier record stays. The team
// coordinator's targeting pass and the player's computer brain both use it.
#include <vector>

#include "combat/my_data.h"
#include "platform/math/math.h"

namespace rumble {

struct NearestPick {
    MyData target;          // the empty record when nobody can be hit
    bool found = false;
    float distance = 0;     // infinity when nobody can be hit
};

NearestPick nearest_hittable(const eng::Vec3& from, const std::vector<MyData>& candidates);

}  // namespace rumble
