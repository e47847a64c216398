/*
 * Opens and closes the main menu's panels in answer to button presses and Escape, and sets the
 * scene up when it starts. awake dresses the stand; start then handles the banner, music, tutorial
 * and reward box. Most panels are switched by activating their objects, but the settings panel is
 * switched through its CanvasGroup, so it has helpers of its own. update reads which panel is
 * showing and calls the same method as that panel's close button. Unset references are tolerated
 * throughout.
 */
#include "frontend/main_manager.h"

#include "economy/daily_reward_manager.h"
#include "economy/player_sel_manager.h"
#include "frontend/audio_manager.h"
#include "progression/store_link.h"
#include "platform/content/reflect.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/missing_reference.h"
#include "platform/core/object.h"
#include "platform/core/statics.h"
#include "platform/device/device.h"
#include "platform/input/input_system.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "progression/menu_services.h"
#include "progression/saved_keys.h"
#include "progression/scene_loader.h"

using namespace eng;

namespace rumble {

namespace {
constexpr int kSelectionScene = 2;
// Without a sound player the request is dropped, so the menu also works in a scene run on its own.
void play(const char* name) {
    if (AudioManager::instance) AudioManager::instance->PlaySound(name);
}
void show(const Ref<Object>& o, bool on) {
    if (o) o->set_active(on);
}
// An unset panel counts as hidden, so update passes on to the next one.
bool shown(const Ref<Object>& o) { return o && o->active_self(); }
}  // namespace

Ref<MainManager> MainManager::Instance;

void MainManager::awake() {
    // The time scale is the engine's, not the scene's, so a value set by an earlier scene would
    // otherwise still apply here.
    engine().set_time_scale(1);
    if (PlayerManager) {
        // Until the character screen can browse, the stand shows the saved choice.
        PlayerManager->CheckPlayerStatus();
        PlayerManager->TurnOnSelectedPlyer();
    }
}

void MainManager::start() {
    menu_services::request_banner();
    // The sound player is kept across scenes, so a looping "Game" tune would play on under the
    // menu's music.
    if (AudioManager::instance) AudioManager::instance->StopSound("Game");
    // Set in start, not awake: code that runs earlier cannot count on Instance.
    Instance = this;
    // The key's presence decides, not its value; this class never writes it.
    if (!saved::TutorialDone().exists()) TutorialFn();
    play("MainMenu");
    // The box is authored hidden and shown here when a reward waits, rather
    // than stood in the scene until now: before this first frame it would
    // cover the menu's buttons from anything that pressed them at once.
    show(_dailyRewardBox, _dailyManager && _dailyManager->isRewardAvailable());
}

void MainManager::TutorialFn() {
    show(_startImg, true);
    for (auto& b : _buttons)
        if (b) b->interactable = true;
}

void MainManager::update() {
    InputSystem* in = find_input_system();
    if (!in || !in->input().key_down(Key::Escape)) return;
    // One press closes one panel. With the settings open over the character screen, the first
    // Escape closes the settings and the second calls BackButton.
    if (settings_shown())
        BackBtn();
    else if (shown(_dailyRewardBox))
        DailyRewardBack();
    else if (shown(PlayerselectionPanel))
        BackButton();
}

void MainManager::PlayBtn() {
    play("Btn2Sound");
    show(MainMenuPanel, false);
    show(PlayerselectionPanel, true);
    // The panels have already been switched here, so without a loader the player is left on the
    // character screen and the log says why.
    if (!_loadingScreen) {
        log_missing_reference(*this, "_loadingScreen", "the selection scene is never loaded");
        return;
    }
    _loadingScreen->LoadScene(kSelectionScene);
}

// Hides the stand as well as the menu, which PlayBtn does not do; BackButton undoes all three
// switches.
void MainManager::CharacterSelection() {
    menu_services::show_interstitial();
    play("Btn3Sound");
    show(SpawnPoint, false);
    show(PlayerselectionPanel, true);
    show(MainMenuPanel, false);
}

void MainManager::BackButton() {
    play("Back");
    // The selected character is put back on the stand before the stand is shown again, in the same
    // order of calls as in awake.
    if (PlayerManager) {
        PlayerManager->CheckPlayerStatus();
        PlayerManager->TurnOnSelectedPlyer();
    }
    show(PlayerselectionPanel, false);
    show(MainMenuPanel, true);
    // CharacterSelection hid the stand; nothing else would bring it back.
    show(SpawnPoint, true);
}

// Null when the panel is unset or holds no group, so each caller tests the result. It is looked up
// afresh on every call.
CanvasGroup* MainManager::SettingsGroup() const {
    return _settingsPanel ? _settingsPanel->get_component_in_children<CanvasGroup>(true) : nullptr;
}

// Goes by the two values that Settingbtn and BackBtn write, not by whether the panel object is
// active. Code that opens the panel another way must set both.
bool MainManager::settings_shown() const {
    const CanvasGroup* g = SettingsGroup();
    return g && g->alpha > 0 && g->blocks_raycasts;
}

void MainManager::Settingbtn() {
    play("Back");
    if (CanvasGroup* g = SettingsGroup()) {
        g->alpha = 1;
        g->blocks_raycasts = true;
    }
    play("Btn3Sound");
}

void MainManager::BackBtn() {
    // Both values matter: alpha 0 only makes the panel invisible, and if it still blocked raycasts
    // it could catch presses meant for the menu beneath.
    if (CanvasGroup* g = SettingsGroup()) {
        g->alpha = 0;
        g->blocks_raycasts = false;
    }
}

// Opens the box whether or not a reward waits; only start asks isRewardAvailable.
void MainManager::DailyReward() {
    play("Btn2Sound");
    show(_dailyRewardBox, true);
}

void MainManager::DailyRewardBack() {
    play("Back");
    show(_dailyRewardBox, false);
}

std::string MainManager::StorePageUrl() const {
    return store_page_url(storePageAddress, device().application_identifier());
}

void MainManager::OpenStorePage() { device().open_url(StorePageUrl()); }

void MainManager::Rateus() { OpenStorePage(); }
void MainManager::MoreGames() { OpenStorePage(); }

// Scene files and buttons refer to these fields and methods by the quoted names, so renaming one
// here breaks content that uses it.
void register_main_manager(Registry& registry) {
    reflect<MainManager>(registry, "MainManager")
        .field("_startImg", &MainManager::_startImg)
        .field("_buttons", &MainManager::_buttons)
        .field("MainMenuPanel", &MainManager::MainMenuPanel)
        .field("PlayerManager", &MainManager::PlayerManager)
        .field("PlayerselectionPanel", &MainManager::PlayerselectionPanel)
        .field("SpawnPoint", &MainManager::SpawnPoint)
        .field("_loadingScreen", &MainManager::_loadingScreen)
        .field("_settingsPanel", &MainManager::_settingsPanel)
        .field("_dailyManager", &MainManager::_dailyManager)
        .field("_dailyRewardBox", &MainManager::_dailyRewardBox)
        .field("storePageAddress", &MainManager::storePageAddress)
        .method("PlayBtn", &MainManager::PlayBtn)
        .method("CharacterSelection", &MainManager::CharacterSelection)
        .method("BackButton", &MainManager::BackButton)
        .method("Settingbtn", &MainManager::Settingbtn)
        .method("BackBtn", &MainManager::BackBtn)
        .method("DailyReward", &MainManager::DailyReward)
        .method("DailyRewardBack", &MainManager::DailyRewardBack)
        .method("Rateus", &MainManager::Rateus)
        .method("MoreGames", &MainManager::MoreGames)
        .method("TutorialFn", &MainManager::TutorialFn)
        .check([](const MainManager& m, DecodeContext& ctx) {
            // A bad address fails while the scene is being decoded, rather than later when a
            // player presses a store link.
            if (!is_store_page_address(m.storePageAddress))
                ctx.fail("storePageAddress: an http:// or https:// address of the store's details page (printable "
                         "ASCII, no fragment), found \"" + escaped_for_log(m.storePageAddress) +
                         "\"; give the page's web address");
        });
    on_reset_statics("rumble::MainManager", [] { MainManager::Instance = {}; });
}

}  // namespace rumble
