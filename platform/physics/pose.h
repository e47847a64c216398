#pragma once
// World poses for physics and the ragdoll, which read and write dozens of deep
// poses every step: the whole pose from one walk of the parents, and a writer
// that works a shared parent's pose out once for a row of siblings.
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/math/math.h"

namespace eng {

struct WorldPose {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};
};

// The same answer as transform.position(), rotation() and lossy_scale().
WorldPose world_pose(const Transform& t);

// Moves `t` to this world position and rotation (its local pose changes; its
// scale stays), as set_position_and_rotation does.
void set_world_pose(Transform& t, Vec3 position, Quat rotation);
// The same when the caller already holds the parent's world pose (`parent`,
// as world_pose of t's parent gives it).
void set_world_pose_under(Transform& t, const WorldPose& parent, Vec3 position, Quat rotation);

// The same for many siblings in a row (a ragdoll's parts under one parent):
// the parent's pose is worked out once and kept while its world stamp holds.
class PoseWriter {
public:
    // Inline: the step writes every moving body through it.
    void set(Transform& t, const Vec3& position, const Quat& rotation) {
        const Object* up = t.object().parent();
        if (!up) {
            t.set_local_pose(position, rotation);
            return;
        }
        const Transform& parent = up->transform();
        if (&parent != parent_ || parent.world_stamp() != stamp_) take_parent(parent);
        if (!unit_scale_) {
            set_scaled(t, position, rotation);
            return;
        }
        t.set_local_pose_at(inverse_matrix_ * (position - pose_.position), inverse_ * rotation, position, rotation);
    }

private:
    void take_parent(const Transform& parent);
    void set_scaled(Transform& t, const Vec3& position, const Quat& rotation) const;

    const Transform* parent_ = nullptr;
    std::uint64_t stamp_ = 0;
    WorldPose pose_;
    Quat inverse_{1, 0, 0, 0};  // of pose_.rotation
    glm::mat3 inverse_matrix_{1};  // the same turn: cheaper on the row of positions
    bool unit_scale_ = true;       // pose_.scale is exactly 1: nothing to divide
};

}  // namespace eng
