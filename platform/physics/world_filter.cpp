// Which pairs of Bullet objects Bullet may even look at: layers, ignored pairs,
// static against static, kinematic against static.
#include <algorithm>

#include "platform/physics/world_impl.h"

namespace eng::physics_detail {

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    return world->pair_allowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                               static_cast<const btCollisionObject*>(p1->m_clientObject));
}

bool WorldImpl::colliders_pair_allowed(const ColliderState& a, const ColliderState& b) const {
    if (a.group != 0 && a.group == b.group) return false;
    if (!(layer_masks[unsigned(a.layer) & 31] & (1u << (unsigned(b.layer) & 31)))) return false;
    for (std::uint64_t s : a.ignores)
        if (s == b.serial) return false;
    return true;
}

bool WorldImpl::ignoring(std::uint64_t a, std::uint64_t b) const {
    auto it = ignored.find(a);
    return it != ignored.end() && std::find(it->second.begin(), it->second.end(), b) != it->second.end();
}

void WorldImpl::tag_group(BodyState& b) {
    std::uint32_t shared = b.colliders.empty() ? 0 : b.colliders.front()->group;
    for (const ColliderState* c : b.colliders)
        if (c->group != shared) shared = 0;
    b.body->setUserIndex2(int(shared));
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
    if (o0->getUserIndex() == int(Kind::Body) && o1->getUserIndex() == int(Kind::Body)) {
        // Two bodies all of whose colliders share one group (a standing
        // fighter's parts, met by the broadphase on every step): nothing to look up.
        if (o0->getUserIndex2() != 0 && o0->getUserIndex2() == o1->getUserIndex2()) return false;
        // Two bodies of one collider each (a limp fighter's parts, among
        // others): the pair is that of their colliders (neither is static).
        const auto* b0 = static_cast<const BodyState*>(o0->getUserPointer());
        const auto* b1 = static_cast<const BodyState*>(o1->getUserPointer());
        if (b0->sole && b1->sole && b0 != b1) return colliders_pair_allowed(*b0->sole, *b1->sole);
    }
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


}  // namespace eng::physics_detail
