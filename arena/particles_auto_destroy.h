#pragma once
// ParticlesAutoDestroy: removes its object once the particle effect on it, and
// every effect below it, has finished. An effect that loops forever keeps its
// object; an object with no effect is left alone.
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace eng {
class ParticleEffect;
class Registry;
}  // namespace eng

namespace rumble {

class ParticlesAutoDestroy : public eng::Component {
public:
    eng::Ref<eng::ParticleEffect> ps;

protected:
    void start() override;
    void update() override;
};

void register_particles_auto_destroy(eng::Registry& registry);

}  // namespace rumble
