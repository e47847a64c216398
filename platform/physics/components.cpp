// Rigidbody, Collider and ConfigurableJoint: the component side. Each joins the
// current engine's physics world when enabled and leaves it when disabled; the
// world holds the Bullet objects.
#include <LinearMath/btTransformUtil.h>

#include <cmath>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/statics.h"
#include "platform/physics/pose.h"
#include "platform/physics/world_impl.h"

namespace eng {

using physics_detail::to_bt;
using physics_detail::to_vec;

namespace {

// Once per engine, not once per process: reset_statics() (each new engine)
// arms the warning again. The reset is registered when the warning is given.
bool g_told_no_world = false;

// The flag goes up before the message, so only the first component enabled without a world is
// named and later ones stay silent until the statics are reset.
void warn_no_world(const char* type) {
    if (g_told_no_world) return;
    g_told_no_world = true;
    on_reset_statics("eng::physics no-world warning", [] { g_told_no_world = false; });
    log().warning(std::string(type) +
                  " enabled with no physics world: add one with engine.add_system<eng::PhysicsWorld>() "
                  "before creating bodies and colliders");
}

}  // namespace


// ---- Rigidbody -------------------------------------------------------------

Rigidbody::~Rigidbody() = default;

void Rigidbody::on_enable() {
    if (auto* w = PhysicsWorld::current()) w->impl_->add_body(*this);
    else warn_no_world("Rigidbody");
}

void Rigidbody::on_disable() {
    if (auto* w = PhysicsWorld::current()) w->impl_->remove_body(*this);
}

// This body as the world will step it: its shape built, its settings and a
// move by hand applied. Nothing else in the world is looked at.
physics_detail::BodyState* Rigidbody::synced() const {
    if (!state_) return nullptr;
    if (auto* w = PhysicsWorld::current()) w->impl_->sync_body(*state_);
    return state_;
}

// This body for a read, nothing handed to Bullet: null without a world or
// before the body first joins Bullet at a step (then the component's own
// values answer).
physics_detail::BodyState* Rigidbody::read_only() const {
    // Bullet gives a body its broadphase handle when the body is added to its world, so a null
    // handle means it has not joined yet.
    if (!state_ || !PhysicsWorld::current() || !state_->body->getBroadphaseHandle()) return nullptr;
    return state_;
}

// The dirty flag also stands for a place in the world's list: setting mass and then drag queues
// the body once, because the second call finds the flag already up.
void Rigidbody::settings_changed() {
    if (!state_ || state_->settings_dirty) return;
    state_->settings_dirty = true;
    if (auto* w = PhysicsWorld::current()) w->impl_->settings_dirty.push_back(state_);
}

// This setter and those below store the value on the component and queue the body. The copy in
// state_ changes only when the world applies the settings, so code that reads state_->mass has to
// call synced() first.
void Rigidbody::set_mass(float kg) {
    mass_ = kg;
    settings_changed();
}
void Rigidbody::set_drag(float d) {
    drag_ = d;
    settings_changed();
}
void Rigidbody::set_angular_drag(float d) {
    angular_drag_ = d;
    settings_changed();
}
void Rigidbody::set_use_gravity(bool on) {
    use_gravity_ = on;
    settings_changed();
}
// is_kinematic_ changes at once, while state_->kinematic keeps what Bullet was last told. The
// force functions test the first, set_pose_by_hand the second.
void Rigidbody::set_is_kinematic(bool on) {
    is_kinematic_ = on;
    settings_changed();
}
// Axes are 0 for x and 1 for y; every other value lands on z.
bool& Rigidbody::freeze_flag(int axis, bool rotation) {
    switch (axis) {
    case 0: return rotation ? freeze_rotation_x_ : freeze_position_x_;
    case 1: return rotation ? freeze_rotation_y_ : freeze_position_y_;
    default: return rotation ? freeze_rotation_z_ : freeze_position_z_;
    }
}
bool Rigidbody::freeze_position(int axis) const {
    return axis == 0 ? freeze_position_x_ : axis == 1 ? freeze_position_y_ : freeze_position_z_;
}
bool Rigidbody::freeze_rotation(int axis) const {
    return axis == 0 ? freeze_rotation_x_ : axis == 1 ? freeze_rotation_y_ : freeze_rotation_z_;
}
void Rigidbody::set_freeze_position(int axis, bool on) {
    freeze_flag(axis, false) = on;
    settings_changed();
}
void Rigidbody::set_freeze_rotation(int axis, bool on) {
    freeze_flag(axis, true) = on;
    settings_changed();
}
void Rigidbody::set_collision_detection(CollisionDetection mode) {
    collision_detection_ = mode;
    settings_changed();
}
void Rigidbody::set_automatic_center_of_mass(bool on) {
    automatic_center_of_mass_ = on;
    settings_changed();
}
// Giving a centre turns the automatic one off. Turning automatic on again later leaves the stored
// centre in place.
void Rigidbody::set_center_of_mass(Vec3 local) {
    center_of_mass_ = local;
    automatic_center_of_mass_ = false;
    settings_changed();
}

Vec3 Rigidbody::position() const { return transform().position(); }
Quat Rigidbody::rotation() const { return transform().rotation(); }

void Rigidbody::set_position(Vec3 p) { set_pose_by_hand(&p, nullptr); }
void Rigidbody::set_rotation(Quat q) { set_pose_by_hand(nullptr, &q); }

// Physics owns the world pose of a dynamic body: a parent body moved by hand
// does not drag it (the step keeps the same rule for Bullet's side). Its
// transform is put back where it was, so it does not slide with the parent
// until the next step writes it back: a knocked-out fighter's main body
// following its pelvis frame after frame would otherwise carry the limp
// ragdoll along with it each frame of a slow motion.
void Rigidbody::set_pose_by_hand(const Vec3* position, const Quat* rotation) {
    // Borrows the member's buffer so its capacity is reused from call to call. It still holds the
    // previous call's entries, hence the clear.
    std::vector<Held> held = std::move(held_);
    held.clear();
    if (state_) {
        // The subtree is walked again only when the tree's change count has moved since the list
        // was made.
        if (!below_listed_ || below_listed_at_ != Object::tree_changes()) list_below();
        // Poses have to be read before this object's transform moves. Bodies that are gone or out
        // of the world are passed over, and kinematic ones are left to follow their parent.
        for (const Ref<Rigidbody>& ref : below_)
            if (Rigidbody* rb = ref.get(); rb && rb->state_ && !rb->state_->kinematic) {
                const WorldPose p = world_pose(rb->transform());
                held.push_back({rb, p.position, p.rotation});
            }
    }
    if (position) transform().set_position(*position);
    if (rotation) transform().set_rotation(*rotation);
    // The list runs parent before child, and the restore depends on it: with one held body below
    // another, putting the upper one back moves the lower one too, and the lower one's own restore
    // then sets it right. In the reverse order the lower one would end up displaced.
    for (Held& h : held) {
        Transform& t = h.body->transform();
        set_world_pose(t, h.position, h.rotation);
        h.body->state_->stamp = t.local_stamp();  // where physics has it: no teleport
    }
    held_ = std::move(held);
    // A pose set by hand cancels a waiting move of the same part, which would otherwise still be
    // pending for the step. Setting only the position leaves a waiting rotation alone.
    if (state_) {
        if (position) state_->has_move_position = false;
        if (rotation) state_->has_move_rotation = false;
        if (auto* w = PhysicsWorld::current()) w->impl_->teleport(*state_);
    }
}

// Depth first, each object's body before those beneath it, and the walk goes on below a body it
// finds. Bodies are listed whether or not they are in the world, so the user of the list checks
// state_. Refs are kept because a body may be destroyed while the list lives.
void Rigidbody::list_below() {
    below_.clear();
    auto walk = [&](auto& self, const Object& o) -> void {
        for (auto& c : o.children()) {
            if (auto* rb = c->get_component<Rigidbody>()) below_.emplace_back(rb);
            self(self, *c);
        }
    };
    walk(walk, object());
    below_listed_ = true;
    below_listed_at_ = Object::tree_changes();
}

// In the world this only records a target, and a second call before it is used replaces the first.
// Outside the world no step will carry it out, so the transform moves at once.
void Rigidbody::move_position(Vec3 p) {
    if (!state_) {
        transform().set_position(p);
        return;
    }
    state_->has_move_position = true;
    state_->move_position = p;
}

void Rigidbody::move_rotation(Quat q) {
    if (!state_) {
        transform().set_rotation(q);
        return;
    }
    state_->has_move_rotation = true;
    // The stored turn must have unit length, since unit_pose_to_bt does not divide by it. A half
    // turn about x given as w 0, x 2 would put 1 - 8 = -7 on the matrix diagonal where unit length
    // gives 1 - 2 = -1.
    state_->move_rotation = unit_rotation(q);
}

void Rigidbody::move_pose(const Vec3& p, const Quat& q) {
    if (!state_) {
        transform().set_position(p);
        transform().set_rotation(q);
        return;
    }
    state_->has_move_position = state_->has_move_rotation = true;
    state_->move_position = p;
    state_->move_rotation = unit_rotation(q);
}

// While in the world the answer comes from Bullet's body, where the solver changes it; velocity_
// answers only without a state.
Vec3 Rigidbody::velocity() const { return state_ ? to_vec(state_->body->getLinearVelocity()) : velocity_; }
Vec3 Rigidbody::angular_velocity() const {
    return state_ ? to_vec(state_->body->getAngularVelocity()) : angular_velocity_;
}

void Rigidbody::set_velocity(Vec3 v) {
    velocity_ = v;
    if (state_) {
        state_->body->setLinearVelocity(to_bt(v));
        // Setting a velocity does not wake a sleeping body in Bullet. The forced activate would
        // wake a kinematic body too, so that case is kept out here.
        if (!is_kinematic_) state_->body->activate(true);
    }
}

void Rigidbody::set_angular_velocity(Vec3 w) {
    angular_velocity_ = w;
    if (state_) {
        state_->body->setAngularVelocity(to_bt(w));
        if (!is_kinematic_) state_->body->activate(true);
    }
}

// Reads, not changes: a read hands Bullet nothing (see WorldImpl::pose_ahead).
Vec3 Rigidbody::world_center_of_mass() const {
    if (auto* s = read_only()) return to_vec(PhysicsWorld::current()->impl_->center_ahead(*s));
    return transform().transform_point(center_of_mass_);
}

// Linear velocity plus spin crossed with the arm: spin (0, 0, 2) at a point 1 m along x adds (0,
// 2, 0). The arm starts at the centre of mass when Bullet has the body, otherwise at the object's
// position.
Vec3 Rigidbody::point_velocity(Vec3 p) const {
    if (auto* s = read_only()) {
        btVector3 rel = to_bt(p) - PhysicsWorld::current()->impl_->center_ahead(*s);
        return to_vec(s->body->getVelocityInLocalPoint(rel));
    }
    return velocity_ + cross(angular_velocity_, p - transform().position());
}

void Rigidbody::add_force(Vec3 f, ForceMode mode) {
    if (is_kinematic_) return;
    auto* s = synced();
    if (!s) {
        // Without a state only the instant modes count: an impulse of 10 on 2 kg adds 5 to the
        // stored velocity. Force and Acceleration need a step to act over and are dropped.
        if (mode == ForceMode::Impulse) velocity_ += f / mass_;
        else if (mode == ForceMode::VelocityChange) velocity_ += f;
        return;
    }
    btRigidBody& b = *s->body;
    b.activate(true);
    switch (mode) {
    case ForceMode::Force: b.applyCentralForce(to_bt(f)); break;
    // Bullet divides by mass, so multiplying by it first cancels out: an acceleration of 9 on 2 kg
    // is applied as a force of 18.
    case ForceMode::Acceleration: b.applyCentralForce(to_bt(f * s->mass)); break;
    case ForceMode::Impulse: b.applyCentralImpulse(to_bt(f)); break;
    case ForceMode::VelocityChange: b.applyCentralImpulse(to_bt(f * s->mass)); break;
    }
}

void Rigidbody::add_force_at_position(Vec3 f, Vec3 point, ForceMode mode) {
    if (is_kinematic_) return;
    auto* s = synced();
    if (!s) {
        // With no body to turn, the point is ignored and only the linear part is kept.
        add_force(f, mode);
        return;
    }
    btRigidBody& b = *s->body;
    b.activate(true);
    // Bullet wants the arm from the centre of mass in world axes. The sync above comes first
    // because a changed shape or setting can move that centre.
    btVector3 rel = to_bt(point) - b.getCenterOfMassPosition();
    switch (mode) {
    case ForceMode::Force: b.applyForce(to_bt(f), rel); break;
    case ForceMode::Acceleration: b.applyForce(to_bt(f * s->mass), rel); break;
    case ForceMode::Impulse: b.applyImpulse(to_bt(f), rel); break;
    case ForceMode::VelocityChange: b.applyImpulse(to_bt(f * s->mass), rel); break;
    }
}

void Rigidbody::add_torque(Vec3 t, ForceMode mode) {
    if (is_kinematic_) return;
    auto* s = synced();
    if (!s) {
        // Only a direct change of spin can be stored here; the other modes need an inertia tensor
        // or a step.
        if (mode == ForceMode::VelocityChange) angular_velocity_ += t;
        return;
    }
    btRigidBody& b = *s->body;
    b.activate(true);
    const btMatrix3x3& inv_inertia = b.getInvInertiaTensorWorld();
    switch (mode) {
    case ForceMode::Force: b.applyTorque(to_bt(t)); break;
    case ForceMode::Impulse: b.applyTorqueImpulse(to_bt(t)); break;
    // An inverse inertia of 0.5 on each axis makes an acceleration of 3 a torque of 6. If any axis
    // has infinite inertia, held as zero, the matrix has no inverse and no torque is applied on
    // any axis.
    case ForceMode::Acceleration:
        // Torque that gives this angular acceleration: I * a.
        if (inv_inertia.determinant() != 0) b.applyTorque(inv_inertia.inverse() * to_bt(t));
        break;
    case ForceMode::VelocityChange:
        // setAngularVelocity does not apply the angular factor, so it is done here: a factor of
        // (0, 1, 0) turns an added (1, 2, 3) into (0, 2, 0).
        b.setAngularVelocity(b.getAngularVelocity() + to_bt(t) * b.getAngularFactor());
        break;
    }
}

// A body without a state counts as awake, as does one that Bullet has only marked as wanting to
// sleep.
bool Rigidbody::is_sleeping() const { return state_ && state_->body->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::wake_up() {
    if (state_ && !is_kinematic_) state_->body->activate(true);
}

// ---- Collider --------------------------------------------------------------

Collider::~Collider() = default;

// The search starts at the collider's own object and climbs. A disabled body is passed over, so
// the collider then belongs to the next enabled one above it, or is static if there is none.
Rigidbody* Collider::attached_rigidbody() const {
    for (const Object* o = &object(); o; o = o->parent())
        for (auto& c : o->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->enabled()) return rb;
    return nullptr;
}

void Collider::on_enable() {
    if (auto* w = PhysicsWorld::current()) w->impl_->add_collider(*this);
    else warn_no_world("Collider");
}

void Collider::on_disable() {
    if (auto* w = PhysicsWorld::current()) w->impl_->remove_collider(*this);
}

// Outside the world there is nothing to redo, as the fields are read on joining. Otherwise the
// collider is detached first, then both flags are raised: needs_attach marks this collider,
// structure_dirty tells the world there is work.
void Collider::refresh() {
    if (!state_) return;
    if (auto* w = PhysicsWorld::current()) {
        w->impl_->detach_collider(*state_);
        state_->needs_attach = true;
        w->impl_->structure_dirty = true;
    }
}

// ---- ConfigurableJoint -------------------------------------------------------

ConfigurableJoint::~ConfigurableJoint() = default;

void ConfigurableJoint::on_enable() {
    if (auto* w = PhysicsWorld::current()) w->impl_->add_joint(*this);
    else warn_no_world("ConfigurableJoint");
}

void ConfigurableJoint::on_disable() {
    if (auto* w = PhysicsWorld::current()) w->impl_->remove_joint(*this);
}

// Dropping have_rest gives up the stored rest frames as well as the constraint. Until new ones are
// taken, connected_world_anchor answers with world_anchor.
void ConfigurableJoint::refresh() {
    if (!state_) return;
    state_->dirty = true;
    state_->have_rest = false;
    if (auto* w = PhysicsWorld::current()) w->impl_->structure_dirty = true;
}

// Turned and shifted by the object's pose, without its scale.
Vec3 ConfigurableJoint::world_anchor() const { return transform().position() + transform().rotation() * anchor; }

Vec3 ConfigurableJoint::connected_world_anchor() const {
    if (!state_ || !state_->have_rest) return world_anchor();
    // This origin is in the connected body's object space, or already in world space when the
    // joint is tied to the world, so with no connected body it is returned as it stands.
    Vec3 local = to_vec(state_->frame_b_object.getOrigin());
    if (Rigidbody* b = connected_body.get()) return b->transform().position() + b->transform().rotation() * local;
    return local;
}

}  // namespace eng
