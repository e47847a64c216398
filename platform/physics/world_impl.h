#pragma once
// Private to the physics room: the world's inner state and the operations the
// components call. Bullet comes in through bullet_world.h.
#include <unordered_map>
#include <vector>
#include <utility>

#include "platform/physics/bullet_world.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace eng::physics_detail {

// bullet_float_functions.cpp: Bullet's float functions, ours; named by the
// world's constructor so the linker keeps them.
void link_float_functions();

struct WorldImpl;

// The Bullet shape of a collider, as it joins the world (or as a query tests one still to join).
std::unique_ptr<btCollisionShape> shape_for(const Collider& c);

// Creation serial of a Bullet object of ours (a body, or a collider's own object).
inline std::uint64_t serial_of(const btCollisionObject* o) {
    if (o->getUserIndex() == int(Kind::Body)) return static_cast<const BodyState*>(o->getUserPointer())->serial;
    return static_cast<const ColliderState*>(o->getUserPointer())->serial;
}

// Two surfaces: mean friction, the larger bounciness (Bullet's contact callback).
bool combine_materials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                       const btCollisionObjectWrapper* w1, int, int);

// Decides which pairs of Bullet objects Bullet may even look at: layers,
// ignored pairs, static against static, kinematic against static.
struct PairFilter : btOverlapFilterCallback {
    WorldImpl* world = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// Bullet's world with two of its passes done the way our bodies allow: a
// kinematic part's velocity for the step from the turn we sent it (the same
// sums on quaternions we hold, where Bullet inverts and multiplies matrices
// and reads a quaternion back out of them, for every standing part a step),
// and no motion states to bring up to date (we never give a body one).
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(WorldImpl& owner, btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s,
                  btCollisionConfiguration* c)
        : btDiscreteDynamicsWorld(d, b, s, c), owner_(owner) {}
    void synchronizeMotionStates() override {}

protected:
    void saveKinematicState(btScalar dt) override;

private:
    WorldImpl& owner_;
};

struct Notice {
    Ref<Collider> a, b;  // a has the lower serial
    bool trigger = false;
    std::vector<ContactPoint> contacts_a;  // as seen from a (points on b's surface)
    std::vector<ContactPoint> contacts_b;
    Vec3 relative_velocity_a{0};  // a minus b at the first point
};

struct WorldImpl {
    WorldImpl();
    ~WorldImpl();

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world{*this, &dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    Vec3 gravity{0, -9.81f, 0};

    BodyPool body_pool;    // before `bodies` and `joints`: their memory
    JointPool joint_pool;
    // Creation order (serial order) throughout.
    std::vector<BodyPool::Ptr> bodies;
    std::vector<std::unique_ptr<ColliderState>> colliders;
    // Those of `colliders` with a Bullet object of their own (static ones and
    // triggers), by serial: every step looks at their poses, and a fighter's
    // many parts have none.
    std::vector<ColliderState*> own_objects;
    std::vector<JointPool::Ptr> joints;
    // Built joints in projection order: chain depth from the root, then serial.
    // Only those whose body is dynamic: a kinematic body goes where it is sent,
    // so there is nothing to put back (a standing fighter's joints cost nothing).
    std::vector<JointState*> projection_order;
    bool projection_order_dirty = true;  // joints built or gone, or a body turned kinematic or dynamic
    // Room for working the order out (a knock-out turns a fighter's parts
    // dynamic): the first joint hanging each body, by the body's serial, and
    // the joints with their depths.
    std::vector<std::pair<std::uint64_t, const JointState*>> projection_holders;
    std::vector<std::pair<int, JointState*>> projection_depths;
    std::uint64_t next_serial = 1;

    std::array<std::uint32_t, 32> layer_masks;
    // By collider serial, the serials it ignores (both ways round). Looked up
    // by key only, never walked, so its order cannot reach the game. Each
    // collider in the world carries a copy of its own list (ColliderState),
    // since Bullet asks about every overlapping pair on every step.
    std::unordered_map<std::uint64_t, std::vector<std::uint64_t>> ignored;
    bool ignoring(std::uint64_t a, std::uint64_t b) const;
    std::uint32_t next_group = 1;

    bool structure_dirty = false;  // something joined or left
    bool recheck_attachments = false;  // a body joined or left: colliders may change owner
    bool refilter_all = false;
    std::vector<btCollisionObject*> refilter;
    std::vector<BodyState*> settings_dirty;  // bodies whose setters ran since they were applied
    std::uint64_t poses_seen = 0;            // newest transform stamp when poses were last compared
    std::uint64_t layers_poses_seen = 0;     // the same for the bodies on layers_seen_for only
    std::uint32_t layers_seen_for = 0;
    std::uint64_t layers_seen = 0;           // Object::layer_changes() when layers were last compared

    std::vector<PairContact> touching;  // pairs touching after the last step, sorted
    std::vector<PairContact> gathered;  // the step's pairs as they are gathered (kept for its room)
    // Gathered in the last step: the first notice_count of notices. The rest
    // are last steps' notices kept for their room (with the delivery's
    // Collision and list of receivers), so a step allocates nothing for its
    // notices once these have grown.
    std::vector<Notice> notices;
    std::size_t notice_count = 0;
    std::vector<ContactPoint> delivered_contacts;
    std::vector<Ref<Component>> receivers;

    // Components joining and leaving.
    // Bodies, colliders and joints join and leave between steps only: while the
    // world steps, Bullet holds pointers into them. A change asked for then is
    // refused (see Engine::refuse_in); notice handlers run after the step and
    // may change what they like.
    static void refuse_while_stepping(const char* what);
    void add_body(Rigidbody& rb);
    void remove_body(Rigidbody& rb);
    void add_collider(Collider& c);
    void remove_collider(Collider& c);
    void add_joint(ConfigurableJoint& j);
    void remove_joint(ConfigurableJoint& j);

    // Brings Bullet in line with the components (not the kinematic moves):
    // the step's, and a change (a force, a setting) that needs its body as the
    // world will step it. Queries only build what joined (sync_structure).
    void sync(std::uint32_t layers = kAllLayers);
    void sync_structure();
    void apply_dirty_settings();
    void sync_layers();
    void sync_poses(std::uint32_t layers);
    void refilter_collider(const ColliderState& c);
    // Only what a query about one body reads.
    void sync_body(BodyState& b);
    void step(float dt);
    void deliver();

    // Helpers.
    void attach_collider(ColliderState& c);
    void detach_collider(ColliderState& c);
    void rebuild_body_shape(BodyState& b);
    void apply_settings(BodyState& b, bool force);
    void add_to_world(BodyState& b);
    void detach_joints(BodyState& b);
    void build_joint(JointState& j);
    void order_projection();
    void project_joints();
    void update_own_pose(ColliderState& c, bool force);
    bool moved_by_hand(const BodyState& b) const;
    void teleport(BodyState& b);
    void gather_contacts();
    ColliderState* resolve(const btCollisionObject* o, int index) const;
    struct Side {
        ColliderState* collider = nullptr;
        std::uint64_t serial = 0;
        bool compound_child = false;
    };
    Side side_of(const btPersistentManifold& m, bool body0) const;
    bool colliders_pair_allowed(const ColliderState& a, const ColliderState& b) const;
    void tag_group(BodyState& b);
    bool pair_allowed(const btCollisionObject* o0, const btCollisionObject* o1) const;
    // Any of the object's colliders on one of `layers` (and a trigger only
    // when triggers count): what a query may meet, before its shape is tested.
    bool query_may_meet(const btCollisionObject* o, std::uint32_t layers, bool triggers) const;
    btTransform object_pose(const Object& o) const;
    // Queries read the world and never write it: what Bullet is handed between
    // steps, and in which order, decides how the next step goes, so a query
    // that brought anything up to date would change the match. An object
    // moved by hand since Bullet last had its pose is tested at the pose the
    // step will give it (`pose_ahead`: true and `pose` set), without handing
    // it over; `lagging` lists such objects on `layers`, in creation order.
    bool pose_ahead(const btCollisionObject* o, btTransform& pose) const;
    std::vector<btCollisionObject*> lagging(std::uint32_t layers, bool triggers) const;
    // The centre of mass a query reads: Bullet's, or the one the step will give.
    btVector3 center_ahead(const BodyState& b) const;
};

}  // namespace eng::physics_detail
