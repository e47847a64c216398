#pragma once
// Content name of the particle effect and its fields: "ParticleEffect".
namespace eng {
class Registry;
void register_particles_types(Registry& r);
}  // namespace eng
