/*
 * Switches a character's particle object on and off, and turns a model at a steady rate.
 */
#include "frontend/main_menu_palyer.h"

#include "platform/content/reflect.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

using namespace eng;

namespace rumble {

void MainMenuPalyer::ActiveBullets() {
    if (_particle) _particle->set_active(true);
}
void MainMenuPalyer::DeActiveBullets() {
    if (_particle) _particle->set_active(false);
}

void MenuTurntable::update() {
    Transform& t = transform();
    // Scaled by frame time, so the speed does not depend on frame rate: 30 degrees per second over
    // 0.02 s is 0.6 degrees. Multiplying on the left turns about the parent's up axis, even if the
    // model is tilted.
    t.set_local_rotation(angle_axis(degreesPerSecond * time().delta_time, Vec3(0, 1, 0)) * t.local_rotation());
}

void register_main_menu_palyer(Registry& registry) {
    reflect<MainMenuPalyer>(registry, "MainMenuPalyer")
        .field("_particle", &MainMenuPalyer::_particle)
        .method("ActiveBullets", &MainMenuPalyer::ActiveBullets)
        .method("DeActiveBullets", &MainMenuPalyer::DeActiveBullets);
    reflect<MenuTurntable>(registry, "MenuTurntable").field("degreesPerSecond", &MenuTurntable::degreesPerSecond);
}

}  // namespace rumble
