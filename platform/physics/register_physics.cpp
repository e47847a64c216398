/*
 * Binds content field names to C++ data members through pointers to members, so each string is the
 * name content uses and each pointer is the storage behind it. The fields common to colliders are
 * bound once on Collider, and each concrete collider links to them through base<Collider>() before
 * adding its own dimensions. One call fills the given registry and keeps no state here.
 */
#include "platform/physics/register_physics.h"

#include "platform/content/reflect.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigidbody.h"

namespace eng {

void register_physics_types(Registry& r) {
    reflect_record<PhysicsMaterial>(r, "PhysicsMaterial")
        .field("friction", &PhysicsMaterial::friction)
        .field("bounciness", &PhysicsMaterial::bounciness);

    // These are the private members themselves, reachable because Rigidbody names this function a
    // friend. A write through such a pointer does not run the setter, which is what marks a body
    // for the world. Run-time state such as velocity_ and serial_ is left unbound.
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
        .field("center_of_mass", &Rigidbody::center_of_mass_);

    reflect<Collider>(r, "Collider")
        .field("is_trigger", &Collider::is_trigger)
        .field("center", &Collider::center)
        .field("material", &Collider::material);
    // `size` is the full edge length: make_shape halves it after scaling, so 2 at unit scale
    // reaches 1 each way.
    reflect<BoxCollider>(r, "BoxCollider").base<Collider>().field("size", &BoxCollider::size);
    reflect<SphereCollider>(r, "SphereCollider").base<Collider>().field("radius", &SphereCollider::radius);
    // `height` includes both round caps: height 2 with radius 0.5 leaves a straight part of 1.
    reflect<CapsuleCollider>(r, "CapsuleCollider")
        .base<Collider>()
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
    reflect<CylinderCollider>(r, "CylinderCollider")
        .base<Collider>()
        .field("radius", &CylinderCollider::radius)
        .field("height", &CylinderCollider::height)
        .field("direction", &CylinderCollider::direction);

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
