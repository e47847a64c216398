/*
 * Runs the screen where a map, a chapter and a level are picked before the game scene loads. Map 0
 * leads from the maps panel to the chapters and then the levels; other maps lead straight to the
 * levels. The handlers write each choice to AppController's statics, which the later steps read
 * back, and take progress from the saved keys. StartBtn settles the level number and NextBtn loads
 * the game with whatever is selected, so a level chosen by default needs StartBtn first.
 */
#include "progression/level_selection_manager.h"

#include <algorithm>
#include <cmath>

#include "platform/content/reflect.h"
#include "platform/core/log.h"
#include "platform/core/missing_reference.h"
#include "platform/core/statics.h"
#include "platform/core/object.h"
#include "platform/input/input_system.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/sprite.h"
#include "progression/app_controller.h"
#include "progression/menu_services.h"
#include "progression/saved_keys.h"
#include "progression/scene_loader.h"
#include "progression/selection_buttons.h"

using namespace eng;

namespace rumble {

namespace {
constexpr int kMainMenuScene = 1;
constexpr int kGameScene = 3;
constexpr int kLevelsPerPage = 10;  // one chapter of map 0: the view shows one page at a time
// An empty reference is passed over, so a panel left unset in content is simply not switched.
void show(const Ref<Object>& o, bool on) {
    if (o) o->set_active(on);
}
bool shown(const Ref<Object>& o) { return o && o->active_self(); }
}  // namespace

Ref<LevelSelectionManager> LevelSelectionManager::Instance;

// The last manager to awake replaces the one before it.
void LevelSelectionManager::awake() { Instance = this; }

void LevelSelectionManager::start() {
    isclicked = false;
    // Replaces the map kept from an earlier visit, and plays the button sound as a press would.
    // The level and chapter are not written here.
    SelectMap(0);
    // Only the key's existence counts, not its value. The fingers are switched on here but not
    // off.
    if (!saved::TutorialDone().exists())
        for (auto& f : _fingerImages) show(f, true);
}

// Escape goes one step back: from the levels or chapters within this scene, from the maps to the
// main menu.
void LevelSelectionManager::update() {
    InputSystem* in = find_input_system();
    if (!in || !in->input().key_down(Key::Escape)) return;
    if (shown(_levelsPanel) || shown(_chapterPanel))
        BackBtn1();
    else
        BackBtn();
}

void LevelSelectionManager::SelectMap(int id) {
    menu_services::play_sound("Btn2Sound");
    // Stored before the refresh below, so that the buttons are refreshed with the new map already
    // selected.
    AppController::SelectedEnvironment = id;
    // A level pressed on another map is not this map's: it may not even be open here.
    isclicked = false;
    for (auto& b : _mapBtns)
        if (b) b->Refresh();
}

// The map number is used as a position in _mapBtns, so the list must be in map order. A number out
// of range or an empty slot gives null.
MapSelectBtn* LevelSelectionManager::selected_map_button() const {
    const int m = AppController::SelectedEnvironment;
    if (m < 0 || m >= static_cast<int>(_mapBtns.size())) return nullptr;
    return _mapBtns[static_cast<std::size_t>(m)].get();
}

// Without a button for the map the count is 0, which PrepareLevels treats as one page and StartBtn
// as no upper limit.
int LevelSelectionManager::selected_level_count() const {
    const MapSelectBtn* b = selected_map_button();
    return b ? b->levelsToShow : 0;
}

void LevelSelectionManager::MapOk(MapSelectBtn* _MSB) {
    if (!_MSB) return;
    // Must come first: the choice of panel and PrepareLevels both read the selected map.
    SelectMap(_MSB->id);
    log_warning("AppController.SelectedEnvironment : " + std::to_string(AppController::SelectedEnvironment));
    if (AppController::SelectedEnvironment == 0)
        show(_chapterPanel, true);
    else
        show(_levelsPanel, true);
    show(_modePanel, false);
    PrepareLevels();
}

void LevelSelectionManager::PrepareLevels() {
    const int count = selected_level_count();
    if (Scrollbar) {
        // Scrolling is off only for a map whose levels fit the view; a longer
        // map after it scrolls again.
        Scrollbar->horizontal = count != kLevelsPerPage;
        // With scrolling off the player could not undo an offset left by a longer map, so the view
        // returns to the start.
        if (!Scrollbar->horizontal) Scrollbar->set_horizontal_normalized_position(0);
        // The content is one view wide per page of ten, so the last page of
        // this map is the end of the scroll.
        if (auto* view = Scrollbar->object().get_component<RectTransform>(); view && Scrollbar->content) {
            // Rounds up to whole pages: 10 levels give 19 / 10 = 1 page, 11 give 2 and 25 give 3.
            // A count of 0 would give 0 pages, so at least one is kept.
            const int pages = std::max(1, (count + kLevelsPerPage - 1) / kLevelsPerPage);
            Scrollbar->content->size_delta.x = view->size_delta.x * static_cast<float>(pages);
        }
    }
    for (std::size_t i = 0; i < _levelselctBtns.size(); ++i)
        if (auto* b = _levelselctBtns[i].get()) b->UpdateUI(static_cast<int>(i), this);
}

// Records the chapter without leaving the panel; ChapterNextBtn records it and opens the levels.
void LevelSelectionManager::SelectChapter(ChapterBtn* _cb) {
    if (!_cb) return;
    menu_services::play_sound("Btn2Sound");
    AppController::SelectedChapter = _cb->id;
    log_info(std::to_string(AppController::SelectedChapter));
}

void LevelSelectionManager::ChapterNextBtn(ChapterBtn* _cb) {
    if (!_cb) return;
    menu_services::show_interstitial();
    show(_chapterPanel, false);
    show(_levelsPanel, true);
    menu_services::play_sound("Btn2Sound");
    AppController::SelectedChapter = _cb->id;
    log_info(std::to_string(AppController::SelectedChapter));
    // MapOk already had PrepareLevels set up the buttons and the content width when it opened the
    // chapters, so only the scroll position is left to set. It depends on the chapter stored just
    // above.
    UpdateSlider();
}

void LevelSelectionManager::UpdateSlider() {
    const int c = AppController::SelectedChapter;
    log_info(std::to_string(c));
    if (!Scrollbar) return;
    // The view is fixed on the chapter's page; scrolling stays off until PrepareLevels decides
    // again. A chapter outside 0..3 leaves the position as it was.
    Scrollbar->horizontal = false;
    if (c >= 0 && c < 4) Scrollbar->set_horizontal_normalized_position(kChapterPositions[c]);
}

void LevelSelectionManager::SelectLevel(int _id) {
    // Tells StartBtn that the level was pressed by the player; SelectMap clears it again.
    isclicked = true;
    menu_services::play_sound("Btn1Sound");
    AppController::SelectedLevelId = _id;
    // Goes through all the buttons, so the one pressed before loses its outline.
    for (auto& b : _levelselctBtns)
        if (b) b->ShowOutline(b->id == _id);
}

void LevelSelectionManager::StartBtn() {
    menu_services::play_sound("Btn2Sound");
    const int p = saved::uLevels(AppController::SelectedEnvironment).get();
    // While no level of the map is won, even a pressed level is passed over and the code below
    // picks level 0.
    if (isclicked && p != 0) return;  // the pressed level stays chosen
    // The first unwon level; on a finished map that is one past its end, so
    // its last level plays instead.
    const int count = selected_level_count();
    // With 10 levels, 3 won gives level 3 and 10 won gives min(10, 9) = 9. A count of 0 would give
    // -1, so the saved number is then used as it is.
    AppController::SelectedLevelId = count > 0 ? std::min(p, count - 1) : p;
}

void LevelSelectionManager::NextBtn() {
    menu_services::play_sound("Btn2Sound");
    if (!_loading) {
        log_missing_reference(*this, "_loading", "the game scene is never loaded");
        return;
    }
    _loading->LoadScene(kGameScene);
}

// Leaves for the main menu; the selection statics are not cleared.
void LevelSelectionManager::BackBtn() {
    SceneManager::current().load_scene(kMainMenuScene);
    menu_services::play_sound("Btn3Sound");
}

void LevelSelectionManager::UnlockSweep() {
    // Map k opens once the map before it has two levels won. Only the maps
    // this screen has are written.
    for (auto& b : _levelselctBtns) {
        if (!b) continue;
        // The level buttons' ids serve as map numbers here. With 3 maps only ids 1 and 2 pass; map
        // 0 has no map before it.
        const int k = b->id;
        if (k < 1 || k >= static_cast<int>(_mapBtns.size())) continue;
        // The mode is only ever set to 1 here, so repeating the sweep closes no map.
        if (saved::uLevels(k - 1).get() >= 2) saved::Mode(k).set(1);
    }
}

void LevelSelectionManager::ShowMapScreen() {
    show(_levelsPanel, false);
    show(_chapterPanel, false);
    show(_modePanel, true);
    for (auto& b : _mapBtns)
        if (b) b->Refresh();
}

void LevelSelectionManager::BackBtn1() {
    menu_services::show_interstitial();
    // Runs before ShowMapScreen refreshes the map buttons, so that a map opened just now is
    // already saved by then.
    UnlockSweep();
    menu_services::play_sound("Btn3Sound");
    // One screen back: map 0's level list to its chapters, the rest to the maps.
    if (shown(_levelsPanel) && AppController::SelectedEnvironment == 0 && _chapterPanel) {
        // Taken only if there is a chapter panel to show; otherwise hiding the levels would leave
        // the screen without a panel.
        show(_levelsPanel, false);
        show(_chapterPanel, true);
    } else {
        ShowMapScreen();
    }
}

// Content refers to these fields and methods by the quoted names, so renaming one breaks the
// scenes that use it. The cast on SelectLevel picks the form that takes an int.
void register_level_selection_manager(Registry& registry) {
    reflect<LevelSelectionManager>(registry, "LevelSelectionManager")
        .field("_modePanel", &LevelSelectionManager::_modePanel)
        .field("_levelsPanel", &LevelSelectionManager::_levelsPanel)
        .field("_chapterPanel", &LevelSelectionManager::_chapterPanel)
        .field("_mapBtns", &LevelSelectionManager::_mapBtns)
        .field("Scrollbar", &LevelSelectionManager::Scrollbar)
        .field("_loading", &LevelSelectionManager::_loading)
        .field("_levelselctBtns", &LevelSelectionManager::_levelselctBtns)
        .field("_fingerImages", &LevelSelectionManager::_fingerImages)
        .field("isclicked", &LevelSelectionManager::isclicked)
        .field("my_LevelCardList", &LevelSelectionManager::my_LevelCardList)
        .field("DefaultLvlSprite", &LevelSelectionManager::DefaultLvlSprite)
        .method("SelectMap", &LevelSelectionManager::SelectMap)
        .method("MapOk", &LevelSelectionManager::MapOk)
        .method("SelectChapter", &LevelSelectionManager::SelectChapter)
        .method("ChapterNextBtn", &LevelSelectionManager::ChapterNextBtn)
        .method("SelectLevel", static_cast<void (LevelSelectionManager::*)(int)>(&LevelSelectionManager::SelectLevel))
        .method("StartBtn", &LevelSelectionManager::StartBtn)
        .method("NextBtn", &LevelSelectionManager::NextBtn)
        .method("BackBtn", &LevelSelectionManager::BackBtn)
        .method("BackBtn1", &LevelSelectionManager::BackBtn1)
        .method("UpdateSlider", &LevelSelectionManager::UpdateSlider);
    // Empties the static reference, so that it does not carry over to the next start.
    on_reset_statics("rumble::LevelSelectionManager", [] { LevelSelectionManager::Instance = {}; });
}

void register_scene_loader(Registry& registry) { registry.add_component<SceneLoader>("SceneLoader"); }

}  // namespace rumble
