/*
 * Passes one registry to both registrars, so a single call covers this module's types.
 */
#include "progression/register_progression.h"

#include "progression/app_controller.h"
#include "progression/catalogues.h"

namespace rumble {

void register_progression_types(eng::Registry& registry) {
    register_catalogues(registry);
    register_app_controller(registry);
}

}  // namespace rumble
