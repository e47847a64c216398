#pragma once
// The character model on the main menu's stand. MainMenuPalyer switches its
// particle effect on and off from the model's animation events
// (ActiveBullets, DeActiveBullets); MenuTurntable turns the model slowly
// about its up axis, so the player sees the character from every side.
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace eng {
class Object;
class Registry;
}  // namespace eng

namespace rumble {

class MainMenuPalyer : public eng::Component {
public:
    eng::Ref<eng::Object> _particle;

    void ActiveBullets();
    void DeActiveBullets();
};

class MenuTurntable : public eng::Component {
public:
    float degreesPerSecond = 30;  // positive: anticlockwise seen from above

protected:
    void update() override;
};

void register_main_menu_palyer(eng::Registry& registry);

}  // namespace rumble
