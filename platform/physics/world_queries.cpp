// Queries against the world as of the last step, and moves applied since:
// rays and overlapping spheres, hits in creation order.
#include <algorithm>

#include "platform/physics/physics_world.h"
#include "platform/physics/world_impl.h"

namespace eng {

using physics_detail::to_bt;
using physics_detail::to_vec;

namespace {

// A null collider is refused here, so callers can pass on whatever a lookup returned. The layer is
// cut to 0..31 to keep the shift defined: layer 3 with mask 8 gives 1 and passes, layer 35 tests
// the same bit.
bool query_accepts(const physics_detail::ColliderState* c, std::uint32_t mask, bool triggers) {
    return c && (mask >> (unsigned(c->layer) & 31) & 1u) && (triggers || !c->collider->is_trigger);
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

}  // namespace physics_detail

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float max_distance, RaycastHit* hit, std::uint32_t mask,
                           bool triggers) {
    // Unit length matters further down: it makes the hit fraction times max_distance a true
    // distance along the ray.
    Vec3 dir = normalized(direction);
    if (dir == Vec3(0) || max_distance <= 0) return false;
    impl_->sync(mask);
    struct Callback : btCollisionWorld::RayResultCallback {
        physics_detail::WorldImpl* w;
        std::uint32_t mask;
        bool triggers;
        physics_detail::ColliderState* best = nullptr;
        btVector3 normal;
        // Objects the ray cannot report are turned away before their shape is cast against.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return w->query_may_meet(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
            // Bullet gives the child of a compound shape, or the triangle of a mesh, in the local
            // shape info; without that info, resolve gets -1.
            int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            auto* c = w->resolve(r.m_collisionObject, index);
            // A refused hit leaves the fraction as it was, so the ray keeps its length and can
            // still find a collider behind this one.
            if (!query_accepts(c, mask, triggers)) return m_closestHitFraction;
            // Shortening the ray makes the nearest hit win: after a hit at 0.3, one at 0.6 is out
            // of reach.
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
        // For example, a fraction of 0.25 with max_distance 40 gives a distance of 10.
        hit->distance = float(cb.m_closestHitFraction) * max_distance;
        hit->point = origin + dir * hit->distance;
        hit->normal = normalized(to_vec(cb.normal));
    }
    return true;
}

std::vector<Collider*> PhysicsWorld::overlap_sphere(Vec3 center, float radius, std::uint32_t mask, bool triggers) {
    impl_->sync(mask);
    // A zero or negative radius becomes a tiny sphere of 1e-4.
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
            return o != probe && w->query_may_meet(o, mask, triggers);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                                 const btCollisionObjectWrapper* w1, int, int i1) override {
            // Bullet can also report points where the shapes are near but still apart, with a
            // positive distance; touching at exactly 0 counts as overlap.
            if (cp.getDistance() > 0) return 0;
            // The probe may come as either object of the pair, and the child index must be taken
            // from the side that is not the probe.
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
    // One collider can be found through several contact points. Sorting puts its repeats side by
    // side, which std::unique needs: serials 7, 2, 7 become 2, 7, 7 and then 2, 7.
    std::sort(cb.found.begin(), cb.found.end(), [](auto* x, auto* y) { return x->serial < y->serial; });
    cb.found.erase(std::unique(cb.found.begin(), cb.found.end()), cb.found.end());
    std::vector<Collider*> out;
    for (auto* c : cb.found) out.push_back(c->collider);
    return out;
}


}  // namespace eng
