// Joints: joining and leaving, building the Bullet constraint from the
// content's frame and limits, and projection after each step.
#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/physics/pose.h"
#include "platform/physics/world_impl.h"

namespace eng::physics_detail {

void WorldImpl::add_joint(ConfigurableJoint& j) {
    refuse_while_stepping("Adding a joint");
    JointPool::Ptr s = joint_pool.make();
    s->joint = &j;
    if (j.serial_ == 0) j.serial_ = next_serial++;
    s->serial = j.serial_;
    j.state_ = s.get();
    auto pos = std::lower_bound(joints.begin(), joints.end(), s->serial,
                                [](const auto& x, std::uint64_t v) { return x->serial < v; });
    joints.insert(pos, std::move(s));
    structure_dirty = true;
}

void WorldImpl::remove_joint(ConfigurableJoint& j) {
    refuse_while_stepping("Removing a joint");
    JointState* s = j.state_;
    if (!s) return;
    if (s->constraint) world.removeConstraint(s->constraint.get());
    j.state_ = nullptr;
    std::erase_if(joints, [s](const auto& x) { return x.get() == s; });
    projection_order_dirty = true;
}


void WorldImpl::detach_joints(BodyState& b) {
    for (auto& j : joints)
        if (j->constraint && (j->a == &b || j->b == &b)) {
            world.removeConstraint(j->constraint.get());
            j->constraint.reset();
            j->dirty = true;
        }
}


void WorldImpl::build_joint(JointState& j) {
    if (j.constraint) {
        world.removeConstraint(j.constraint.get());
        j.constraint.reset();
    }
    j.dirty = false;
    projection_order_dirty = true;
    ConfigurableJoint& joint = *j.joint;
    Rigidbody* rb_a = joint.get_component<Rigidbody>();
    BodyState* a = rb_a ? rb_a->state_ : nullptr;
    Rigidbody* rb_b = joint.connected_body.get();
    BodyState* b = rb_b ? rb_b->state_ : nullptr;
    j.a = a;
    j.b = b;
    if (!a) {
        if (!rb_a)
            log().error("ConfigurableJoint on \"" + joint.object().path() +
                        "\" has no Rigidbody on its object: add one, the joint holds that body");
        return;
    }
    if (rb_b && !b) return;  // the connected body is not in the world (yet)
    if (!j.have_rest) {
        Vec3 x = normalized(joint.axis);
        if (x == Vec3(0)) x = Vec3(1, 0, 0);
        Vec3 y = joint.secondary_axis - x * dot(joint.secondary_axis, x);
        y = normalized(y);
        if (y == Vec3(0)) y = normalized(cross(x, std::fabs(x.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(0, 0, 1)));
        Vec3 z = cross(x, y);
        btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
        j.frame_a_object = btTransform(basis, to_bt(joint.anchor));
        btTransform world_frame = object_pose(joint.object()) * j.frame_a_object;
        j.frame_b_object = b ? object_pose(rb_b->object()).inverse() * world_frame : world_frame;
        j.have_rest = true;
    }
    btTransform fa = a->com_local.inverse() * j.frame_a_object;
    btConeTwistConstraint* c = nullptr;
    j.pivot_a = fa.getOrigin();
    if (b) {
        btTransform fb = b->com_local.inverse() * j.frame_b_object;
        j.pivot_b = fb.getOrigin();
        c = new (j.constraint_storage) btConeTwistConstraint(*a->body, *b->body, fa, fb);
    } else {
        j.pivot_b = j.frame_b_object.getOrigin();
        c = new (j.constraint_storage)
            btConeTwistConstraint(*a->body, btTypedConstraint::getFixedBody(), fa, j.frame_b_object);
    }
    j.constraint.reset(c);
    c->setLimit(joint.swing1_limit * kDeg2Rad, joint.swing2_limit * kDeg2Rad, joint.twist_limit * kDeg2Rad);
    world.addConstraint(c, !joint.enable_collision);
    j.version_a = a->shape_version;
    j.version_b = b ? b->shape_version : -1;
}


// ---- projection --------------------------------------------------------------

// A joint's depth is how many joints lie between its connected body and the
// root of its chain (a body that hangs from no joint); parents come first,
// so putting a parent back before its child fixes a chain in one pass.
void WorldImpl::order_projection() {
    projection_order_dirty = false;
    projection_order.clear();
    // The first joint, by serial, that hangs each body (looked up, never
    // walked): by the hung body's serial, only the first of each.
    auto& holder = projection_holders;
    holder.clear();
    for (auto& j : joints)
        if (j->constraint && j->a) holder.emplace_back(j->a->serial, j.get());
    // By body, then joint serial (a plain sort of a total order: a stable one
    // would allocate its buffer each time).
    std::sort(holder.begin(), holder.end(), [](const auto& x, const auto& y) {
        return x.first != y.first ? x.first < y.first : x.second->serial < y.second->serial;
    });
    holder.erase(std::unique(holder.begin(), holder.end(), [](const auto& x, const auto& y) { return x.first == y.first; }),
                 holder.end());
    auto& ordered_joints = projection_depths;
    ordered_joints.clear();
    for (auto& j : joints) {
        if (!j->constraint || !j->a) continue;
        int depth = 0;
        const JointState* at = j.get();
        // A loop of joints ends the walk after one round.
        while (at->b && depth <= int(joints.size())) {
            const std::uint64_t hung = at->b->serial;
            auto up = std::lower_bound(holder.begin(), holder.end(), hung,
                                       [](const auto& x, std::uint64_t v) { return x.first < v; });
            if (up == holder.end() || up->first != hung) break;
            at = up->second;
            ++depth;
        }
        ordered_joints.emplace_back(depth, j.get());
    }
    std::sort(ordered_joints.begin(), ordered_joints.end(), [](const auto& x, const auto& y) {
        return x.first != y.first ? x.first < y.first : x.second->serial < y.second->serial;
    });
    for (auto& [depth, j] : ordered_joints)
        if (!j->a->kinematic) projection_order.push_back(j);
}

void WorldImpl::project_joints() {
    if (projection_order_dirty) order_projection();
    // The joints' states and components lie wherever they were made: ask for
    // those a few joints ahead while this one is looked at.
    constexpr std::size_t kAhead = 4;
    const std::size_t count = projection_order.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + 2 * kAhead < count) __builtin_prefetch(projection_order[i + 2 * kAhead]);
        if (i + kAhead < count) __builtin_prefetch(&projection_order[i + kAhead]->joint->projection_distance);
        JointState* j = projection_order[i];
        if (!j->constraint || !j->a || j->a->kinematic) continue;
        const float limit = j->joint->projection_distance;
        if (limit <= 0) continue;
        btRigidBody& a = *j->a->body;
        btRigidBody* b = j->b ? j->b->body.get() : nullptr;
        const btVector3 on_a = a.getWorldTransform() * j->pivot_a;
        const btVector3 on_b = b ? b->getWorldTransform() * j->pivot_b : j->pivot_b;
        const btVector3 gap = on_b - on_a;  // from this body's anchor to the connected one's
        const btScalar gap2 = gap.length2();
        if (gap2 <= btScalar(limit) * btScalar(limit)) continue;
        const btVector3 n = gap / btSqrt(gap2);
        // Speed at the anchor still carrying the body away: take it away with
        // an equal and opposite push on the connected body, as a joint that
        // held would have. Momentum stays; energy only goes.
        const bool b_moves = b && !j->b->kinematic;
        const btVector3 rel_a = on_a - a.getCenterOfMassPosition();
        const btVector3 rel_b = b ? on_b - b->getCenterOfMassPosition() : btVector3(0, 0, 0);
        const btVector3 v_b = b ? b->getVelocityInLocalPoint(rel_b) : btVector3(0, 0, 0);
        const btScalar away = -(a.getVelocityInLocalPoint(rel_a) - v_b).dot(n);
        if (away > 0) {
            const btScalar k = a.computeImpulseDenominator(on_a, n) + (b_moves ? b->computeImpulseDenominator(on_b, n) : 0);
            if (k > SIMD_EPSILON) {
                const btVector3 push = n * (away / k);
                a.applyImpulse(push, rel_a);
                if (b_moves) {
                    b->applyImpulse(-push, rel_b);
                    b->activate(true);
                }
            }
        }
        // Then the body itself, turned as it is, back onto the anchor.
        btTransform t = a.getWorldTransform();
        t.setOrigin(t.getOrigin() + gap);
        a.setWorldTransform(t);
        a.setInterpolationWorldTransform(t);
        if (a.getBroadphaseHandle()) world.updateSingleAabb(&a);
    }
}


}  // namespace eng::physics_detail
