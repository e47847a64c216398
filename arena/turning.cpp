/*
 * Rotate keeps its own angle and writes it out as the whole local rotation; Spin adds a small turn
 * to the rotation the object already has.
 */
#include "arena/turning.h"

#include "platform/content/reflect.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"

using namespace eng;

namespace rumble {

void Rotate::start() {
    y = 0;
    rotationSpeed = kSpeed;
}

void Rotate::fixed_update() {
    y += time().delta_time * rotationSpeed;
    // Restarts at 0 and drops the overshoot: 361 becomes 0, not 1.
    if (y > 360) y = 0;
    transform().set_local_euler_angles({0, y, 0});
}

void Spin::update() { transform().rotate({0, speed * time().delta_time, 0}); }

void register_turning(Registry& registry) {
    reflect<Rotate>(registry, "Rotate").field("y", &Rotate::y).field("rotationSpeed", &Rotate::rotationSpeed);
    reflect<Spin>(registry, "Spin").field("speed", &Spin::speed);
}

}  // namespace rumble
