// The physics world: setting up Bullet, bringing it in line with the
// components before each step, the step itself, and the system's face.
#include "platform/physics/physics_world.h"

#include <LinearMath/btTransformUtil.h>

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/physics/pose.h"
#include "platform/physics/world_impl.h"

namespace eng {
namespace physics_detail {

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


// ---- bringing Bullet in line -------------------------------------------------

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


void WorldImpl::apply_dirty_settings() {
    if (settings_dirty.empty()) return;
    // In creation order: re-adding a body to Bullet gives it a new broadphase id.
    std::sort(settings_dirty.begin(), settings_dirty.end(),
              [](const BodyState* x, const BodyState* y) { return x->serial < y->serial; });
    std::vector<BodyState*> list = std::move(settings_dirty);
    settings_dirty.clear();
    for (BodyState* b : list)
        if (b->settings_dirty) apply_settings(*b, false);
}

void WorldImpl::sync_layers() {
    // No object anywhere changed its layer since the last look: nothing to refilter.
    // (A collider that joins reads its layer as it attaches.)
    const std::uint64_t changes = Object::layer_changes();
    if (changes == layers_seen) return;
    layers_seen = changes;
    for (auto& c : colliders) {
        int layer = c->collider->object().layer();
        if (layer != c->layer) {
            c->layer = layer;
            refilter.push_back(c->object ? c->object.get() : c->body ? c->body->body.get() : nullptr);
        }
    }
}

void WorldImpl::sync_poses(std::uint32_t layers) {
    // Nothing anywhere moved since the last look: nothing to teleport.
    const std::uint64_t latest = Transform::latest_stamp();
    if (latest == poses_seen) return;
    // Nor since a query looked for no more layers than these (the next ray of a frame).
    if (latest == layers_poses_seen && (layers & ~layers_seen_for) == 0) return;
    for (ColliderState* c : own_objects) update_own_pose(*c, false);
    // A body with a move pending goes there, whatever its transform says; a
    // kinematic one has the pose it was sent to written back after the step,
    // which takes its stamp then.
    bool all_seen = true;  // no body was left for a later sync
    for (auto& b : bodies)
        if (!b->has_move_position && !b->has_move_rotation) {
            // (Asked first: it is the cheaper question of the two.)
            if (layers != kAllLayers && !query_may_meet(b->body.get(), layers, false)) {
                all_seen = false;
                continue;
            }
            if (moved_by_hand(*b)) teleport(*b);
        } else if (!b->kinematic) {
            b->stamp = b->transform->world_stamp();
        }
    if (all_seen) poses_seen = Transform::latest_stamp();
    layers_poses_seen = Transform::latest_stamp();
    layers_seen_for = layers;
}

// Its pairs are asked for again at the next step (in serial order, see sync).
void WorldImpl::refilter_collider(const ColliderState& c) {
    if (c.object) refilter.push_back(c.object.get());
    else if (c.body) refilter.push_back(c.body->body.get());
}

void WorldImpl::sync(std::uint32_t layers) {
    sync_structure();
    apply_dirty_settings();
    sync_structure();  // a centre of mass change asks for a new shape
    sync_layers();
    sync_poses(layers);
    if (refilter_all) {
        refilter_all = false;
        refilter.clear();
        for (auto& b : bodies) refilter.push_back(b->body.get());
        for (ColliderState* c : own_objects) refilter.push_back(c->object.get());
    }
    if (refilter.empty()) return;
    // Refreshing a proxy gives it a new broadphase id, and ids order Bullet's
    // pairs and so its solver: refresh in creation order, never by address.
    std::erase(refilter, nullptr);
    std::sort(refilter.begin(), refilter.end(), [](const btCollisionObject* x, const btCollisionObject* y) {
        return serial_of(x) < serial_of(y);
    });
    refilter.erase(std::unique(refilter.begin(), refilter.end()), refilter.end());
    for (btCollisionObject* o : refilter)
        if (o->getBroadphaseHandle()) world.refreshBroadphaseProxy(o);
    refilter.clear();
}

namespace {
// The write-back walks the bodies in creation order, but their transforms lie
// wherever their objects were made: ask for a transform a few bodies ahead,
// so its cache lines are on the way while this one is written.
constexpr std::size_t kWriteAhead = 4;
// Two lines of the transform, then the object's parent link, which Object
// keeps straight after its transform (a static_assert in object.cpp holds it
// there).
static_assert(sizeof(Transform) > 64, "the second prefetch would leave the transform: drop it");
void prefetch_for_write(const Transform& t) {
    const char* at = reinterpret_cast<const char*>(&t);
    __builtin_prefetch(at, 1);
    __builtin_prefetch(at + 64, 1);
    __builtin_prefetch(at + sizeof(Transform) + sizeof(void*) - 1);  // and its object's parent link after it
}
}  // namespace

void WorldImpl::step(float dt) {
    sync();
    for (auto& b : bodies) {
        btRigidBody& body = *b->body;
        b->moved_this_step = false;
        if (b->has_move_position || b->has_move_rotation) {
            WorldPose now;
            if (!b->has_move_position || !b->has_move_rotation) now = world_pose(*b->transform);
            Vec3 p = b->has_move_position ? b->move_position : now.position;
            Quat q = b->has_move_rotation ? b->move_rotation : now.rotation;  // of unit length either way
            btTransform target = unit_pose_to_bt(p, q);
            // A centre of mass only shifted from the object's frame (one
            // collider, as a ragdoll part has) shifts the target alone: the
            // same sums as the whole product, without turning the basis by one.
            if (b->com_turned) target = target * b->com_local;
            else target.setOrigin(target(b->com_local.getOrigin()));
            if (b->kinematic) {
                // Bullet derives the step's velocity from the old and new pose
                // (and that is the velocity the step's notices report).
                body.setWorldTransform(target);
                b->moved_this_step = true;
                b->moved_position = p;
                b->moved_rotation = q;
            } else {
                body.setWorldTransform(target);
                body.setInterpolationWorldTransform(target);
                body.activate(true);
            }
            b->has_move_position = b->has_move_rotation = false;
        }
        if (!b->kinematic) {
            b->pre_velocity = body.getLinearVelocity();
            b->pre_angular = body.getAngularVelocity();
        }
    }
    if (bodies.empty()) {
        // Nothing moves: static colliders never meet each other. No Bullet step.
        touching.clear();
        return;
    }
    world.stepSimulation(dt, 0, dt);
    project_joints();
    // Poses back to the objects, in creation order.
    PoseWriter writer;
    const std::size_t count = bodies.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kWriteAhead < count) prefetch_for_write(*bodies[i + kWriteAhead]->transform);
        BodyState* b = bodies[i].get();
        btRigidBody& body = *b->body;
        Transform& t = *b->transform;
        if (b->kinematic) {
            if (!b->moved_this_step) continue;
            writer.set(t, b->moved_position, b->moved_rotation);  // where it was sent
        } else {
            if (!body.isActive()) continue;
            // A centre of mass only shifted (one collider, as a ragdoll part
            // has) shifts the pose back alone: the whole product's sums for
            // the origin, without turning the basis by one.
            const btTransform& world = body.getWorldTransform();
            btTransform pose = b->com_turned ? world * b->com_local.inverse()
                                             : btTransform(world.getBasis(), world(-b->com_local.getOrigin()));
            writer.set(t, to_vec(pose.getOrigin()), to_quat(pose.getRotation()));
        }
        b->stamp = t.local_stamp();  // just written: the newest stamp there is, so also its world stamp
    }
    gather_contacts();
}


}  // namespace physics_detail

// ---- the system ------------------------------------------------------------

using physics_detail::to_bt;
using physics_detail::to_vec;

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<physics_detail::WorldImpl>()) {
    physics_detail::link_float_functions();
}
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
    for (auto [self, other] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
        std::vector<std::uint64_t>& list = w.ignored[self->serial_];
        auto at = std::find(list.begin(), list.end(), other->serial_);
        if (ignore && at == list.end()) list.push_back(other->serial_);
        if (!ignore && at != list.end()) list.erase(at);
        if (auto* s = self->state_) s->ignores = list;
        if (list.empty()) w.ignored.erase(self->serial_);  // fighters come and go all session
    }
    for (Collider* c : {&a, &b})
        if (auto* s = c->state_) w.refilter_collider(*s);
}

bool PhysicsWorld::is_ignoring(const Collider& a, const Collider& b) const {
    if (a.collision_group_ != 0 && a.collision_group_ == b.collision_group_) return true;
    return impl_->ignoring(a.serial_, b.serial_);
}

std::uint32_t PhysicsWorld::new_collision_group() { return impl_->next_group++; }

void PhysicsWorld::set_collision_group(Collider& c, std::uint32_t group) {
    if (c.collision_group_ == group) return;
    c.collision_group_ = group;
    if (auto* s = c.state_) {
        s->group = group;
        if (s->in_body_shape && s->body) impl_->tag_group(*s->body);
        impl_->refilter_collider(*s);
    }
}

std::uint32_t PhysicsWorld::collision_group(const Collider& c) const { return c.collision_group_; }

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
