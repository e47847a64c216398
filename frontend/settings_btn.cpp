/*
 * Flips a panel between open and closed and swaps the button's picture to match.
 */
#include "frontend/settings_btn.h"

#include "platform/content/reflect.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"

using namespace eng;

namespace rumble {

void SettingsBtn::OnSettingsBtn() {
    // The flag decides, not the panel's real state, so code that opens or closes the panel
    // elsewhere must update isPanelActive too. Panel and picture are each optional.
    isPanelActive = !isPanelActive;
    if (_panel) _panel->set_active(isPanelActive);
    if (_btnImage) _btnImage->sprite = isPanelActive ? _closeBtnSprite : _settingBtnSprite;
}

void register_settings_btn(Registry& registry) {
    reflect<SettingsBtn>(registry, "SettingsBtn")
        .field("_panel", &SettingsBtn::_panel)
        .field("_closeBtnSprite", &SettingsBtn::_closeBtnSprite)
        .field("_settingBtnSprite", &SettingsBtn::_settingBtnSprite)
        .field("_btnImage", &SettingsBtn::_btnImage)
        .field("isPanelActive", &SettingsBtn::isPanelActive)
        .method("OnSettingsBtn", &SettingsBtn::OnSettingsBtn);
}

}  // namespace rumble
