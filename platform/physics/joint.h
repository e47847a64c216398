#pragma once
// A joint between this object's Rigidbody and `connected_body`: the anchor point
// of the two is held together and the turn of this body against the connected
// one is limited to a cone (swing) and a twist about `axis`. The rest pose is
// the pose of the two bodies when the joint joins the world.
//
// Ragdolls put one on every part but the root, connected to its parent part.
// Joined bodies do not collide with each other unless `enable_collision`.
//
// Projection: a hard hit on a light part (a hand, the head) can carry it far
// from its anchor in one step before the solver pulls it back, and the body
// shows torn apart for a frame. So after every step, a joint whose anchors are
// more than `projection_distance` apart moves its body back onto the anchor
// (keeping its turn) and takes away the speed it still has away from the
// anchor, trading it with the connected body so the push is not lost. Joints
// are walked from the root of each chain outwards, so a whole arm is put back
// in one pass. 0 turns it off.
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/math/math.h"

namespace eng {

class Rigidbody;
class PhysicsWorld;
namespace physics_detail {
struct JointState;
struct WorldImpl;
}

class ConfigurableJoint : public Component {
public:
    ~ConfigurableJoint() override;

    Ref<Rigidbody> connected_body;  // empty: joined to the world at the anchor
    Vec3 anchor{0};                 // in this object's space
    Vec3 axis{1, 0, 0};             // twist axis, this object's space
    Vec3 secondary_axis{0, 1, 0};   // first swing axis, this object's space
    float twist_limit = 30;         // degrees either way about `axis`
    float swing1_limit = 45;        // degrees of the cone about `secondary_axis`
    float swing2_limit = 45;        // degrees of the cone about axis x secondary_axis
    bool enable_collision = false;
    float projection_distance = 0.05f;  // metres; 0: never put back by hand

    // Re-reads the fields (limits, anchor, connected body) after a change.
    void refresh();

    // World position of the anchor as seen from this body and from the connected
    // one: apart by how far the joint has been pulled open.
    Vec3 world_anchor() const;
    Vec3 connected_world_anchor() const;

protected:
    void on_enable() override;
    void on_disable() override;

private:
    friend class PhysicsWorld;
    friend struct physics_detail::WorldImpl;
    physics_detail::JointState* state_ = nullptr;
    std::uint64_t serial_ = 0;
};

}  // namespace eng
