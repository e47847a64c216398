// Queries against the world as of the last step, and moves by hand since:
// rays and overlapping spheres, hits in creation order. A query changes
// nothing Bullet holds (see WorldImpl::pose_ahead).
#include <algorithm>

#include "platform/physics/physics_world.h"
#include "platform/physics/world_impl.h"

namespace eng {

using physics_detail::to_bt;
using physics_detail::to_vec;

namespace {

// The collider's layer as it is now (the world takes a change of layer at the step).
bool query_accepts(const physics_detail::ColliderState* c, std::uint32_t mask, bool triggers) {
    return c && (mask >> (unsigned(c->collider->object().layer()) & 31) & 1u) && (triggers || !c->collider->is_trigger);
}

// Colliders that joined since the world last looked are not in Bullet yet:
// each is tested on a shape of its own where it stands (a stand-in that
// reads as the collider), and joins at the step as it would have anyway.
template <class F>
void for_each_joining(physics_detail::WorldImpl& w, std::uint32_t mask, bool triggers, F f) {
    if (!w.structure_dirty) return;
    for (auto& c : w.colliders) {
        if (!c->needs_attach || !query_accepts(c.get(), mask, triggers)) continue;
        std::unique_ptr<btCollisionShape> shape = physics_detail::shape_for(*c->collider);
        btCollisionObject stand_in;
        stand_in.setCollisionShape(shape.get());
        stand_in.setWorldTransform(w.object_pose(c->collider->object()) *
                                   btTransform(btQuaternion::getIdentity(), to_bt(c->collider->center)));
        stand_in.setUserIndex(int(physics_detail::Kind::OwnCollider));
        stand_in.setUserPointer(c.get());
        f(stand_in);
    }
}

}  // namespace

namespace physics_detail {

// A coarse filter on whole objects. A body passes as soon as one of its colliders would be
// accepted, so the collider actually hit must still go through query_accepts. Objects of other
// kinds are refused.
bool WorldImpl::query_may_meet(const btCollisionObject* o, std::uint32_t layers, bool triggers) const {
    if (o->getUserIndex() == int(Kind::OwnCollider))
        return query_accepts(static_cast<const ColliderState*>(o->getUserPointer()), layers, triggers);
    if (o->getUserIndex() != int(Kind::Body)) return false;
    const auto* b = static_cast<const BodyState*>(o->getUserPointer());
    return std::any_of(b->colliders.begin(), b->colliders.end(),
                       [&](const ColliderState* c) { return query_accepts(c, layers, triggers); });
}

bool WorldImpl::pose_ahead(const btCollisionObject* o, btTransform& pose) const {
    if (o->getUserIndex() == int(Kind::OwnCollider)) {
        const auto* c = static_cast<const ColliderState*>(o->getUserPointer());
        if (c->collider->object().transform().world_stamp() == c->stamp) return false;
        pose = object_pose(c->collider->object()) * c->local;  // as update_own_pose will
        return true;
    }
    if (o->getUserIndex() != int(Kind::Body)) return false;
    const auto* b = static_cast<const BodyState*>(o->getUserPointer());
    // A body with a move pending goes there at the step: until then it is where Bullet has it.
    if (b->has_move_position || b->has_move_rotation || !moved_by_hand(*b)) return false;
    pose = object_pose(b->rb->object()) * b->com_local;  // as teleport will
    return true;
}

std::vector<btCollisionObject*> WorldImpl::lagging(std::uint32_t layers, bool triggers) const {
    std::vector<btCollisionObject*> out;
    if (Transform::latest_stamp() == poses_seen) return out;  // nothing moved since the step looked
    btTransform pose;
    for (auto& b : bodies)
        if (b->body->getBroadphaseHandle() && query_may_meet(b->body.get(), layers, triggers) &&
            pose_ahead(b->body.get(), pose))
            out.push_back(b->body.get());
    for (ColliderState* c : own_objects)
        if (c->object->getBroadphaseHandle() && query_may_meet(c->object.get(), layers, triggers) &&
            pose_ahead(c->object.get(), pose))
            out.push_back(c->object.get());
    return out;
}

btVector3 WorldImpl::center_ahead(const BodyState& b) const {
    btTransform pose;
    if (pose_ahead(b.body.get(), pose)) return pose.getOrigin();
    return b.body->getCenterOfMassPosition();
}

}  // namespace physics_detail

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float max_distance, RaycastHit* hit, std::uint32_t mask,
                           bool triggers) {
    Vec3 dir = normalized(direction);
    if (dir == Vec3(0) || max_distance <= 0) return false;
    struct Callback : btCollisionWorld::RayResultCallback {
        physics_detail::WorldImpl* w;
        std::uint32_t mask;
        bool triggers;
        physics_detail::ColliderState* best = nullptr;
        btVector3 normal;
        const btTransform* pose = nullptr;  // of the object tested at its pose ahead
        btTransform best_pose;
        // Objects the ray cannot report are turned away before their shape is
        // cast against, and so are those that lag behind their transforms
        // (cast against apart, where they are going).
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            btTransform ahead;
            return w->query_may_meet(o, mask, triggers) && !w->pose_ahead(o, ahead);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
            int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            auto* c = w->resolve(r.m_collisionObject, index);
            if (!query_accepts(c, mask, triggers)) return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            best = c;
            const btTransform& at = pose ? *pose : r.m_collisionObject->getWorldTransform();
            normal = normal_in_world ? r.m_hitNormalLocal : at.getBasis() * r.m_hitNormalLocal;
            return r.m_hitFraction;
        }
    } cb;
    cb.w = impl_.get();
    cb.mask = mask;
    cb.triggers = triggers;
    btVector3 from = to_bt(origin), to = to_bt(origin + dir * max_distance);
    impl_->world.rayTest(from, to, cb);
    const btTransform ray_from(btQuaternion::getIdentity(), from), ray_to(btQuaternion::getIdentity(), to);
    for (btCollisionObject* o : impl_->lagging(mask, triggers)) {
        btTransform ahead;
        impl_->pose_ahead(o, ahead);
        cb.pose = &ahead;
        btCollisionWorld::rayTestSingle(ray_from, ray_to, o, o->getCollisionShape(), ahead, cb);
        cb.pose = nullptr;
    }
    for_each_joining(*impl_, mask, triggers, [&](btCollisionObject& o) {
        cb.pose = &o.getWorldTransform();
        btCollisionWorld::rayTestSingle(ray_from, ray_to, &o, o.getCollisionShape(), o.getWorldTransform(), cb);
        cb.pose = nullptr;
    });
    if (!cb.best) return false;
    if (hit) {
        hit->collider = cb.best->collider;
        hit->rigidbody = cb.best->body ? cb.best->body->rb : cb.best->collider->attached_rigidbody();
        hit->distance = float(cb.m_closestHitFraction) * max_distance;
        hit->point = origin + dir * hit->distance;
        hit->normal = normalized(to_vec(cb.normal));
    }
    return true;
}

std::vector<Collider*> PhysicsWorld::overlap_sphere(Vec3 center, float radius, std::uint32_t mask, bool triggers) {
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
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            btTransform ahead;
            return o != probe && w->query_may_meet(o, mask, triggers) && !w->pose_ahead(o, ahead);
        }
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
    // One that lags behind its transform: a stand-in of it where it is going,
    // which reads as it does (resolve goes by the user fields), Bullet's own untouched.
    for (btCollisionObject* o : impl_->lagging(mask, triggers)) {
        btCollisionObject ahead;
        btTransform pose;
        impl_->pose_ahead(o, pose);
        ahead.setCollisionShape(o->getCollisionShape());
        ahead.setWorldTransform(pose);
        ahead.setUserIndex(o->getUserIndex());
        ahead.setUserPointer(o->getUserPointer());
        impl_->world.contactPairTest(&probe, &ahead, cb);
    }
    for_each_joining(*impl_, mask, triggers, [&](btCollisionObject& o) { impl_->world.contactPairTest(&probe, &o, cb); });
    std::sort(cb.found.begin(), cb.found.end(), [](auto* x, auto* y) { return x->serial < y->serial; });
    cb.found.erase(std::unique(cb.found.begin(), cb.found.end()), cb.found.end());
    std::vector<Collider*> out;
    for (auto* c : cb.found) out.push_back(c->collider);
    return out;
}


}  // namespace eng
