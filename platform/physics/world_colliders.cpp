// Colliders: their shapes and materials, joining and leaving the world, and
// where each sits (a part of its body's shape, or an object of its own: static
// colliders and triggers).
#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/physics/pose.h"
#include "platform/physics/world_impl.h"

namespace eng::physics_detail {

namespace {

// Bakes the object's world scale into the sizes, since a Bullet pose carries none; a change of
// scale therefore needs a new shape. The scale loses its sign, so a mirrored object still gets
// positive sizes. A kind without a case returns null, which attach_collider would dereference at
// once, so a new kind needs its case here.
std::unique_ptr<btCollisionShape> make_shape(const Collider& c) {
    Vec3 s = glm::abs(c.object().transform().lossy_scale());
    auto axis_index = [](Axis a) { return a == Axis::X ? 0 : a == Axis::Y ? 1 : 2; };
    std::unique_ptr<btCollisionShape> shape;
    switch (c.shape()) {
    case Collider::Shape::Box: {
        Vec3 half = glm::max(static_cast<const BoxCollider&>(c).size * s * 0.5f, Vec3(1e-3f));
        auto box = std::make_unique<btBoxShape>(to_bt(half));
        // A 0.04 m margin would swallow a thin box, so it is held to a quarter of the smallest
        // half extent: 0.02 m gives 0.005, and from 0.16 m up it is 0.04.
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
        // Height 2 with radius 0.5 leaves 1 straight; height 0.8 would leave -0.2, so it becomes 0
        // and the shape is a sphere.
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

// Two surfaces: mean friction, the larger bounciness. Each collider's material
// rides on its shape (user pointer), so parts of one compound body differ.
bool combine_materials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                       const btCollisionObjectWrapper* w1, int, int) {
    auto material = [](const btCollisionObjectWrapper* w, float& friction, float& bounce) {
        // The pointer must be a ColliderState or null, as the cast cannot tell. Reading the
        // collider here lets a changed material count for new contact points without rebuilding
        // the shape.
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
    // Friction 0.2 against 0.6 gives 0.4; bounciness 0 against 0.8 gives 0.8.
    cp.m_combinedFriction = (f0 + f1) * 0.5f;
    cp.m_combinedRestitution = std::max(b0, b1);
    return true;
}


std::unique_ptr<btCollisionShape> shape_for(const Collider& c) { return make_shape(c); }

void WorldImpl::add_collider(Collider& c) {
    refuse_while_stepping("Adding a collider");
    auto s = std::make_unique<ColliderState>();
    s->collider = &c;
    s->ref = Ref<Collider>(&c);
    // 0 means never added. The serial is kept through removal, so a collider that comes back takes
    // its old place in the order and is looked up in ignored under the same key.
    if (c.serial_ == 0) c.serial_ = next_serial++;
    s->serial = c.serial_;
    s->group = c.collision_group_;
    if (auto it = ignored.find(s->serial); it != ignored.end()) s->ignores = it->second;
    c.state_ = s.get();
    auto pos = std::lower_bound(colliders.begin(), colliders.end(), s->serial,
                                [](const auto& x, std::uint64_t v) { return x->serial < v; });
    colliders.insert(pos, std::move(s));
    structure_dirty = true;
}

void WorldImpl::remove_collider(Collider& c) {
    refuse_while_stepping("Removing a collider");
    ColliderState* s = c.state_;
    if (!s) return;
    // Detach first: the body's list, own_objects and refilter hold raw pointers that must go
    // before erase_if frees the state.
    detach_collider(*s);
    c.state_ = nullptr;
    std::erase_if(colliders, [s](const auto& x) { return x.get() == s; });
    structure_dirty = true;
}


// Undoes either result of attach_collider; on a collider that is not attached both branches are
// skipped. The shape stays with the state until the next attach replaces it.
void WorldImpl::detach_collider(ColliderState& c) {
    if (c.in_body_shape && c.body) {
        std::erase(c.body->colliders, &c);
        c.body->refresh_sole();
        tag_group(*c.body);
        c.body->shape_dirty = true;
        structure_dirty = true;
    }
    if (c.object) {
        // The world keeps a bare pointer, so the object leaves it before reset frees it.
        world.removeCollisionObject(c.object.get());
        std::erase(refilter, c.object.get());
        std::erase(own_objects, &c);
        c.object.reset();
    }
    c.in_body_shape = false;
    c.child_index = -1;
    c.body = nullptr;
}

// The collider becomes either a part of its body's shape or a Bullet object of its own. One
// already attached must go through detach_collider first, or the body's list would hold it twice.
void WorldImpl::attach_collider(ColliderState& c) {
    Collider& col = *c.collider;
    Rigidbody* rb = col.attached_rigidbody();
    // A rigid body that is out of the world has no state, so its collider is treated as static
    // until it is attached again.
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
        // Serial order fixes the child indexes and which collider comes first, the one whose
        // material rebuild_body_shape gives the body.
        auto pos = std::lower_bound(body->colliders.begin(), body->colliders.end(), c.serial,
                                    [](const ColliderState* x, std::uint64_t v) { return x->serial < v; });
        body->colliders.insert(pos, &c);
        body->refresh_sole();
        tag_group(*body);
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
    // Bullet skips a pair when neither object is active. A body's trigger therefore stays awake to
    // find resting things, while a static object relies on the other side being active.
    if (body) c.object->setActivationState(DISABLE_DEACTIVATION);
    else c.object->setActivationState(ISLAND_SLEEPING);
    own_objects.insert(std::lower_bound(own_objects.begin(), own_objects.end(), c.serial,
                                        [](const ColliderState* x, std::uint64_t v) { return x->serial < v; }),
                       &c);
    // The pose comes first, because addCollisionObject computes the bounds from it.
    update_own_pose(c, true);
    world.addCollisionObject(c.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

// Costs one stamp comparison while the transform stands still. A newly made object needs force,
// since a stamp kept from an earlier attach could match and leave it unplaced.
void WorldImpl::update_own_pose(ColliderState& c, bool force) {
    const Transform& t = c.collider->object().transform();
    std::uint64_t stamp = t.world_stamp();
    if (!force && stamp == c.stamp) return;
    c.stamp = stamp;
    c.object->setWorldTransform(object_pose(c.collider->object()) * c.local);
    c.object->setInterpolationWorldTransform(c.object->getWorldTransform());
    // There is no broadphase handle until the object has joined the world, so the first call from
    // attach_collider skips this.
    if (c.object->getBroadphaseHandle()) world.updateSingleAabb(c.object.get());
}


}  // namespace eng::physics_detail
