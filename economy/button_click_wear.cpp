/*
 * Switches a shop button's lock mark and selection frame on and off; either object may be left
 * unset, and the call for it then does nothing.
 */
#include "economy/button_click_wear.h"

#include "platform/content/reflect.h"
#include "platform/core/object.h"

using namespace eng;

namespace rumble {

void ButtonClickWear::Unlock() {
    if (lockImg) lockImg->set_active(false);
}

void ButtonClickWear::Select(bool DoSelect) {
    if (OutlineImg) OutlineImg->set_active(DoSelect);
}

void register_button_click_wear(Registry& registry) {
    reflect<ButtonClickWear>(registry, "ButtonClickWear")
        .field("OutlineImg", &ButtonClickWear::OutlineImg)
        .field("lockImg", &ButtonClickWear::lockImg);
}

}  // namespace rumble
