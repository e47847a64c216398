#pragma once
// Registers the physics components and their fields for content:
// "Rigidbody", "BoxCollider", "SphereCollider", "CapsuleCollider",
// "CylinderCollider", "ConfigurableJoint", and the record "PhysicsMaterial".
namespace eng {
class Registry;
void register_physics_types(Registry& registry);
}  // namespace eng
