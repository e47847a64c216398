#pragma once
// Colliders: the shapes physics sees. A collider with no Rigidbody on its object
// or a parent is static (floors, walls, trigger volumes); with one, it is part
// of that body: every enabled collider on the body's object and in its children
// (down to the next object with a body of its own) makes up the body's shape.
//
// Disabling a collider (set_enabled(false)) or its object takes it out of the
// world at once: no contacts, no notices. The shape fields (size, radius, ...)
// are read when the collider joins the world; after changing them at run time
// call refresh().
//
// A trigger collider is passed through and reports on_trigger_enter(other) to
// both sides, once per entry. Triggers on a body move with it.
#include <array>

#include "platform/content/codecs.h"
#include "platform/core/component.h"
#include "platform/math/math.h"

namespace eng {

class Rigidbody;
class PhysicsWorld;
namespace physics_detail {
struct ColliderState;
struct WorldImpl;
}

// How a surface slides and bounces. Two touching surfaces combine by the mean of
// their friction and the larger bounciness.
struct PhysicsMaterial {
    using IsRecord = std::true_type;
    float friction = 0.6f;
    float bounciness = 0.0f;  // 0 no bounce .. 1 keeps all speed
};

// The local axis along which a capsule or a cylinder lies.
enum class Axis { X, Y, Z };
template <>
struct EnumNames<Axis> {
    static constexpr std::array names{"X", "Y", "Z"};
};

class Collider : public Component {
public:
    ~Collider() override;

    bool is_trigger = false;
    Vec3 center{0};  // offset of the shape in the object's own space
    PhysicsMaterial material;

    // The body this collider is part of, or null when static. Looked up each
    // call (nearest Rigidbody on this object or a parent).
    Rigidbody* attached_rigidbody() const;

    // Re-reads the shape fields and material after a change at run time.
    void refresh();

    // Creation order among colliders; notices go out in this order.
    std::uint64_t serial() const { return serial_; }

    // Shape description for the physics world.
    enum class Shape { Box, Sphere, Capsule, Cylinder };
    virtual Shape shape() const = 0;

protected:
    void on_enable() override;
    void on_disable() override;

private:
    friend class PhysicsWorld;
    friend struct physics_detail::WorldImpl;
    physics_detail::ColliderState* state_ = nullptr;  // owned by the world while in it
    std::uint64_t serial_ = 0;
    std::uint32_t collision_group_ = 0;  // see PhysicsWorld::set_collision_group
};

class BoxCollider : public Collider {
public:
    Vec3 size{1};  // full extents, metres
    Shape shape() const override { return Shape::Box; }
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    Shape shape() const override { return Shape::Sphere; }
};

// A capsule `height` long from tip to tip (at least twice the radius).
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    Axis direction = Axis::Y;
    Shape shape() const override { return Shape::Capsule; }
};

class CylinderCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    Axis direction = Axis::Y;
    Shape shape() const override { return Shape::Cylinder; }
};

}  // namespace eng
