/*
 * Scans the candidates once, keeping a copy of the closest hittable one.
 */
#include "combat/nearest_target.h"

#include <limits>

#include "combat/hit_controller.h"
#include "platform/core/object.h"

namespace rumble {

NearestPick nearest_hittable(const eng::Vec3& from, const std::vector<MyData>& candidates) {
    NearestPick best;
    // Starting at infinity lets the first candidate at a finite distance win.
    best.distance = std::numeric_limits<float>::infinity();
    for (const MyData& target : candidates) {
        const HitController* hc = target.HitController.get();
        const eng::Object* body = target.Body.get();
        if (!hc || !body || !hc->CanGetHit()) continue;
        const float d = eng::distance(from, body->transform().position());
        // Distances 3, 2, 2 pick the second record: 2 < 3 replaces, 2 < 2 does not.
        if (d < best.distance) {  // strictly: of equal distances the earlier target stays
            best.target = target;
            best.distance = d;
            best.found = true;
        }
    }
    return best;
}

}  // namespace rumble
