// Contacts and notices: the pairs touching after a step, the pairs that
// started touching in it, and their delivery after the step, in serial order.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/physics/pose.h"
#include "platform/physics/world_impl.h"

namespace eng::physics_detail {

ColliderState* WorldImpl::resolve(const btCollisionObject* o, int index) const {
    if (o->getUserIndex() == int(Kind::OwnCollider)) return static_cast<ColliderState*>(o->getUserPointer());
    if (o->getUserIndex() != int(Kind::Body)) return nullptr;
    auto* b = static_cast<BodyState*>(o->getUserPointer());
    if (b->sole) return b->sole;
    if (b->compound) return index >= 0 && std::size_t(index) < b->colliders.size() ? b->colliders[index] : nullptr;
    return nullptr;
}

// One side of a contact: its collider and what the gathering asks of it,
// read from the body itself for a body of one collider (a fighter's part).
// The manifold's first point says which child of a compound touched: read
// only for such a body, as the point lies apart from the rest.
WorldImpl::Side WorldImpl::side_of(const btPersistentManifold& m, bool body0) const {
    const btCollisionObject* o = body0 ? m.getBody0() : m.getBody1();
    if (o->getUserIndex() == int(Kind::Body))
        if (const auto* b = static_cast<const BodyState*>(o->getUserPointer()); b->sole)
            return {b->sole, b->sole_serial, false};
    const btManifoldPoint& first = m.getContactPoint(0);
    ColliderState* c = resolve(o, body0 ? first.m_index0 : first.m_index1);
    if (!c) return {};
    return {c, c->serial, c->child_index >= 0};
}

namespace {
constexpr int kManifoldsAhead = 6;

// Bullet's manifold as its header lays it out (btTypedObject's type, the point
// cache, then the rest, private): the prefetch below asks for the bodies and
// the point count by their distance from the manifold's end, measured here.
struct ManifoldTail {
    const btCollisionObject* body0;
    const btCollisionObject* body1;
    int cached_points;
    btScalar breaking_threshold, processing_threshold;
    int companion_a, companion_b, index1a;
};
struct ManifoldLayout {
    int object_type;
    btManifoldPoint points[MANIFOLD_CACHE_SIZE];
    ManifoldTail tail;
};
static_assert(sizeof(ManifoldLayout) == sizeof(btPersistentManifold) &&
                  alignof(ManifoldLayout) == alignof(btPersistentManifold),
              "btPersistentManifold is not laid out as ManifoldLayout says: mend it or drop the prefetch");
constexpr std::size_t kBodiesFromEnd = sizeof(ManifoldLayout) - offsetof(ManifoldLayout, tail);
constexpr std::size_t kCountFromEnd = kBodiesFromEnd - offsetof(ManifoldTail, cached_points);
}  // namespace

void WorldImpl::gather_contacts() {
    std::vector<PairContact>& now = gathered;
    now.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        // Most manifolds of a pile of limp fighters hold no point, but each
        // must be asked, and each is large (its point cache first): ask for
        // the tail of one a few ahead, where its bodies and its count lie.
        if (i + kManifoldsAhead < n) {
            const char* end = reinterpret_cast<const char*>(dispatcher.getManifoldByIndexInternal(i + kManifoldsAhead)) +
                              sizeof(btPersistentManifold);
            __builtin_prefetch(end - kBodiesFromEnd);
            __builtin_prefetch(end - kCountFromEnd);
        }
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        // Bullet keeps points only within a hair of touching, and already
        // solves them this step: so a pair with points is a pair that touches,
        // and its velocities before this step are those of the impact.
        Side s0 = side_of(*m, true), s1 = side_of(*m, false);
        if (!s0.collider || !s1.collider || s0.collider == s1.collider) continue;
        // The broadphase already turned away ignored pairs of whole bodies;
        // a compound's parts share one Bullet object, so ask for them here.
        if ((s0.compound_child || s1.compound_child) && !colliders_pair_allowed(*s0.collider, *s1.collider)) continue;
        PairContact pc;
        pc.manifold = m;
        pc.a_is_body0 = s0.serial < s1.serial;
        const Side& a = pc.a_is_body0 ? s0 : s1;
        const Side& b = pc.a_is_body0 ? s1 : s0;
        pc.a = a.collider, pc.b = b.collider;
        pc.first = a.serial, pc.second = b.serial;
        now.push_back(pc);
    }
    auto key_less = [](const PairContact& x, const PairContact& y) {
        return std::pair{x.first, x.second} < std::pair{y.first, y.second};
    };
    std::sort(now.begin(), now.end(), key_less);
    now.erase(std::unique(now.begin(), now.end(),
                          [](const PairContact& x, const PairContact& y) { return x.first == y.first && x.second == y.second; }),
              now.end());

    // Both lists are sorted: walk them side by side for the pairs that are new.
    auto was = touching.begin();
    for (const PairContact& pc : now) {
        while (was != touching.end() && key_less(*was, pc)) ++was;
        if (was != touching.end() && !key_less(pc, *was)) continue;  // touching already
        if (notice_count == notices.size()) notices.emplace_back();
        Notice& nt = notices[notice_count++];
        nt.contacts_a.clear();
        nt.contacts_b.clear();
        nt.relative_velocity_a = Vec3(0);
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
                if (b->kinematic) return to_vec(b->body->getVelocityInLocalPoint(rel));
                return to_vec(b->pre_velocity + b->pre_angular.cross(rel));
            };
            Vec3 p0 = nt.contacts_a.front().point;
            nt.relative_velocity_a = point_velocity(pc.a->body, p0) - point_velocity(pc.b->body, p0);
        }
    }
    std::swap(touching, now);
    for (PairContact& pc : touching) pc.manifold = nullptr, pc.a = pc.b = nullptr;
}

namespace {

// `targets` is room for the object's components, held by handle while they
// are called (a handler may add or destroy components).
void deliver_to(Object& o, const std::function<void(Component&)>& call, std::vector<Ref<Component>>& targets) {
    targets.clear();
    for (auto& c : o.components()) targets.emplace_back(c.get());
    for (auto& r : targets)
        if (Component* c = r.get(); c && c->is_active_and_enabled()) call(*c);
}

// The receiving collider's object, then its body's object when that is another.
void deliver_side(Collider& self, const std::function<void(Component&)>& call, std::vector<Ref<Component>>& targets) {
    Object& own = self.object();
    Rigidbody* rb = self.attached_rigidbody();
    deliver_to(own, call, targets);
    if (rb && &rb->object() != &own && !rb->object().destroy_pending()) deliver_to(rb->object(), call, targets);
}

bool live(Collider* c) { return c && c->is_active_and_enabled(); }

}  // namespace

void WorldImpl::deliver() {
    // Out of their members while the handlers run, and back after: nothing
    // a handler does may reach the list being delivered.
    std::vector<Notice> list = std::move(notices);
    const std::size_t count = std::exchange(notice_count, 0);
    std::vector<Ref<Component>> targets = std::move(receivers);
    Collision col;
    col.contacts = std::move(delivered_contacts);
    for (std::size_t i = 0; i < count; ++i) {
        const Notice& nt = list[i];
        Collider* a = nt.a.get();
        Collider* b = nt.b.get();
        if (!live(a) || !live(b)) continue;
        if (nt.trigger) {
            deliver_side(*a, [&](Component& c) { Hooks::trigger_enter(c, *b); }, targets);
            if (!live(a) || !live(b)) continue;
            deliver_side(*b, [&](Component& c) { Hooks::trigger_enter(c, *a); }, targets);
            continue;
        }
        col.collider = b;
        col.rigidbody = b->attached_rigidbody();
        col.object = &b->object();
        col.this_collider = a;
        col.contacts = nt.contacts_a;
        col.relative_velocity = nt.relative_velocity_a;
        deliver_side(*a, [&](Component& c) { Hooks::collision_enter(c, col); }, targets);
        if (!live(a) || !live(b)) continue;
        col.collider = a;
        col.rigidbody = a->attached_rigidbody();
        col.object = &a->object();
        col.this_collider = b;
        col.contacts = nt.contacts_b;
        col.relative_velocity = -nt.relative_velocity_a;
        deliver_side(*b, [&](Component& c) { Hooks::collision_enter(c, col); }, targets);
    }
    if (notices.empty()) notices = std::move(list);  // else kept what came in meanwhile
    receivers = std::move(targets);
    delivered_contacts = std::move(col.contacts);
}


}  // namespace eng::physics_detail
