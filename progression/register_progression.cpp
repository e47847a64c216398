/*
 * Passes one registry to the registration functions of this folder in turn, so that a single call
 * makes the catalogues, selection buttons and scene components known to it.
 */
#include "progression/register_progression.h"

#include "progression/app_controller.h"
#include "progression/catalogues.h"
#include "progression/level_selection_manager.h"
#include "progression/selection_buttons.h"
#include "progression/scene_loader.h"

namespace rumble {

void register_progression_types(eng::Registry& registry) {
    register_catalogues(registry);
    register_app_controller(registry);
    register_scene_loader(registry);
    register_selection_buttons(registry);
    register_level_selection_manager(registry);
}

}  // namespace rumble
