#pragma once
// Private to the physics room: the Bullet side of bodies, colliders and joints.
// Only physics .cpp files include this (it brings in Bullet).
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "platform/core/handle.h"
#include "platform/math/math.h"
#include "platform/physics/collision.h"

namespace eng {
class Collider;
class Rigidbody;
class ConfigurableJoint;
class Object;
class Transform;
}  // namespace eng

namespace eng::physics_detail {

inline btVector3 to_bt(Vec3 v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 to_vec(const btVector3& v) { return Vec3(float(v.x()), float(v.y()), float(v.z())); }
inline btQuaternion to_bt(Quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat to_quat(const btQuaternion& q) { return Quat(float(q.w()), float(q.x()), float(q.y()), float(q.z())); }
inline btTransform to_bt(Vec3 p, Quat q) { return btTransform(to_bt(q), to_bt(p)); }
// The same for a rotation already of unit length (unit_rotation): Bullet's
// own sums, without the division by its length that a kinematic move a step
// for every standing part would pay.
inline btTransform unit_pose_to_bt(Vec3 p, Quat q) {
    const btScalar x2 = q.x * 2, y2 = q.y * 2, z2 = q.z * 2;
    const btScalar wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    const btScalar xx = q.x * x2, xy = q.x * y2, xz = q.x * z2;
    const btScalar yy = q.y * y2, yz = q.y * z2, zz = q.z * z2;
    return btTransform(btMatrix3x3(1 - (yy + zz), xy - wz, xz + wy, xy + wz, 1 - (xx + zz), yz - wx, xz - wy,
                                   yz + wx, 1 - (xx + yy)),
                       to_bt(p));
}

// What a Bullet collision object stands for (its user index).
enum class Kind { Body = 1, OwnCollider = 2 };

struct BodyState;

struct ColliderState {
    // What the pair filter and the gathering of contacts read, together at
    // the front (one cache line): Bullet asks about pairs all step long.
    Collider* collider = nullptr;
    std::uint64_t serial = 0;
    int layer = 0;
    std::uint32_t group = 0;         // the collider's collision group, 0 none
    // Serials of the colliders this one is told to ignore: a copy of the
    // world's list for it, a few long (a ragdoll part's main body and joined
    // neighbours), scanned where a set lookup would cost more.
    std::vector<std::uint64_t> ignores;
    int child_index = -1;            // in the body's compound, or -1

    Ref<Collider> ref;
    std::unique_ptr<btCollisionShape> shape;
    BodyState* body = nullptr;       // body it is attached to (also for triggers on bodies)
    bool in_body_shape = false;      // a solid part of body's shape
    btTransform local;               // shape pose in the body's object frame (or own object frame)
    std::unique_ptr<btCollisionObject> object;  // static colliders and triggers
    std::uint64_t stamp = 0;         // world stamp of the pose given to `object`
    bool needs_attach = true;        // attachment and shape to be (re)worked
};

struct BodyState {
    BodyState() = default;
    BodyState(const BodyState&) = delete;
    BodyState& operator=(const BodyState&) = delete;
    ~BodyState() { body.reset(); }  // before its storage below goes

    // The Bullet body lives inside its state (body_storage), and the states of
    // a world lie side by side (see StatePool): every step walks all of them,
    // and Bullet all of its bodies, in creation order.
    struct InPlace {
        void operator()(btRigidBody* b) const { b->~btRigidBody(); }
    };

    // What every step reads and writes, together at the front (a few cache
    // lines a body: a standing fighter moves fourteen bodies a step).
    Rigidbody* rb = nullptr;
    Transform* transform = nullptr;  // rb's object's, read and written every step
    // Its one collider when its shape is that collider's own (no compound):
    // every contact of the step is traced back to its colliders through this.
    ColliderState* sole = nullptr;
    std::uint64_t sole_serial = 0;  // its serial, read here with the rest
    std::unique_ptr<btRigidBody, InPlace> body;  // in body_storage
    std::uint64_t stamp = 0;  // world stamp after our last write or read
    bool kinematic = false;   // as last given to Bullet
    bool com_turned = false;  // com_local turns, not only shifts (a body of several colliders may)
    bool has_move_position = false, has_move_rotation = false;
    bool moved_this_step = false;
    Vec3 move_position{0};
    Quat move_rotation{1, 0, 0, 0};
    Vec3 moved_position{0};  // a kinematic body's pose sent this step
    Quat moved_rotation{1, 0, 0, 0};
    // A kinematic body's turn as Bullet holds it from the last step (its
    // interpolation pose, centre-of-mass frame included), while `sent_known`:
    // the step's velocity comes from this and the turn sent, without reading
    // the turn back out of Bullet's matrices. Any other write of the pose
    // (a teleport, a new shape, turning kinematic) forgets it.
    btQuaternion sent_rotation{0, 0, 0, 1};
    bool sent_known = false;
    btTransform com_local = btTransform::getIdentity();  // centre-of-mass frame in object space
    // A dynamic body's velocities before the step, for the relative velocity of
    // impacts (a kinematic body's velocity is that of its move all step long).
    btVector3 pre_velocity{0, 0, 0}, pre_angular{0, 0, 0};
    alignas(16) unsigned char body_storage[sizeof(btRigidBody)];

    Ref<Rigidbody> ref;
    std::uint64_t serial = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionShape> empty;  // stand-in when the body has no collider
    std::vector<ColliderState*> colliders;    // solid ones making up the shape, by serial
    // (the collision group they all share, 0 none, is the Bullet body's user
    // index 2: the pair filter reads it without leaving the Bullet object)
    bool shape_dirty = true;
    int shape_version = 0;
    // Settings last given to Bullet (and `kinematic` above).
    float mass = -1, drag = -1, angular_drag = -1;
    bool use_gravity = true, continuous = false;
    std::array<bool, 6> freeze{};
    bool auto_com = true;
    Vec3 com{0};
    bool settings_dirty = true;

    // After `colliders` or `compound` change.
    void refresh_sole();
};

inline void BodyState::refresh_sole() {
    sole = !compound && colliders.size() == 1 ? colliders.front() : nullptr;
    sole_serial = sole ? sole->serial : 0;
}

struct JointState {
    JointState() = default;
    JointState(const JointState&) = delete;
    JointState& operator=(const JointState&) = delete;
    ~JointState() { constraint.reset(); }  // before its storage below goes

    // The Bullet constraint lives inside its state (constraint_storage), as a
    // body does in its BodyState: the solver walks every joint every step.
    struct InPlace {
        void operator()(btTypedConstraint* c) const { c->~btTypedConstraint(); }
    };

    ConfigurableJoint* joint = nullptr;
    std::uint64_t serial = 0;
    std::unique_ptr<btTypedConstraint, InPlace> constraint;  // in constraint_storage
    BodyState* a = nullptr;
    BodyState* b = nullptr;
    int version_a = -1, version_b = -1;
    bool dirty = true;
    bool have_rest = false;
    btTransform frame_a_object;  // joint frame in A's object space
    btTransform frame_b_object;  // and in B's object space (or world), fixed at first build
    // Anchor in each Bullet body's centre-of-mass frame (B's in the world when
    // joined to the world), for projection.
    btVector3 pivot_a{0, 0, 0}, pivot_b{0, 0, 0};
    alignas(16) unsigned char constraint_storage[sizeof(btConeTwistConstraint)];
};

// Where a world's body and joint states live: in chunks, side by side in the
// order they were made, a freed one taken again by the next that joins. Only
// the memory: the order of bodies and joints is the world's lists, by serial.
template <class State>
class StatePool {
public:
    struct Release {
        StatePool* pool = nullptr;
        void operator()(State* s) const { pool->release(s); }
    };
    using Ptr = std::unique_ptr<State, Release>;

    StatePool() = default;
    StatePool(const StatePool&) = delete;
    StatePool& operator=(const StatePool&) = delete;

    Ptr make() {
        if (free_.empty()) {
            chunks_.push_back(std::make_unique<Slot[]>(kChunk));
            for (std::size_t i = kChunk; i-- > 0;) free_.push_back(&chunks_.back()[i]);
        }
        Slot* s = free_.back();
        free_.pop_back();
        return Ptr(new (s->bytes) State(), Release{this});
    }

private:
    static constexpr std::size_t kChunk = 32;
    struct alignas(State) Slot {
        unsigned char bytes[sizeof(State)];
    };
    void release(State* s) {
        s->~State();
        free_.push_back(reinterpret_cast<Slot*>(s));
    }
    std::vector<std::unique_ptr<Slot[]>> chunks_;
    std::vector<Slot*> free_;
};
using BodyPool = StatePool<BodyState>;
using JointPool = StatePool<JointState>;

// The contact of one pair of colliders in one step, as gathered.
struct PairContact {
    std::uint64_t first = 0, second = 0;  // collider serials, first < second
    ColliderState* a = nullptr;           // collider with serial `first`
    ColliderState* b = nullptr;
    const btPersistentManifold* manifold = nullptr;
    bool a_is_body0 = true;               // a sits on the manifold's body 0
};

}  // namespace eng::physics_detail
