/*
 * Turns a wanted world pose into the local pose that yields it: subtract the parent's position,
 * turn by the inverse of its rotation, divide by its scale. The two free setters differ only in
 * where the parent's pose comes from. PoseWriter stores that pose with its inverse, and set_scaled
 * depends on take_parent having filled them.
 */
#include "platform/physics/pose.h"

#include <cmath>


namespace eng {

namespace {

WorldPose compose(const Transform* t) {
    WorldPose w;
    t->world_pose(w.position, w.rotation, w.scale);
    return w;
}

}  // namespace

WorldPose world_pose(const Transform& t) { return compose(&t); }

namespace {
// `inv` is the inverse of p.rotation. World rotations are kept of unit length
// (unit_rotation), so their inverse is their conjugate: no division a bone.
void set_under(Transform& t, const WorldPose& p, const Quat& inv, Vec3 position, Quat rotation) {
    Vec3 d = inv * (position - p.position);
    if (p.scale == Vec3(1)) {  // a fighter's bones: nothing to divide
        t.set_local_pose(d, inv * rotation);
        return;
    }
    // A parent axis scaled to nearly zero cannot be undone, so that coordinate becomes 0 rather
    // than infinity or NaN; an offset of 3 under scale 2 gives 1.5.
    auto safe = [](float v, float k) { return std::fabs(k) > 1e-12f ? v / k : 0.0f; };
    t.set_local_pose({safe(d.x, p.scale.x), safe(d.y, p.scale.y), safe(d.z, p.scale.z)}, inv * rotation);
}
}  // namespace

void set_world_pose(Transform& t, Vec3 position, Quat rotation) {
    const Transform* parent = t.parent();
    if (!parent) {
        t.set_local_pose(position, rotation);
        return;
    }
    WorldPose p = compose(parent);
    set_under(t, p, glm::conjugate(p.rotation), position, rotation);
}

void set_world_pose_under(Transform& t, const WorldPose& parent, Vec3 position, Quat rotation) {
    // Without a parent, local and world are the same, so `parent` is ignored.
    if (!t.parent()) {
        t.set_local_pose(position, rotation);
        return;
    }
    set_under(t, parent, glm::conjugate(parent.rotation), position, rotation);
}

void PoseWriter::take_parent(const Transform& parent) {
    parent_ = &parent;
    stamp_ = parent.world_stamp();
    pose_ = compose(&parent);
    inverse_ = glm::inverse(pose_.rotation);
    inverse_matrix_ = glm::mat3_cast(inverse_);
    unit_scale_ = pose_.scale == Vec3(1);
}

void PoseWriter::set_scaled(Transform& t, const Vec3& position, const Quat& rotation) const {
    set_under(t, pose_, inverse_, position, rotation);
}

}  // namespace eng
