// Bodies: joining and leaving, their shape from their colliders, their
// settings, and poses moved by hand.
#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/math/portable_math.h"
#include "platform/physics/pose.h"
#include "platform/physics/world_impl.h"

namespace eng::physics_detail {

namespace {

// Bullet's damping multiplies speed by (1-d)^dt; ours divides it by (1 + drag dt)
// each 0.02 s step, which lets drag go past 1 as game content expects.
btScalar damping_from_drag(float drag) {
    if (drag <= 0) return 0;
    const double dt = Time::kFixedStep;
    // (1 + drag dt)^(-1/dt) by our own exp and log: the same bits on every build.
    return btScalar(std::clamp(1.0 - eng::exp(-eng::log(1.0 + drag * dt) / dt), 0.0, 1.0));
}

}  // namespace

void WorldImpl::refuse_while_stepping(const char* what) {
    if (Engine::has_current())
        Engine::current().refuse_in(Phase::PhysicsStep, what,
                                    "make the change in fixed_update (before the step) or in a collision or trigger "
                                    "notice (after it)");
}

void WorldImpl::add_body(Rigidbody& rb) {
    refuse_while_stepping("Adding a rigid body");
    BodyPool::Ptr b = body_pool.make();
    b->rb = &rb;
    b->transform = &rb.transform();
    b->ref = Ref<Rigidbody>(&rb);
    if (rb.serial_ == 0) rb.serial_ = next_serial++;
    b->serial = rb.serial_;
    b->empty = std::make_unique<btEmptyShape>();
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b->empty.get());
    b->body.reset(new (b->body_storage) btRigidBody(info));
    b->body->setUserIndex(int(Kind::Body));
    b->body->setUserPointer(b.get());
    b->body->setWorldTransform(object_pose(rb.object()));
    b->body->setInterpolationWorldTransform(b->body->getWorldTransform());
    b->body->setLinearVelocity(to_bt(rb.velocity_));
    b->body->setAngularVelocity(to_bt(rb.angular_velocity_));
    b->body->setCollisionFlags(b->body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    b->stamp = rb.transform().world_stamp();
    rb.state_ = b.get();
    auto pos = std::lower_bound(bodies.begin(), bodies.end(), b->serial,
                                [](const auto& x, std::uint64_t s) { return x->serial < s; });
    bodies.insert(pos, std::move(b));
    structure_dirty = recheck_attachments = true;
}

void WorldImpl::remove_body(Rigidbody& rb) {
    refuse_while_stepping("Removing a rigid body");
    BodyState* b = rb.state_;
    if (!b) return;
    detach_joints(*b);
    for (auto& c : colliders)
        if (c->body == b) {
            detach_collider(*c);
            c->needs_attach = true;
        }
    if (b->body->isInWorld()) world.removeRigidBody(b->body.get());
    std::erase(refilter, static_cast<btCollisionObject*>(b->body.get()));
    std::erase(settings_dirty, b);
    rb.velocity_ = to_vec(b->body->getLinearVelocity());
    rb.angular_velocity_ = to_vec(b->body->getAngularVelocity());
    rb.state_ = nullptr;
    for (auto& j : joints)
        if (j->a == b || j->b == b) j->a = j->b = nullptr, j->dirty = true;
    projection_order_dirty = true;
    std::erase_if(bodies, [b](const auto& x) { return x.get() == b; });
    structure_dirty = recheck_attachments = true;
}


void WorldImpl::rebuild_body_shape(BodyState& b) {
    detach_joints(b);
    if (b.body->isInWorld()) world.removeRigidBody(b.body.get());
    const Rigidbody& rb = *b.rb;
    b.compound.reset();
    btCollisionShape* shape = b.empty.get();
    if (b.colliders.size() == 1 && rb.automatic_center_of_mass_) {
        // One collider: its own shape, the body's frame at the shape's centre.
        shape = b.colliders[0]->shape.get();
        b.com_local = b.colliders[0]->local;
        b.colliders[0]->child_index = -1;
    } else {
        Vec3 com = rb.center_of_mass_;
        if (rb.automatic_center_of_mass_) {
            com = Vec3(0);
            for (ColliderState* c : b.colliders) com += to_vec(c->local.getOrigin());
            if (!b.colliders.empty()) com /= float(b.colliders.size());
        }
        b.com_local = to_bt(com, identity_quat());
        if (!b.colliders.empty()) {
            b.compound = std::make_unique<btCompoundShape>(false, int(b.colliders.size()));
            for (std::size_t i = 0; i < b.colliders.size(); ++i) {
                b.compound->addChildShape(b.com_local.inverse() * b.colliders[i]->local, b.colliders[i]->shape.get());
                b.colliders[i]->child_index = int(i);
            }
            shape = b.compound.get();
        }
    }
    b.refresh_sole();
    b.com_turned = !(b.com_local.getBasis() == btMatrix3x3::getIdentity());
    b.body->setCollisionShape(shape);
    if (!b.colliders.empty()) {
        b.body->setFriction(b.colliders[0]->collider->material.friction);
        b.body->setRestitution(b.colliders[0]->collider->material.bounciness);
    }
    b.body->setWorldTransform(object_pose(rb.object()) * b.com_local);
    b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
    b.sent_known = false;
    b.stamp = rb.transform().world_stamp();
    b.shape_dirty = false;
    ++b.shape_version;
    apply_settings(b, true);
}

void WorldImpl::add_to_world(BodyState& b) {
    if (b.body->isInWorld()) world.removeRigidBody(b.body.get());
    world.addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // addRigidBody puts mass-0 bodies to sleep and gives everyone world gravity.
    if (b.kinematic) b.body->forceActivationState(DISABLE_DEACTIVATION);
    else b.body->forceActivationState(ACTIVE_TAG);
    b.body->setGravity(b.use_gravity && !b.kinematic ? to_bt(gravity) : btVector3(0, 0, 0));
}

void WorldImpl::apply_settings(BodyState& b, bool force) {
    b.settings_dirty = false;
    const Rigidbody& rb = *b.rb;
    std::array<bool, 6> freeze{rb.freeze_position_x_, rb.freeze_position_y_, rb.freeze_position_z_,
                               rb.freeze_rotation_x_, rb.freeze_rotation_y_, rb.freeze_rotation_z_};
    const bool continuous = rb.collision_detection_ == CollisionDetection::Continuous;
    if (rb.automatic_center_of_mass_ != b.auto_com || (!rb.automatic_center_of_mass_ && rb.center_of_mass_ != b.com)) {
        b.auto_com = rb.automatic_center_of_mass_;
        b.com = rb.center_of_mass_;
        if (!force) {
            b.shape_dirty = true;
            structure_dirty = true;
            return;
        }
    }
    if (!force && rb.mass_ == b.mass && rb.drag_ == b.drag && rb.angular_drag_ == b.angular_drag &&
        rb.use_gravity_ == b.use_gravity && rb.is_kinematic_ == b.kinematic && freeze == b.freeze &&
        continuous == b.continuous)
        return;
    const bool kinematic_changed = rb.is_kinematic_ != b.kinematic || force;
    if (kinematic_changed) projection_order_dirty = true;
    b.mass = rb.mass_ > 0 ? rb.mass_ : 1e-3f;
    b.drag = rb.drag_;
    b.angular_drag = rb.angular_drag_;
    b.use_gravity = rb.use_gravity_;
    b.kinematic = rb.is_kinematic_;
    b.freeze = freeze;
    b.continuous = continuous;

    btRigidBody& body = *b.body;
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    btVector3 inertia(0, 0, 0);
    if (b.kinematic) {
        body.setMassProps(0, inertia);
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        if (b.colliders.empty()) inertia = btVector3(1, 1, 1) * (0.01f * b.mass);
        else body.getCollisionShape()->calculateLocalInertia(b.mass, inertia);
        body.setMassProps(b.mass, inertia);
    }
    body.setCollisionFlags(flags);
    body.updateInertiaTensor();
    body.setDamping(damping_from_drag(b.drag), damping_from_drag(b.angular_drag));
    body.setLinearFactor(btVector3(freeze[0] ? 0 : 1, freeze[1] ? 0 : 1, freeze[2] ? 0 : 1));
    body.setAngularFactor(btVector3(freeze[3] ? 0 : 1, freeze[4] ? 0 : 1, freeze[5] ? 0 : 1));
    // Swept collision: fires once a step moves the body by more than half its
    // thinnest size; the swept sphere fits inside the shape.
    btVector3 lo, hi;
    body.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 half = (hi - lo) * 0.5f;
    btScalar thin = std::max<btScalar>(std::min({half.x(), half.y(), half.z()}), 1e-3f);
    body.setCcdMotionThreshold(b.continuous && !b.kinematic ? thin * 0.5f : 0);
    body.setCcdSweptSphereRadius(thin * 0.8f);
    if (kinematic_changed || !body.isInWorld()) {
        add_to_world(b);
        if (b.kinematic) {
            body.setInterpolationWorldTransform(body.getWorldTransform());
            b.sent_known = false;
        }
    } else {
        body.setGravity(b.use_gravity && !b.kinematic ? to_bt(gravity) : btVector3(0, 0, 0));
        body.activate(true);
    }
}


// ---- poses -----------------------------------------------------------------

// Moved by hand: this transform, or a parent without a body of its own, changed
// after we last wrote or read the pose. A parent body moving (physics writing
// it back, or a game moving it) does not drag a dynamic child body.
bool WorldImpl::moved_by_hand(const BodyState& b) const {
    const Transform& t = *b.transform;
    if (t.world_stamp() == b.stamp) return false;
    if (b.kinematic) return true;
    if (t.local_stamp() > b.stamp) return true;
    for (const Object* o = b.rb->object().parent(); o; o = o->parent()) {
        auto* rb = o->get_component<Rigidbody>();
        if (rb && rb->state_) continue;
        if (o->transform().local_stamp() > b.stamp) return true;
    }
    return false;
}

void WorldImpl::teleport(BodyState& b) {
    btTransform t = object_pose(b.rb->object()) * b.com_local;
    b.body->setWorldTransform(t);
    b.body->setInterpolationWorldTransform(t);
    b.sent_known = false;
    if (!b.kinematic) b.body->activate(true);
    if (b.body->getBroadphaseHandle()) world.updateSingleAabb(b.body.get());
    b.stamp = b.transform->world_stamp();
}

// Bullet's own pass reads each kinematic body's turn back out of its old and
// new matrices (an inverse, a product and a matrix-to-quaternion a body); we
// sent the new turn as a quaternion and kept the old one. The same velocity:
// the move's shift over the step, and its turn's axis times its angle (the
// short way round) over the step. A body whose old turn we do not hold, or
// that was not sent anywhere this step, takes Bullet's own pass.
void DynamicsWorld::saveKinematicState(btScalar dt) {
    if (dt == btScalar(0)) return;
    for (auto& state : owner_.bodies) {
        BodyState& b = *state;
        btRigidBody& body = *b.body;
        if (!b.kinematic || !body.isInWorld() || body.getActivationState() == ISLAND_SLEEPING) continue;
        if (!b.moved_this_step) {
            body.saveKinematicState(dt);
            b.sent_known = false;
            continue;
        }
        const btTransform& now = body.getWorldTransform();
        const btTransform& before = body.getInterpolationWorldTransform();
        btQuaternion turn = to_bt(b.moved_rotation);
        if (b.com_turned) turn = turn * b.com_local.getRotation();
        btQuaternion old_turn = b.sent_rotation;
        if (!b.sent_known) before.getBasis().getRotation(old_turn);
        btQuaternion delta = turn * old_turn.inverse();
        if (delta.w() < 0) delta = -delta;
        const btVector3 axis(delta.x(), delta.y(), delta.z());
        const btScalar sine = axis.length();  // sin of half the angle
        const btVector3 linear = (now.getOrigin() - before.getOrigin()) / dt;
        const btVector3 angular = sine > SIMD_EPSILON ? axis * (2 * eng::atan2(sine, delta.w()) / (sine * dt))
                                                      : btVector3(0, 0, 0);
        body.setLinearVelocity(linear);
        body.setAngularVelocity(angular);
        body.setInterpolationLinearVelocity(linear);
        body.setInterpolationAngularVelocity(angular);
        body.setInterpolationWorldTransform(now);
        b.sent_rotation = turn;
        b.sent_known = true;
    }
}

// What a query about this one body needs: the world's structure, the body's
// own settings and a move by hand of it. Other bodies wait for the next step.
void WorldImpl::sync_body(BodyState& b) {
    sync_structure();
    if (b.settings_dirty) {
        apply_settings(b, false);
        sync_structure();  // a centre of mass change asks for a new shape
    }
    if (!b.has_move_position && !b.has_move_rotation && moved_by_hand(b)) teleport(b);
}
}  // namespace eng::physics_detail
