#pragma once
// World poses in one walk up the parent chain. The engine's Transform answers
// position() and rotation() by asking each parent again, which costs more the
// deeper an object sits; physics and the ragdoll read and write dozens of deep
// poses every step, so they go through these instead.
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

// The same for many siblings in a row (a ragdoll's parts under one parent):
// the parent's pose is worked out once and kept while its world stamp holds.
class PoseWriter {
public:
    void set(Transform& t, Vec3 position, Quat rotation);

private:
    const Transform* parent_ = nullptr;
    std::uint64_t stamp_ = 0;
    WorldPose pose_;
};

}  // namespace eng
