#pragma once
// The like-for-like peer of our physics world: a bare Bullet world holding the
// very bodies of ours it is handed, with the same shapes, masses, frames,
// joints and limits, materials (Bullet's contact callback is one for the
// process: the peer's bodies ask it too, so they combine friction by our
// rule), damping and filtering. Kinematic bodies are put where the caller
// says before each step; every dynamic body is kept awake, as the benchmarks
// keep ours awake, so sleeping cannot hide the cost on one side only.
//
// Header-only, shared by the physics benchmarks and the match benchmarks.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigidbody.h"

namespace bullet_peer {

inline btVector3 bt(eng::Vec3 v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion bt(eng::Quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline btTransform pose_of(const eng::Transform& t) { return btTransform(bt(t.rotation()), bt(t.position())); }
// Where a body of ours has its frame: at its collider's centre.
inline btTransform body_pose(const eng::Object& o) {
    const eng::Collider* c = o.get_component<eng::Collider>();
    return pose_of(o.transform()) * btTransform(btQuaternion::getIdentity(), bt(c ? c->center : eng::Vec3(0)));
}

// The engine's damping rule (drag divides speed by 1 + drag dt each step).
inline btScalar damping_from_drag(float drag) {
    if (drag <= 0) return 0;
    const double dt = eng::Time::kFixedStep;
    return btScalar(std::clamp(1.0 - std::pow(1.0 + drag * dt, -1.0 / dt), 0.0, 1.0));
}

// Which pairs Bullet looks at, as our world decides it for fighters: nothing
// against its own main capsule, no two standing parts of one fighter, nothing
// kinematic or static against static ground. A body's user index is its
// fighter (0: none), its second user index 1 on a main capsule.
struct PeerFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const bool fixed0 = o0->isStaticObject(), fixed1 = o1->isStaticObject();
        if (fixed0 && fixed1) return false;
        if ((fixed0 && o1->isKinematicObject()) || (fixed1 && o0->isKinematicObject())) return false;
        const int f0 = o0->getUserIndex(), f1 = o1->getUserIndex();
        if (f0 == 0 || f0 != f1) return true;
        if (o0->getUserIndex2() || o1->getUserIndex2()) return false;  // a part and its own main capsule
        return !(o0->isKinematicObject() && o1->isKinematicObject());
    }
};

class BulletPeer {
public:
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<btRigidBody*> dynamic, kinematic;  // in the order added
    std::map<const eng::Rigidbody*, btRigidBody*> mirror;

    BulletPeer() {
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
        world.setGravity(btVector3(0, -9.81f, 0));
        world.getSolverInfo().m_numIterations = 10;
    }
    BulletPeer(const BulletPeer&) = delete;
    BulletPeer& operator=(const BulletPeer&) = delete;
    ~BulletPeer() {
        for (auto& j : joints_) world.removeConstraint(j.get());
        for (auto& b : bodies_) world.removeRigidBody(b.get());
        for (auto& g : ground_) world.removeCollisionObject(g.get());
    }

    // A static box of ground (a floor) as our BoxCollider has it.
    void add_ground(const eng::BoxCollider& box) {
        shapes_.push_back(std::make_unique<btBoxShape>(bt(box.size * 0.5f)));
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shapes_.back().get());
        o->setWorldTransform(body_pose(box.object()));
        o->setFriction(box.material.friction);
        o->setRestitution(box.material.bounciness);
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
        world.addCollisionObject(o.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        ground_.push_back(std::move(o));
    }

    // Our body `rb` (a capsule or a sphere) as it is now, of fighter `fighter`
    // (1..), its main capsule or a part; kinematic: moved by the caller.
    btRigidBody* add(const eng::Rigidbody& rb, int fighter, bool main, bool kinematic_part) {
        const eng::Collider& c = *rb.object().get_component<eng::Collider>();
        if (auto* cap = dynamic_cast<const eng::CapsuleCollider*>(&c)) {
            const float r = cap->radius, h = cap->height - 2 * cap->radius;
            if (cap->direction == eng::Axis::X) shapes_.push_back(std::make_unique<btCapsuleShapeX>(r, h));
            else if (cap->direction == eng::Axis::Y) shapes_.push_back(std::make_unique<btCapsuleShape>(r, h));
            else shapes_.push_back(std::make_unique<btCapsuleShapeZ>(r, h));
        } else {
            shapes_.push_back(std::make_unique<btSphereShape>(static_cast<const eng::SphereCollider&>(c).radius));
        }
        btCollisionShape* shape = shapes_.back().get();
        const float mass = kinematic_part ? 0 : rb.mass();
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        auto body = std::make_unique<btRigidBody>(info);
        body->setWorldTransform(body_pose(rb.object()));
        body->setInterpolationWorldTransform(body->getWorldTransform());
        body->setDamping(damping_from_drag(rb.drag()), damping_from_drag(rb.angular_drag()));
        body->setFriction(c.material.friction);
        body->setRestitution(c.material.bounciness);
        body->setAngularFactor(btVector3(rb.freeze_rotation(0) ? 0 : 1, rb.freeze_rotation(1) ? 0 : 1,
                                         rb.freeze_rotation(2) ? 0 : 1));
        int flags = body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        if (kinematic_part) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body->setCollisionFlags(flags);
        if (rb.collision_detection() == eng::CollisionDetection::Continuous && !kinematic_part) {
            btVector3 lo, hi;
            shape->getAabb(btTransform::getIdentity(), lo, hi);
            const btVector3 half = (hi - lo) * 0.5f;
            const btScalar thin = std::min({half.x(), half.y(), half.z()});
            body->setCcdMotionThreshold(thin * 0.5f);
            body->setCcdSweptSphereRadius(thin * 0.8f);
        }
        if (!kinematic_part) {
            body->setLinearVelocity(bt(rb.velocity()));
            body->setAngularVelocity(bt(rb.angular_velocity()));
        }
        body->setUserIndex(fighter);
        body->setUserIndex2(main ? 1 : 0);
        world.addRigidBody(body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        if (kinematic_part) {
            body->forceActivationState(DISABLE_DEACTIVATION);
            kinematic.push_back(body.get());
        } else {
            dynamic.push_back(body.get());
        }
        mirror[&rb] = body.get();
        btRigidBody* raw = body.get();
        bodies_.push_back(std::move(body));
        return raw;
    }

    // Our joint `j` between two bodies already added, built as ours builds it
    // (twist along `axis`, first swing about `secondary_axis`, at the anchor)
    // from the poses its two objects had when the joint joined our world (its
    // rest pose): `rest_a` of the joint's object, `rest_b` of the connected one.
    void join(const eng::ConfigurableJoint& j, const btTransform& rest_a, const btTransform& rest_b) {
        const eng::Rigidbody& rb_a = *j.object().get_component<eng::Rigidbody>();
        const eng::Rigidbody& rb_b = *j.connected_body.get();
        btRigidBody* a = mirror.at(&rb_a);
        btRigidBody* b = mirror.at(&rb_b);
        const eng::Vec3 x = eng::normalized(j.axis);
        const eng::Vec3 y = eng::normalized(j.secondary_axis - x * eng::dot(j.secondary_axis, x));
        const eng::Vec3 z = eng::cross(x, y);
        const btTransform frame_a(btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z), bt(j.anchor));
        const btTransform world_frame = rest_a * frame_a;
        auto centre = [](const eng::Rigidbody& rb) {
            const eng::Collider* c = rb.object().get_component<eng::Collider>();
            return btTransform(btQuaternion::getIdentity(), bt(c ? c->center : eng::Vec3(0)));
        };
        auto c = std::make_unique<btConeTwistConstraint>(*a, *b, (rest_a * centre(rb_a)).inverse() * world_frame,
                                                         (rest_b * centre(rb_b)).inverse() * world_frame);
        c->setLimit(j.swing1_limit * eng::kDeg2Rad, j.swing2_limit * eng::kDeg2Rad, j.twist_limit * eng::kDeg2Rad);
        world.addConstraint(c.get(), !j.enable_collision);
        joints_.push_back(std::move(c));
    }
    // A joint whose two objects are at their rest pose now (a fresh fighter).
    void join(const eng::ConfigurableJoint& j) {
        join(j, pose_of(j.object().transform()), pose_of(j.connected_body->object().transform()));
    }

    // One step of 0.02 s, every dynamic body awake.
    void step() {
        for (btRigidBody* b : dynamic) b->activate(true);
        world.stepSimulation(eng::Time::kFixedStep, 0, eng::Time::kFixedStep);
    }
    std::size_t body_count() const { return bodies_.size(); }

private:
    PeerFilter filter_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    std::vector<std::unique_ptr<btTypedConstraint>> joints_;
    std::vector<std::unique_ptr<btCollisionObject>> ground_;
};

}  // namespace bullet_peer
