/*
 * Binds the physics types' members to the field names content uses, and attaches range checks to
 * the numbers that need them. One call fills the given registry, type by type, and the concrete
 * collider shapes take their shared fields from Collider as their base. A check gets the object by
 * const reference, so it can report a bad value through the DecodeContext but not correct it.
 */
#include "platform/physics/register_physics.h"

#include <cmath>
#include <sstream>
#include <string>

#include "platform/content/reflect.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigidbody.h"

namespace eng {

namespace {

// The physical values the world can step: past these a body flies off, sinks
// through the floor or turns every pose into NaN. A value outside is refused at
// the door, at its own field, with the range it must keep to.
constexpr float kMinMass = 0.001f, kMaxMass = 1e6f;       // kg
constexpr float kMaxDrag = 1000;                          // per second
// The minimum is for radii only: box sizes and heights may be 0, since make_shape raises thin
// shapes to a floor of its own.
constexpr float kMinExtent = 1e-4f, kMaxExtent = 1e5f;    // metres
constexpr float kMaxFriction = 10;

// Default stream formatting keeps six significant digits and drops trailing zeros, so limits read
// 0.001 and 1e+06 in a message.
std::string shown(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// Both ends are allowed; NaN and infinity are refused. The local named at lives until after fail
// has run. A mass of 0 gives "a mass from 0.001 to 1e+06 kg, found 0".
void in_range(DecodeContext& ctx, const char* field, float v, float lo, float hi, const char* unit) {
    if (std::isfinite(v) && v >= lo && v <= hi) return;
    auto at = ctx.at(field);
    ctx.fail("a " + std::string(field) + " from " + shown(lo) + " to " + shown(hi) + unit + ", found " + shown(v));
}

}  // namespace

void register_physics_types(Registry& r) {
    reflect_record<PhysicsMaterial>(r, "PhysicsMaterial")
        .field("friction", &PhysicsMaterial::friction)
        .field("bounciness", &PhysicsMaterial::bounciness)
        .check([](const PhysicsMaterial& m, DecodeContext& ctx) {
            in_range(ctx, "friction", m.friction, 0, kMaxFriction, "");
            // Above 1 a bounce would give back more speed than came in, and combine_materials
            // takes the larger of two values, so one such surface would be enough.
            in_range(ctx, "bounciness", m.bounciness, 0, 1, " (1 keeps all speed)");
        });

    reflect<Rigidbody>(r, "Rigidbody")
        .field("mass", &Rigidbody::mass_)
        .field("drag", &Rigidbody::drag_)
        .field("angular_drag", &Rigidbody::angular_drag_)
        .field("use_gravity", &Rigidbody::use_gravity_)
        .field("is_kinematic", &Rigidbody::is_kinematic_)
        .field("freeze_position_x", &Rigidbody::freeze_position_x_)
        .field("freeze_position_y", &Rigidbody::freeze_position_y_)
        .field("freeze_position_z", &Rigidbody::freeze_position_z_)
        .field("freeze_rotation_x", &Rigidbody::freeze_rotation_x_)
        .field("freeze_rotation_y", &Rigidbody::freeze_rotation_y_)
        .field("freeze_rotation_z", &Rigidbody::freeze_rotation_z_)
        .field("collision_detection", &Rigidbody::collision_detection_)
        .field("automatic_center_of_mass", &Rigidbody::automatic_center_of_mass_)
        .field("center_of_mass", &Rigidbody::center_of_mass_)
        .check([](const Rigidbody& b, DecodeContext& ctx) {
            // Checked for kinematic bodies too, although apply_settings gives Bullet mass 0 for
            // those: the stored mass counts again once the body turns dynamic.
            in_range(ctx, "mass", b.mass(), kMinMass, kMaxMass, " kg");
            in_range(ctx, "drag", b.drag(), 0, kMaxDrag, " per second");
            in_range(ctx, "angular_drag", b.angular_drag(), 0, kMaxDrag, " per second");
        });

    reflect<Collider>(r, "Collider")
        .field("is_trigger", &Collider::is_trigger)
        .field("center", &Collider::center)
        .field("material", &Collider::material);
    reflect<BoxCollider>(r, "BoxCollider")
        .base<Collider>()
        .field("size", &BoxCollider::size)
        .check([](const BoxCollider& c, DecodeContext& ctx) {
            // Each axis is tested by itself. A negative size has to be refused here, as make_shape
            // would quietly turn it into a 1 mm half extent.
            for (int i = 0; i < 3; ++i)
                if (!(std::isfinite(c.size[i]) && c.size[i] >= 0 && c.size[i] <= kMaxExtent)) {
                    auto at = ctx.at("size");
                    ctx.fail("extents from 0 to " + shown(kMaxExtent) + " m, found " + shown(c.size[i]));
                }
        });
    reflect<SphereCollider>(r, "SphereCollider")
        .base<Collider>()
        .field("radius", &SphereCollider::radius)
        .check([](const SphereCollider& c, DecodeContext& ctx) {
            in_range(ctx, "radius", c.radius, kMinExtent, kMaxExtent, " m");
        });
    reflect<CapsuleCollider>(r, "CapsuleCollider")
        .base<Collider>()
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction)
        .check([](const CapsuleCollider& c, DecodeContext& ctx) {
            in_range(ctx, "radius", c.radius, kMinExtent, kMaxExtent, " m");
            // Height covers the round ends too, so 0 is valid: make_shape then leaves no straight
            // part and the capsule is a sphere.
            in_range(ctx, "height", c.height, 0, kMaxExtent, " m");
        });
    reflect<CylinderCollider>(r, "CylinderCollider")
        .base<Collider>()
        .field("radius", &CylinderCollider::radius)
        .field("height", &CylinderCollider::height)
        .field("direction", &CylinderCollider::direction)
        .check([](const CylinderCollider& c, DecodeContext& ctx) {
            in_range(ctx, "radius", c.radius, kMinExtent, kMaxExtent, " m");
            in_range(ctx, "height", c.height, 0, kMaxExtent, " m");
        });

    reflect<ConfigurableJoint>(r, "ConfigurableJoint")
        .field("connected_body", &ConfigurableJoint::connected_body)
        .field("anchor", &ConfigurableJoint::anchor)
        .field("axis", &ConfigurableJoint::axis)
        .field("secondary_axis", &ConfigurableJoint::secondary_axis)
        .field("twist_limit", &ConfigurableJoint::twist_limit)
        .field("swing1_limit", &ConfigurableJoint::swing1_limit)
        .field("swing2_limit", &ConfigurableJoint::swing2_limit)
        .field("enable_collision", &ConfigurableJoint::enable_collision)
        .field("projection_distance", &ConfigurableJoint::projection_distance);
}

}  // namespace eng
