/*
 * Binds string names to ParticleEffect and its public settings through member pointers. Running
 * state such as ages and cycle time is left out, and a new setting needs its own line here to be
 * included.
 */
#include "platform/particles/register_particles.h"

#include "platform/content/reflect.h"
#include "platform/particles/particle_effect.h"

namespace eng {

void register_particles_types(Registry& r) {
    reflect<ParticleEffect>(r, "ParticleEffect")
        .field("duration", &ParticleEffect::duration)
        .field("looping", &ParticleEffect::looping)
        .field("play_on_awake", &ParticleEffect::play_on_awake)
        .field("lifetime", &ParticleEffect::lifetime)
        .field("rate", &ParticleEffect::rate)
        .field("burst", &ParticleEffect::burst)
        .field("max_particles", &ParticleEffect::max_particles);
}

}  // namespace eng
