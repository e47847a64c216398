/*
 * Defines the static play selection and registers its component, with a hook that sets the
 * selection back to 0.
 */
#include "progression/app_controller.h"

#include "platform/content/reflect.h"
#include "platform/core/statics.h"

using namespace eng;

namespace rumble {

std::int32_t AppController::SelectedEnvironment = 0;
std::int32_t AppController::SelectedLevelId = 0;
std::int32_t AppController::SelectedChapter = 0;

AppController::AppController() = default;

void register_app_controller(Registry& registry) {
    reflect<AppController>(registry, "AppController");
    // The hook repeats the initial values above, so a new static needs a line in both places.
    on_reset_statics("rumble::AppController", [] {
        AppController::SelectedEnvironment = 0;
        AppController::SelectedLevelId = 0;
        AppController::SelectedChapter = 0;
    });
}

}  // namespace rumble
