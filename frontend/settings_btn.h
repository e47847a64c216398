#pragma once
// A button that opens and closes a panel and shows on itself what a press
// will do: the close picture while the panel is open, the settings picture
// while it is closed. It starts taking the panel as closed.
#include <memory>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace eng {
class Image;
class Object;
class Registry;
struct Sprite;
}  // namespace eng

namespace rumble {

class SettingsBtn : public eng::Component {
public:
    eng::Ref<eng::Object> _panel;
    std::shared_ptr<const eng::Sprite> _closeBtnSprite;
    std::shared_ptr<const eng::Sprite> _settingBtnSprite;
    eng::Ref<eng::Image> _btnImage;
    bool isPanelActive = false;

    void OnSettingsBtn();
};

void register_settings_btn(eng::Registry& registry);

}  // namespace rumble
