#pragma once
// The main menu (scene 1): the chosen character on its stand, the menu music,
// the banner, and the play, character, settings, daily reward and store-link
// buttons. The character screen (PlayerSelManager), the settings panel and the
// daily reward box are panels of this scene that their own screens fill in;
// this component opens and closes them.
//
// Escape is the back button of whatever is shown: it closes the settings, the
// daily reward box or the character screen, in that order; on the menu itself
// it does nothing.
//
// Mended here: the menu buttons are playable from the start (the scene makes
// them interactable; the tutorial only points at Play), and the stand hidden
// by CharacterSelection comes back with BackButton.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "progression/store_link.h"

namespace eng {
class Button;
class CanvasGroup;
class Object;
class Registry;
}  // namespace eng

namespace rumble {

class DailyRewardManager;
class PlayerSelManager;
class SceneLoader;

class MainManager : public eng::Component {
public:
    static eng::Ref<MainManager> Instance;

    eng::Ref<eng::Object> MainMenuPanel;
    eng::Ref<PlayerSelManager> PlayerManager;
    eng::Ref<eng::Object> PlayerselectionPanel;
    eng::Ref<eng::Object> SpawnPoint;
    // The store's details page; the links add `id=` and the game's identifier.
    std::string storePageAddress{kDefaultStorePage};

    void PlayBtn();
    void CharacterSelection();
    void BackButton();
    void Settingbtn();
    void BackBtn();
    void DailyReward();
    void DailyRewardBack();  // the daily reward box's close button
    void Rateus();
    void MoreGames();
    void TutorialFn();

    // The address the store links open.
    std::string StorePageUrl() const;
    bool settings_shown() const;

protected:
    void awake() override;   // time scale 1, the character on its stand
    void start() override;   // banner, music, tutorial, the daily reward box
    void update() override;  // Escape

private:
    friend void register_main_manager(eng::Registry&);
    eng::CanvasGroup* SettingsGroup() const;
    void OpenStorePage();

    eng::Ref<eng::Object> _startImg;
    std::vector<eng::Ref<eng::Button>> _buttons;
    eng::Ref<SceneLoader> _loadingScreen;
    eng::Ref<eng::Object> _settingsPanel;
    eng::Ref<DailyRewardManager> _dailyManager;
    eng::Ref<eng::Object> _dailyRewardBox;
};

void register_main_manager(eng::Registry& registry);

}  // namespace rumble
