/*
 * Looks up the effect on its own object once, on the first frame, then polls it every frame and
 * destroys the whole object when the effect has died out.
 */
#include "arena/particles_auto_destroy.h"

#include "platform/content/reflect.h"
#include "platform/core/object.h"
#include "platform/particles/particle_effect.h"

using namespace eng;

namespace rumble {

// Overwrites whatever content put in `ps`.
void ParticlesAutoDestroy::start() { ps = get_component<ParticleEffect>(); }

void ParticlesAutoDestroy::update() {
    ParticleEffect* effect = ps.get();
    if (effect && !effect->is_alive(true) && !object().destroy_pending()) destroy(&object());
}

void register_particles_auto_destroy(Registry& registry) {
    reflect<ParticlesAutoDestroy>(registry, "ParticlesAutoDestroy").field("ps", &ParticlesAutoDestroy::ps);
}

}  // namespace rumble
