#pragma once
// MenuDoor: opens and closes one panel of a menu scene (the shop, the name
// box) from its buttons: Open shows `panel` and hides `cover` (the menu it
// lies over, if any), Close does the reverse. Escape closes the panel while it
// is shown, as the back button of a phone would.
#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace eng {
class Object;
class Registry;
}  // namespace eng

namespace rumble {

class MenuDoor : public eng::Component {
public:
    eng::Ref<eng::Object> panel;
    eng::Ref<eng::Object> cover;  // may be absent
    std::string openSound = "Btn3Sound";
    std::string closeSound = "Back";

    void Open();
    void Close();
    bool is_open() const;

protected:
    void update() override;
};

void register_menu_door(eng::Registry& registry);

}  // namespace rumble
