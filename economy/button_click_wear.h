#pragma once
// ButtonClickWear: on each item button of the shop, its lock mark (shown
// until the item is bought) and its selection frame.
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace eng {
class Object;
class Registry;
}  // namespace eng

namespace rumble {

class ButtonClickWear : public eng::Component {
public:
    eng::Ref<eng::Object> OutlineImg;
    eng::Ref<eng::Object> lockImg;

    void Unlock();                 // hides the lock
    void Select(bool DoSelect);    // shows or hides the frame
};

void register_button_click_wear(eng::Registry& registry);

}  // namespace rumble
