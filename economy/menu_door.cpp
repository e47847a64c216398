/*
 * Swaps a panel with its cover and plays a sound each way. Whether the door is open is read from
 * the panel's own active flag, so a panel switched on or off elsewhere is still judged correctly.
 */
#include "economy/menu_door.h"

#include "platform/content/reflect.h"
#include "platform/core/object.h"
#include "platform/input/input_system.h"
#include "progression/menu_services.h"

using namespace eng;

namespace rumble {

// With no panel set this is false, so Escape does nothing.
bool MenuDoor::is_open() const { return panel && panel->active_self(); }

void MenuDoor::Open() {
    if (!openSound.empty()) menu_services::play_sound(openSound);
    if (cover) cover->set_active(false);
    if (panel) panel->set_active(true);
}

void MenuDoor::Close() {
    if (!closeSound.empty()) menu_services::play_sound(closeSound);
    if (panel) panel->set_active(false);
    if (cover) cover->set_active(true);
}

// Polled each frame; the key matters only while the panel is shown.
void MenuDoor::update() {
    if (!is_open()) return;
    InputSystem* in = find_input_system();
    if (in && in->input().key_down(Key::Escape)) Close();
}

void register_menu_door(Registry& registry) {
    reflect<MenuDoor>(registry, "MenuDoor")
        .field("panel", &MenuDoor::panel)
        .field("cover", &MenuDoor::cover)
        .field("openSound", &MenuDoor::openSound)
        .field("closeSound", &MenuDoor::closeSound)
        .method("Open", &MenuDoor::Open)
        .method("Close", &MenuDoor::Close);
}

}  // namespace rumble
