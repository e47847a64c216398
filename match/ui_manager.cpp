/*
 * Answers the in-match buttons by changing the engine's time scale, the pause panel and the
 * selected level, and by handing scene changes to the scene's Loading. awake() publishes the
 * component through Instance, and start() writes the level number. The handlers that leave the
 * scene ask Leaving() first; pausing and resuming do not. The chosen level outlives the scene in
 * AppController::SelectedLevelId.
 */
#include "match/ui_manager.h"

#include <string>

#include "match/loading.h"
#include "match/singletons.h"
#include "platform/content/reflect.h"
#include "platform/core/engine.h"
#include "platform/core/missing_reference.h"
#include "platform/core/object.h"
#include "platform/core/statics.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/text.h"
#include "progression/app_controller.h"

using namespace eng;

namespace rumble {

Ref<UIManager> UIManager::Instance;

namespace {
constexpr int kMainMenuScene = 1;
constexpr int kGameScene = 3;
}  // namespace

void UIManager::awake() {
    // Already here at creation: the level's set-up, on the same first frame,
    // may start the start banner before this component's own first frame.
    Instance = this;
}

void UIManager::start() {
    Instance = this;
    // Levels are selected from 0 but shown from 1: a selected id of 4 reads "5".
    i = AppController::SelectedLevelId + 1;
    if (LevelNumber) LevelNumber->text = std::to_string(i);
}

bool UIManager::Leaving() const {
    // The first press started the load; the scene goes with it, so a second
    // press would only load again (and count the next level twice).
    if (!_loading) return false;
    // With no load yet, or after one that failed, the buttons work, so the player can press again.
    const auto& load = _loading->current_load();
    return load && !load->failed();
}

void UIManager::Pausebtn() {
    _gamePaused = true;
    if (_pausePanel) _pausePanel->set_active(true);
    // A scale of 0 halts game time until resume(), RestartBtn() or HomeBtn() puts it back to 1.
    engine().set_time_scale(0);
}

void UIManager::resume() {
    play_sound("Btn1Sound");
    _gamePaused = false;
    engine().set_time_scale(1);
    if (_pausePanel) _pausePanel->set_active(false);
}

void UIManager::RestartBtn() {
    if (Leaving()) return;
    play_sound("Btn2Sound");
    stop_sound("YouWin");
    stop_sound("YouLose");
    // The scale belongs to the engine, not to this component, so a pause still in force is lifted
    // before the load. It comes before the loader test, so game time runs again even when the
    // reload cannot start.
    engine().set_time_scale(1);
    if (!_loading) return log_missing_reference(*this, "_loading", "the restart button cannot reload the level");
    _loading->LoadScene(kGameScene);
    show_interstitial();
}

void UIManager::HomeBtn() {
    if (Leaving()) return;
    stop_sound("YouWin");
    play_sound("Btn3Sound");
    engine().set_time_scale(1);
    if (!_loading) return log_missing_reference(*this, "_loading", "the home button cannot open the main menu");
    _loading->LoadScene(kMainMenuScene);
}

void UIManager::NextBtn() {
    if (Leaving()) return;
    stop_sound("YouWin");
    play_sound("Btn2Sound");
    if (!_loading) return log_missing_reference(*this, "_loading", "the next-level button cannot load the level");
    // Raised only after the loader test, so a missing loader leaves the selection as it was, and
    // before the load, so that start() in the new scene finds the new id.
    AppController::SelectedLevelId += 1;
    _loading->LoadScene(kGameScene);
}

void register_ui_manager(Registry& registry) {
    // Instance is static and would otherwise keep its handle past a reset.
    on_reset_statics("rumble::UIManager", [] { UIManager::Instance = {}; });
    reflect<UIManager>(registry, "UIManager")
        .field("_pausePanel", &UIManager::_pausePanel)
        .field("UI", &UIManager::UI)
        .field("LevelCompletePanel", &UIManager::LevelCompletePanel)
        .field("LevelFailedPanel", &UIManager::LevelFailedPanel)
        .field("LevelNumber", &UIManager::LevelNumber)
        .field("_loading", &UIManager::_loading)
        .field("TotalPrizeText", &UIManager::TotalPrizeText)
        .field("StartPanel", &UIManager::StartPanel)
        .field("ControlsPanel", &UIManager::ControlsPanel)
        .field("i", &UIManager::i)
        .field("_gamePaused", &UIManager::_gamePaused)
        .method("Pausebtn", &UIManager::Pausebtn)
        .method("resume", &UIManager::resume)
        .method("RestartBtn", &UIManager::RestartBtn)
        .method("HomeBtn", &UIManager::HomeBtn)
        .method("NextBtn", &UIManager::NextBtn);
}

}  // namespace rumble
