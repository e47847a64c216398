#include "platform/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <LinearMath/btTransformUtil.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/physics/pose.h"
#include "platform/physics/world_impl.h"

namespace eng {
namespace physics_detail {

namespace {


std::pair<std::uint64_t, std::uint64_t> ordered(std::uint64_t a, std::uint64_t b) {
    return a < b ? std::pair{a, b} : std::pair{b, a};
}

// Two surfaces: mean friction, the larger bounciness. Each collider's material
// rides on its shape (user pointer), so parts of one compound body differ.
bool combine_materials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                       const btCollisionObjectWrapper* w1, int, int) {
    auto material = [](const btCollisionObjectWrapper* w, float& friction, float& bounce) {
        if (auto* cs = static_cast<ColliderState*>(w->getCollisionShape()->getUserPointer())) {
            friction = cs->collider->material.friction;
            bounce = cs->collider->material.bounciness;
        } else {
            friction = float(w->getCollisionObject()->getFriction());
            bounce = float(w->getCollisionObject()->getRestitution());
        }
    };
    float f0, b0, f1, b1;
    material(w0, f0, b0);
    material(w1, f1, b1);
    cp.m_combinedFriction = (f0 + f1) * 0.5f;
    cp.m_combinedRestitution = std::max(b0, b1);
    return true;
}

// Bullet's damping multiplies speed by (1-d)^dt; ours divides it by (1 + drag dt)
// each 0.02 s step, which lets drag go past 1 as game content expects.
btScalar damping_from_drag(float drag) {
    if (drag <= 0) return 0;
    const double dt = Time::kFixedStep;
    return btScalar(std::clamp(1.0 - std::pow(1.0 + drag * dt, -1.0 / dt), 0.0, 1.0));
}

std::unique_ptr<btCollisionShape> make_shape(const Collider& c) {
    Vec3 s = glm::abs(c.object().transform().lossy_scale());
    auto axis_index = [](Axis a) { return a == Axis::X ? 0 : a == Axis::Y ? 1 : 2; };
    std::unique_ptr<btCollisionShape> shape;
    switch (c.shape()) {
    case Collider::Shape::Box: {
        Vec3 half = glm::max(static_cast<const BoxCollider&>(c).size * s * 0.5f, Vec3(1e-3f));
        auto box = std::make_unique<btBoxShape>(to_bt(half));
        box->setMargin(std::min(0.04f, 0.25f * std::min({half.x, half.y, half.z})));
        shape = std::move(box);
        break;
    }
    case Collider::Shape::Sphere: {
        float r = static_cast<const SphereCollider&>(c).radius * std::max({s.x, s.y, s.z});
        shape = std::make_unique<btSphereShape>(std::max(r, 1e-3f));
        break;
    }
    case Collider::Shape::Capsule: {
        auto& cap = static_cast<const CapsuleCollider&>(c);
        int ax = axis_index(cap.direction);
        float radial = std::max(s[(ax + 1) % 3], s[(ax + 2) % 3]);
        float r = std::max(cap.radius * radial, 1e-3f);
        float h = std::max(cap.height * s[ax] - 2 * r, 0.0f);  // straight part between the caps
        if (ax == 0) shape = std::make_unique<btCapsuleShapeX>(r, h);
        else if (ax == 1) shape = std::make_unique<btCapsuleShape>(r, h);
        else shape = std::make_unique<btCapsuleShapeZ>(r, h);
        break;
    }
    case Collider::Shape::Cylinder: {
        auto& cyl = static_cast<const CylinderCollider&>(c);
        int ax = axis_index(cyl.direction);
        float radial = std::max(s[(ax + 1) % 3], s[(ax + 2) % 3]);
        float r = std::max(cyl.radius * radial, 1e-3f);
        float hh = std::max(cyl.height * s[ax] * 0.5f, 1e-3f);
        std::unique_ptr<btCylinderShape> cylinder;
        if (ax == 0) cylinder = std::make_unique<btCylinderShapeX>(btVector3(hh, r, r));
        else if (ax == 1) cylinder = std::make_unique<btCylinderShape>(btVector3(r, hh, r));
        else cylinder = std::make_unique<btCylinderShapeZ>(btVector3(r, r, hh));
        cylinder->setMargin(std::min(0.04f, 0.25f * std::min(r, hh)));
        shape = std::move(cylinder);
        break;
    }
    }
    return shape;
}

}  // namespace

// ---- filtering -------------------------------------------------------------

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    return world->pair_allowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                               static_cast<const btCollisionObject*>(p1->m_clientObject));
}

bool WorldImpl::colliders_pair_allowed(const ColliderState& a, const ColliderState& b) const {
    if (!(layer_masks[unsigned(a.layer) & 31] & (1u << (unsigned(b.layer) & 31)))) return false;
    return !ignored.count(ordered(a.serial, b.serial));
}

bool WorldImpl::pair_allowed(const btCollisionObject* o0, const btCollisionObject* o1) const {
    struct Side {
        BodyState* body = nullptr;
        ColliderState* own = nullptr;
    };
    auto side = [](const btCollisionObject* o) {
        Side s;
        if (o->getUserIndex() == int(Kind::Body)) s.body = static_cast<BodyState*>(o->getUserPointer());
        else if (o->getUserIndex() == int(Kind::OwnCollider)) {
            s.own = static_cast<ColliderState*>(o->getUserPointer());
            s.body = s.own->body;
        }
        return s;
    };
    if (o0->getUserIndex() == 0 || o1->getUserIndex() == 0) return true;  // a query shape
    Side s0 = side(o0), s1 = side(o1);
    if (!s0.body && !s1.body) return false;                // nothing here moves
    if (s0.body && s0.body == s1.body) return false;       // a body and its own trigger
    const bool trigger0 = s0.own && s0.own->collider->is_trigger;
    const bool trigger1 = s1.own && s1.own->collider->is_trigger;
    // A kinematic body against a static collider: nothing to solve, nothing to tell.
    auto kinematic_solid = [](const Side& s, bool trig) { return s.body && !trig && s.body->kinematic; };
    auto static_solid = [](const Side& s, bool trig) { return !s.body && !trig; };
    if ((kinematic_solid(s0, trigger0) && static_solid(s1, trigger1)) ||
        (kinematic_solid(s1, trigger1) && static_solid(s0, trigger0)))
        return false;
    auto for_colliders = [](const Side& s, auto&& fn) {
        if (s.own) return fn(*s.own);
        for (ColliderState* c : s.body->colliders)
            if (fn(*c)) return true;
        return false;
    };
    return for_colliders(s0, [&](const ColliderState& a) {
        return for_colliders(s1, [&](const ColliderState& b) { return colliders_pair_allowed(a, b); });
    });
}

// ---- joining and leaving ---------------------------------------------------

WorldImpl::WorldImpl() {
    filter.world = this;
    layer_masks.fill(0xffffffffu);
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(to_bt(gravity));
    world.getSolverInfo().m_numIterations = 10;
    gContactAddedCallback = combine_materials;
}

WorldImpl::~WorldImpl() {
    for (auto& j : joints) {
        if (j->constraint) world.removeConstraint(j->constraint.get());
        j->joint->state_ = nullptr;
    }
    for (auto& c : colliders) {
        if (c->object) world.removeCollisionObject(c->object.get());
        c->collider->state_ = nullptr;
    }
    for (auto& b : bodies) {
        if (b->body->isInWorld()) world.removeRigidBody(b->body.get());
        b->rb->velocity_ = to_vec(b->body->getLinearVelocity());
        b->rb->angular_velocity_ = to_vec(b->body->getAngularVelocity());
        b->rb->state_ = nullptr;
    }
}

btTransform WorldImpl::object_pose(const Object& o) const {
    WorldPose w = world_pose(o.transform());
    return to_bt(w.position, w.rotation);
}

void WorldImpl::add_body(Rigidbody& rb) {
    auto b = std::make_unique<BodyState>();
    b->rb = &rb;
    b->ref = Ref<Rigidbody>(&rb);
    if (rb.serial_ == 0) rb.serial_ = next_serial++;
    b->serial = rb.serial_;
    b->empty = std::make_unique<btEmptyShape>();
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b->empty.get());
    b->body = std::make_unique<btRigidBody>(info);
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
    rb.velocity_ = to_vec(b->body->getLinearVelocity());
    rb.angular_velocity_ = to_vec(b->body->getAngularVelocity());
    rb.state_ = nullptr;
    for (auto& j : joints)
        if (j->a == b || j->b == b) j->a = j->b = nullptr, j->dirty = true;
    projection_order_dirty = true;
    std::erase_if(bodies, [b](const auto& x) { return x.get() == b; });
    structure_dirty = recheck_attachments = true;
}

void WorldImpl::add_collider(Collider& c) {
    auto s = std::make_unique<ColliderState>();
    s->collider = &c;
    s->ref = Ref<Collider>(&c);
    if (c.serial_ == 0) c.serial_ = next_serial++;
    s->serial = c.serial_;
    c.state_ = s.get();
    auto pos = std::lower_bound(colliders.begin(), colliders.end(), s->serial,
                                [](const auto& x, std::uint64_t v) { return x->serial < v; });
    colliders.insert(pos, std::move(s));
    structure_dirty = true;
}

void WorldImpl::remove_collider(Collider& c) {
    ColliderState* s = c.state_;
    if (!s) return;
    detach_collider(*s);
    c.state_ = nullptr;
    std::erase_if(colliders, [s](const auto& x) { return x.get() == s; });
    structure_dirty = true;
}

void WorldImpl::add_joint(ConfigurableJoint& j) {
    auto s = std::make_unique<JointState>();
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
    JointState* s = j.state_;
    if (!s) return;
    if (s->constraint) world.removeConstraint(s->constraint.get());
    j.state_ = nullptr;
    std::erase_if(joints, [s](const auto& x) { return x.get() == s; });
    projection_order_dirty = true;
}

// ---- structure -------------------------------------------------------------

void WorldImpl::detach_collider(ColliderState& c) {
    if (c.in_body_shape && c.body) {
        std::erase(c.body->colliders, &c);
        c.body->shape_dirty = true;
        structure_dirty = true;
    }
    if (c.object) {
        world.removeCollisionObject(c.object.get());
        std::erase(refilter, c.object.get());
        c.object.reset();
    }
    c.in_body_shape = false;
    c.child_index = -1;
    c.body = nullptr;
}

void WorldImpl::attach_collider(ColliderState& c) {
    Collider& col = *c.collider;
    Rigidbody* rb = col.attached_rigidbody();
    BodyState* body = rb ? rb->state_ : nullptr;
    c.shape = make_shape(col);
    c.shape->setUserPointer(&c);
    c.layer = col.object().layer();
    const Transform& t = col.object().transform();
    if (body) {
        // Pose relative to the body's object, in metres (the body's scale is not
        // applied to its colliders' offsets).
        const Transform& bt = body->rb->object().transform();
        Quat inv = glm::inverse(bt.rotation());
        Vec3 p = inv * (t.transform_point(col.center) - bt.position());
        c.local = to_bt(p, inv * t.rotation());
    } else {
        c.local = to_bt(col.center, identity_quat());
    }
    c.body = body;
    if (body && !col.is_trigger) {
        c.in_body_shape = true;
        auto pos = std::lower_bound(body->colliders.begin(), body->colliders.end(), c.serial,
                                    [](const ColliderState* x, std::uint64_t v) { return x->serial < v; });
        body->colliders.insert(pos, &c);
        body->shape_dirty = true;
        return;
    }
    // Its own Bullet object: a static collider, or a trigger (moving with its body).
    c.object = std::make_unique<btCollisionObject>();
    c.object->setCollisionShape(c.shape.get());
    c.object->setUserIndex(int(Kind::OwnCollider));
    c.object->setUserPointer(&c);
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (col.is_trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    flags |= body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    c.object->setCollisionFlags(flags);
    c.object->setFriction(col.material.friction);
    c.object->setRestitution(col.material.bounciness);
    if (body) c.object->setActivationState(DISABLE_DEACTIVATION);
    else c.object->setActivationState(ISLAND_SLEEPING);
    update_own_pose(c, true);
    world.addCollisionObject(c.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

void WorldImpl::update_own_pose(ColliderState& c, bool force) {
    const Transform& t = c.collider->object().transform();
    std::uint64_t stamp = t.world_stamp();
    if (!force && stamp == c.stamp) return;
    c.stamp = stamp;
    c.object->setWorldTransform(object_pose(c.collider->object()) * c.local);
    c.object->setInterpolationWorldTransform(c.object->getWorldTransform());
    if (c.object->getBroadphaseHandle()) world.updateSingleAabb(c.object.get());
}

void WorldImpl::detach_joints(BodyState& b) {
    for (auto& j : joints)
        if (j->constraint && (j->a == &b || j->b == &b)) {
            world.removeConstraint(j->constraint.get());
            j->constraint.reset();
            j->dirty = true;
        }
}

void WorldImpl::rebuild_body_shape(BodyState& b) {
    detach_joints(b);
    if (b.body->isInWorld()) world.removeRigidBody(b.body.get());
    const Rigidbody& rb = *b.rb;
    b.compound.reset();
    btCollisionShape* shape = b.empty.get();
    if (b.colliders.size() == 1 && rb.automatic_center_of_mass) {
        // One collider: its own shape, the body's frame at the shape's centre.
        shape = b.colliders[0]->shape.get();
        b.com_local = b.colliders[0]->local;
        b.colliders[0]->child_index = -1;
    } else {
        Vec3 com = rb.center_of_mass;
        if (rb.automatic_center_of_mass) {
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
    b.body->setCollisionShape(shape);
    if (!b.colliders.empty()) {
        b.body->setFriction(b.colliders[0]->collider->material.friction);
        b.body->setRestitution(b.colliders[0]->collider->material.bounciness);
    }
    b.body->setWorldTransform(object_pose(rb.object()) * b.com_local);
    b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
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
    const Rigidbody& rb = *b.rb;
    std::array<bool, 6> freeze{rb.freeze_position_x, rb.freeze_position_y, rb.freeze_position_z,
                               rb.freeze_rotation_x, rb.freeze_rotation_y, rb.freeze_rotation_z};
    const bool continuous = rb.collision_detection == CollisionDetection::Continuous;
    if (rb.automatic_center_of_mass != b.auto_com || (!rb.automatic_center_of_mass && rb.center_of_mass != b.com)) {
        b.auto_com = rb.automatic_center_of_mass;
        b.com = rb.center_of_mass;
        if (!force) {
            b.shape_dirty = true;
            structure_dirty = true;
            return;
        }
    }
    if (!force && rb.mass == b.mass && rb.drag == b.drag && rb.angular_drag == b.angular_drag &&
        rb.use_gravity == b.use_gravity && rb.is_kinematic == b.kinematic && freeze == b.freeze &&
        continuous == b.continuous && rb.object().layer() == b.layer)
        return;
    const bool kinematic_changed = rb.is_kinematic != b.kinematic || force;
    if (rb.object().layer() != b.layer) {
        for (ColliderState* c : b.colliders) c->layer = c->collider->object().layer();
        refilter.push_back(b.body.get());
    }
    b.mass = rb.mass > 0 ? rb.mass : 1e-3f;
    b.drag = rb.drag;
    b.angular_drag = rb.angular_drag;
    b.use_gravity = rb.use_gravity;
    b.kinematic = rb.is_kinematic;
    b.freeze = freeze;
    b.continuous = continuous;
    b.layer = rb.object().layer();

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
        }
    } else {
        body.setGravity(b.use_gravity && !b.kinematic ? to_bt(gravity) : btVector3(0, 0, 0));
        body.activate(true);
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
    std::unique_ptr<btConeTwistConstraint> c;
    j.pivot_a = fa.getOrigin();
    if (b) {
        btTransform fb = b->com_local.inverse() * j.frame_b_object;
        j.pivot_b = fb.getOrigin();
        c = std::make_unique<btConeTwistConstraint>(*a->body, *b->body, fa, fb);
    } else {
        j.pivot_b = j.frame_b_object.getOrigin();
        c = std::make_unique<btConeTwistConstraint>(*a->body, btTypedConstraint::getFixedBody(), fa, j.frame_b_object);
    }
    c->setLimit(joint.swing1_limit * kDeg2Rad, joint.swing2_limit * kDeg2Rad, joint.twist_limit * kDeg2Rad);
    world.addConstraint(c.get(), !joint.enable_collision);
    j.version_a = a->shape_version;
    j.version_b = b ? b->shape_version : -1;
    j.constraint = std::move(c);
}

void WorldImpl::sync_structure() {
    if (!structure_dirty) return;
    structure_dirty = false;
    for (auto& c : colliders) {
        if (!c->needs_attach && !recheck_attachments) continue;
        Rigidbody* rb = c->collider->attached_rigidbody();
        BodyState* body = rb ? rb->state_ : nullptr;
        const bool placed = c->in_body_shape || c->object;
        if (!c->needs_attach && placed && body == c->body) continue;
        detach_collider(*c);
        attach_collider(*c);
        c->needs_attach = false;
    }
    recheck_attachments = false;
    for (auto& b : bodies)
        if (b->shape_dirty) rebuild_body_shape(*b);
    for (auto& j : joints) {
        Rigidbody* rb_a = j->joint->get_component<Rigidbody>();
        Rigidbody* rb_b = j->joint->connected_body.get();
        BodyState* a = rb_a ? rb_a->state_ : nullptr;
        BodyState* b = rb_b ? rb_b->state_ : nullptr;
        if (j->dirty || a != j->a || b != j->b || (a && a->shape_version != j->version_a) ||
            (b && b->shape_version != j->version_b))
            build_joint(*j);
    }
}

// ---- projection --------------------------------------------------------------

// A joint's depth is how many joints lie between its connected body and the
// root of its chain (a body that hangs from no joint); parents come first,
// so putting a parent back before its child fixes a chain in one pass.
void WorldImpl::order_projection() {
    projection_order_dirty = false;
    projection_order.clear();
    // The first joint, by serial, that hangs each body (looked up, never walked).
    std::unordered_map<const BodyState*, const JointState*> holder;
    for (auto& j : joints)
        if (j->constraint && j->a) holder.emplace(j->a, j.get());
    std::vector<std::pair<int, JointState*>> ordered_joints;
    for (auto& j : joints) {
        if (!j->constraint || !j->a) continue;
        int depth = 0;
        const JointState* at = j.get();
        // A loop of joints ends the walk after one round.
        while (at->b && depth <= int(joints.size())) {
            auto up = holder.find(at->b);
            if (up == holder.end()) break;
            at = up->second;
            ++depth;
        }
        ordered_joints.emplace_back(depth, j.get());
    }
    std::stable_sort(ordered_joints.begin(), ordered_joints.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [depth, j] : ordered_joints) projection_order.push_back(j);
}

void WorldImpl::project_joints() {
    if (projection_order_dirty) order_projection();
    for (JointState* j : projection_order) {
        const float limit = j->joint->projection_distance;
        if (limit <= 0 || !j->constraint || !j->a || j->a->kinematic) continue;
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

// ---- poses -----------------------------------------------------------------

// Moved by hand: this transform, or a parent without a body of its own, changed
// after we last wrote or read the pose. A parent body moving (physics writing
// it back, or a game moving it) does not drag a dynamic child body.
bool WorldImpl::moved_by_hand(const BodyState& b) const {
    const Transform& t = b.rb->transform();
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
    if (!b.kinematic) b.body->activate(true);
    if (b.body->getBroadphaseHandle()) world.updateSingleAabb(b.body.get());
    b.stamp = b.rb->transform().world_stamp();
}

void WorldImpl::sync() {
    sync_structure();
    for (auto& b : bodies) apply_settings(*b, false);
    sync_structure();  // a centre of mass change asks for a new shape
    for (auto& c : colliders) {
        if (c->object) update_own_pose(*c, false);
        int layer = c->collider->object().layer();
        if (layer != c->layer) {
            c->layer = layer;
            refilter.push_back(c->object ? c->object.get() : c->body ? c->body->body.get() : nullptr);
        }
    }
    for (auto& b : bodies)
        if (!b->has_move_position && !b->has_move_rotation && moved_by_hand(*b)) teleport(*b);
        else if (b->has_move_position || b->has_move_rotation) b->stamp = b->rb->transform().world_stamp();
    if (refilter_all) {
        refilter_all = false;
        refilter.clear();
        for (auto& b : bodies) refilter.push_back(b->body.get());
        for (auto& c : colliders)
            if (c->object) refilter.push_back(c->object.get());
    }
    std::sort(refilter.begin(), refilter.end());
    refilter.erase(std::unique(refilter.begin(), refilter.end()), refilter.end());
    for (btCollisionObject* o : refilter)
        if (o && o->getBroadphaseHandle()) world.refreshBroadphaseProxy(o);
    refilter.clear();
}

void WorldImpl::step(float dt) {
    sync();
    for (auto& b : bodies) {
        btRigidBody& body = *b->body;
        b->moved_this_step = false;
        if (b->has_move_position || b->has_move_rotation) {
            WorldPose now;
            if (!b->has_move_position || !b->has_move_rotation) now = world_pose(b->rb->transform());
            Vec3 p = b->has_move_position ? b->move_position : now.position;
            Quat q = b->has_move_rotation ? b->move_rotation : now.rotation;
            btTransform target = to_bt(p, q) * b->com_local;
            if (b->kinematic) {
                // Bullet derives the step's velocity from the old and new pose.
                body.setWorldTransform(target);
                b->moved_this_step = true;
            } else {
                body.setWorldTransform(target);
                body.setInterpolationWorldTransform(target);
                body.activate(true);
            }
            b->has_move_position = b->has_move_rotation = false;
        }
        if (b->kinematic) {
            btTransformUtil::calculateVelocity(body.getInterpolationWorldTransform(), body.getWorldTransform(), dt,
                                               b->pre_velocity, b->pre_angular);
        } else {
            b->pre_velocity = body.getLinearVelocity();
            b->pre_angular = body.getAngularVelocity();
        }
    }
    world.stepSimulation(dt, 0, dt);
    project_joints();
    // Poses back to the objects, in creation order.
    PoseWriter writer;
    for (auto& b : bodies) {
        btRigidBody& body = *b->body;
        const bool moves = b->kinematic ? b->moved_this_step : body.isActive();
        if (!moves) continue;
        btTransform pose = body.getWorldTransform() * b->com_local.inverse();
        writer.set(b->rb->transform(), to_vec(pose.getOrigin()), to_quat(pose.getRotation()));
        b->stamp = b->rb->transform().world_stamp();
    }
    gather_contacts();
}

// ---- contacts and notices ----------------------------------------------------

ColliderState* WorldImpl::resolve(const btCollisionObject* o, int index) const {
    if (o->getUserIndex() == int(Kind::OwnCollider)) return static_cast<ColliderState*>(o->getUserPointer());
    if (o->getUserIndex() != int(Kind::Body)) return nullptr;
    auto* b = static_cast<BodyState*>(o->getUserPointer());
    if (b->compound) return index >= 0 && std::size_t(index) < b->colliders.size() ? b->colliders[index] : nullptr;
    return b->colliders.size() == 1 ? b->colliders[0] : nullptr;
}

void WorldImpl::gather_contacts() {
    std::vector<PairContact> now;
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        // Bullet keeps points only within a hair of touching, and already
        // solves them this step: so a pair with points is a pair that touches,
        // and its velocities before this step are those of the impact.
        const btManifoldPoint& first = m->getContactPoint(0);
        ColliderState* c0 = resolve(m->getBody0(), first.m_index0);
        ColliderState* c1 = resolve(m->getBody1(), first.m_index1);
        if (!c0 || !c1 || c0 == c1) continue;
        if (!colliders_pair_allowed(*c0, *c1)) continue;  // a compound's ignored part
        PairContact pc;
        pc.manifold = m;
        if (c0->serial < c1->serial) pc.a = c0, pc.b = c1, pc.a_is_body0 = true;
        else pc.a = c1, pc.b = c0, pc.a_is_body0 = false;
        pc.first = pc.a->serial;
        pc.second = pc.b->serial;
        now.push_back(pc);
    }
    auto key_less = [](const PairContact& x, const PairContact& y) {
        return std::pair{x.first, x.second} < std::pair{y.first, y.second};
    };
    std::sort(now.begin(), now.end(), key_less);
    now.erase(std::unique(now.begin(), now.end(),
                          [](const PairContact& x, const PairContact& y) { return x.first == y.first && x.second == y.second; }),
              now.end());

    for (const PairContact& pc : now) {
        if (std::binary_search(touching.begin(), touching.end(), pc, key_less)) continue;
        Notice nt;
        nt.a = pc.a->ref;
        nt.b = pc.b->ref;
        nt.trigger = pc.a->collider->is_trigger || pc.b->collider->is_trigger;
        if (!nt.trigger) {
            const btPersistentManifold* m = pc.manifold;
            for (int p = 0; p < m->getNumContacts(); ++p) {
                const btManifoldPoint& mp = m->getContactPoint(p);
                // Bullet's normal points from body 1 towards body 0.
                Vec3 on0 = to_vec(mp.getPositionWorldOnA()), on1 = to_vec(mp.getPositionWorldOnB());
                Vec3 n01 = to_vec(mp.m_normalWorldOnB);  // towards body 0
                Vec3 on_b = pc.a_is_body0 ? on1 : on0, on_a = pc.a_is_body0 ? on0 : on1;
                Vec3 towards_a = pc.a_is_body0 ? n01 : -n01;
                float sep = float(mp.getDistance());
                nt.contacts_a.push_back({on_b, towards_a, sep, pc.a->collider, pc.b->collider});
                nt.contacts_b.push_back({on_a, -towards_a, sep, pc.b->collider, pc.a->collider});
            }
            auto point_velocity = [](const BodyState* b, Vec3 p) {
                if (!b) return Vec3(0);
                btVector3 rel = to_bt(p) - b->body->getCenterOfMassPosition();
                return to_vec(b->pre_velocity + b->pre_angular.cross(rel));
            };
            Vec3 p0 = nt.contacts_a.front().point;
            nt.relative_velocity_a = point_velocity(pc.a->body, p0) - point_velocity(pc.b->body, p0);
        }
        notices.push_back(std::move(nt));
    }
    touching = std::move(now);
    for (PairContact& pc : touching) pc.manifold = nullptr, pc.a = pc.b = nullptr;
}

namespace {

void deliver_to(Object& o, const std::function<void(Component&)>& call) {
    std::vector<Ref<Component>> targets;
    for (auto& c : o.components()) targets.emplace_back(c.get());
    for (auto& r : targets)
        if (Component* c = r.get(); c && c->is_active_and_enabled()) call(*c);
}

// The receiving collider's object, then its body's object when that is another.
void deliver_side(Collider& self, const std::function<void(Component&)>& call) {
    Object& own = self.object();
    Rigidbody* rb = self.attached_rigidbody();
    deliver_to(own, call);
    if (rb && &rb->object() != &own && !rb->object().destroy_pending()) deliver_to(rb->object(), call);
}

bool live(Collider* c) { return c && c->is_active_and_enabled(); }

}  // namespace

void WorldImpl::deliver() {
    std::vector<Notice> list = std::move(notices);
    notices.clear();
    for (Notice& nt : list) {
        Collider* a = nt.a.get();
        Collider* b = nt.b.get();
        if (!live(a) || !live(b)) continue;
        if (nt.trigger) {
            deliver_side(*a, [&](Component& c) { Hooks::trigger_enter(c, *b); });
            if (!live(a) || !live(b)) continue;
            deliver_side(*b, [&](Component& c) { Hooks::trigger_enter(c, *a); });
            continue;
        }
        Collision col;
        col.collider = b;
        col.rigidbody = b->attached_rigidbody();
        col.object = &b->object();
        col.this_collider = a;
        col.contacts = nt.contacts_a;
        col.relative_velocity = nt.relative_velocity_a;
        deliver_side(*a, [&](Component& c) { Hooks::collision_enter(c, col); });
        if (!live(a) || !live(b)) continue;
        col.collider = a;
        col.rigidbody = a->attached_rigidbody();
        col.object = &a->object();
        col.this_collider = b;
        col.contacts = nt.contacts_b;
        col.relative_velocity = -nt.relative_velocity_a;
        deliver_side(*b, [&](Component& c) { Hooks::collision_enter(c, col); });
    }
}

}  // namespace physics_detail

// ---- the system ------------------------------------------------------------

using physics_detail::to_bt;
using physics_detail::to_vec;

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<physics_detail::WorldImpl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::current() {
    return Engine::has_current() ? Engine::current().system<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::set_gravity(Vec3 g) {
    impl_->gravity = g;
    impl_->world.setGravity(to_bt(g));
    for (auto& b : impl_->bodies)
        b->body->setGravity(b->use_gravity && !b->kinematic ? to_bt(g) : btVector3(0, 0, 0));
}
Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::set_layer_collision(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        log().error("Physics layers are 0 to 31; set_layer_collision(" + std::to_string(a) + ", " +
                    std::to_string(b) + ") was ignored");
        return;
    }
    auto set = [&](int x, int y) {
        if (collide) impl_->layer_masks[x] |= 1u << y;
        else impl_->layer_masks[x] &= ~(1u << y);
    };
    set(a, b);
    set(b, a);
    impl_->refilter_all = true;
}

bool PhysicsWorld::layers_collide(int a, int b) const {
    return (impl_->layer_masks[unsigned(a) & 31] >> (unsigned(b) & 31)) & 1u;
}

void PhysicsWorld::ignore_collision(Collider& a, Collider& b, bool ignore) {
    auto& w = *impl_;
    for (Collider* c : {&a, &b})
        if (c->serial_ == 0) c->serial_ = w.next_serial++;
    auto key = physics_detail::ordered(a.serial_, b.serial_);
    if (ignore) w.ignored.insert(key);
    else w.ignored.erase(key);
    for (Collider* c : {&a, &b})
        if (auto* s = c->state_) {
            if (s->object) w.refilter.push_back(s->object.get());
            else if (s->body) w.refilter.push_back(s->body->body.get());
        }
}

bool PhysicsWorld::is_ignoring(const Collider& a, const Collider& b) const {
    return impl_->ignored.count(physics_detail::ordered(a.serial_, b.serial_)) > 0;
}

void PhysicsWorld::sync() { impl_->sync(); }
std::size_t PhysicsWorld::body_count() const { return impl_->bodies.size(); }
std::size_t PhysicsWorld::collider_count() const { return impl_->colliders.size(); }
std::size_t PhysicsWorld::joint_count() const {
    std::size_t n = 0;
    for (auto& j : impl_->joints) n += j->constraint != nullptr;
    return n;
}

void PhysicsWorld::physics_step(float dt) { impl_->step(dt); }
void PhysicsWorld::deliver_notices() { impl_->deliver(); }

// ---- queries ---------------------------------------------------------------

namespace {

bool query_accepts(const physics_detail::ColliderState* c, std::uint32_t mask, bool triggers) {
    return c && (mask >> (unsigned(c->layer) & 31) & 1u) && (triggers || !c->collider->is_trigger);
}

}  // namespace

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float max_distance, RaycastHit* hit, std::uint32_t mask,
                           bool triggers) {
    Vec3 dir = normalized(direction);
    if (dir == Vec3(0) || max_distance <= 0) return false;
    impl_->sync();
    struct Callback : btCollisionWorld::RayResultCallback {
        physics_detail::WorldImpl* w;
        std::uint32_t mask;
        bool triggers;
        physics_detail::ColliderState* best = nullptr;
        btVector3 normal;
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
            int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            auto* c = w->resolve(r.m_collisionObject, index);
            if (!query_accepts(c, mask, triggers)) return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            best = c;
            normal = normal_in_world ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            return r.m_hitFraction;
        }
    } cb;
    cb.w = impl_.get();
    cb.mask = mask;
    cb.triggers = triggers;
    btVector3 from = to_bt(origin), to = to_bt(origin + dir * max_distance);
    impl_->world.rayTest(from, to, cb);
    if (!cb.best) return false;
    if (hit) {
        hit->collider = cb.best->collider;
        hit->rigidbody = cb.best->body ? cb.best->body->rb : nullptr;
        hit->distance = float(cb.m_closestHitFraction) * max_distance;
        hit->point = origin + dir * hit->distance;
        hit->normal = normalized(to_vec(cb.normal));
    }
    return true;
}

std::vector<Collider*> PhysicsWorld::overlap_sphere(Vec3 center, float radius, std::uint32_t mask, bool triggers) {
    impl_->sync();
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), to_bt(center)));
    struct Callback : btCollisionWorld::ContactResultCallback {
        physics_detail::WorldImpl* w;
        const btCollisionObject* probe;
        std::uint32_t mask;
        bool triggers;
        std::vector<physics_detail::ColliderState*> found;
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                                 const btCollisionObjectWrapper* w1, int, int i1) override {
            if (cp.getDistance() > 0) return 0;
            bool probe_first = w0->getCollisionObject() == probe;
            const btCollisionObject* other = probe_first ? w1->getCollisionObject() : w0->getCollisionObject();
            auto* c = w->resolve(other, probe_first ? i1 : i0);
            if (query_accepts(c, mask, triggers)) found.push_back(c);
            return 0;
        }
    } cb;
    cb.w = impl_.get();
    cb.probe = &probe;
    cb.mask = mask;
    cb.triggers = triggers;
    impl_->world.contactTest(&probe, cb);
    std::sort(cb.found.begin(), cb.found.end(), [](auto* x, auto* y) { return x->serial < y->serial; });
    cb.found.erase(std::unique(cb.found.begin(), cb.found.end()), cb.found.end());
    std::vector<Collider*> out;
    for (auto* c : cb.found) out.push_back(c->collider);
    return out;
}

// ---- free-function face ----------------------------------------------------

namespace {
PhysicsWorld& need_world(const char* what) {
    PhysicsWorld* w = PhysicsWorld::current();
    if (!w)
        throw std::logic_error(std::string("Physics::") + what +
                               " needs a physics world: call engine.add_system<eng::PhysicsWorld>() first");
    return *w;
}
}  // namespace

void Physics::set_layer_collision(int a, int b, bool collide) {
    need_world("set_layer_collision").set_layer_collision(a, b, collide);
}
void Physics::ignore_collision(Collider& a, Collider& b, bool ignore) {
    need_world("ignore_collision").ignore_collision(a, b, ignore);
}
bool Physics::raycast(Vec3 origin, Vec3 direction, float max_distance, RaycastHit* hit, std::uint32_t mask) {
    return need_world("raycast").raycast(origin, direction, max_distance, hit, mask);
}
std::vector<Collider*> Physics::overlap_sphere(Vec3 center, float radius, std::uint32_t mask) {
    return need_world("overlap_sphere").overlap_sphere(center, radius, mask);
}

}  // namespace eng
