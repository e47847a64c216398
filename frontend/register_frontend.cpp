/*
 * Registers the front end's component types and hands menu_services a function that plays sounds,
 * so code there needs no knowledge of AudioManager.
 */
#include "frontend/register_frontend.h"

#include "frontend/audio_manager.h"
#include "frontend/main_manager.h"
#include "frontend/main_menu_palyer.h"
#include "frontend/settings_btn.h"
#include "frontend/settings_manager.h"
#include "frontend/settings_menu.h"
#include "frontend/wear_pair.h"
#include "progression/menu_services.h"

namespace rumble {

void register_frontend_types(eng::Registry& registry) {
    register_audio_manager(registry);
    register_main_manager(registry);
    register_main_menu_palyer(registry);
    register_settings_manager(registry);
    register_settings_menu(registry);
    register_settings_btn(registry);
    register_wear_pair(registry);
    // The screens below the sound player play through it by name.
    menu_services::set_sound_player([](const std::string& name) {
        // The instance is looked up at each call, since no manager need exist at registration;
        // without one the sound is dropped.
        if (AudioManager::instance) AudioManager::instance->PlaySound(name);
    });
}

}  // namespace rumble
