/*
 * Turns saved progress into the look of the map, chapter and level buttons. Map and chapter
 * buttons work by themselves: on waking they save an unlock their progress has earned, then draw
 * the lock from the saved flag. Level buttons are driven from outside through UpdateUI, which sets
 * the number first, then the picture, then the outline. They read
 * AppController::SelectedEnvironment at that moment, so they must be updated again after another
 * map is chosen.
 */
#include "progression/selection_buttons.h"

#include <cstdio>

#include "platform/content/reflect.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/outline.h"
#include "platform/ui/text.h"
#include "progression/app_controller.h"
#include "progression/level_selection_manager.h"
#include "progression/saved_keys.h"

using namespace eng;

namespace rumble {

namespace {
int progress_of(int map) { return saved::uLevels(map).get(); }
void show(const Ref<Object>& o, bool on) {
    if (o) o->set_active(on);
}
}  // namespace

// ---- maps --------------------------------------------------------------------

void MapSelectBtn::awake() {
    // The unlock is written first because Refresh reads it back from the store to decide the lock.
    UnlockCheck();
    Refresh();
}

void MapSelectBtn::start() {
    Refresh();
    UnlockCheck();
}

void MapSelectBtn::UnlockCheck() {
    // Testing id first keeps map 0 from asking for the progress of map -1. Progress 4 on the map
    // before, levels 0 to 3 won, opens this one; progress 3 does not.
    if (id >= 1 && progress_of(id - 1) > 3) saved::Mode(id).set(1);
}

std::string MapSelectBtn::PercentText(int progress) {
    const float percent = static_cast<float>(progress) / static_cast<float>(kLevelsForFullBar) * 100.0f;
    char out[32];
    // Seven significant digits are about what single precision carries, and %g drops trailing
    // zeros, so progress 7 gives "14" without a decimal point.
    std::snprintf(out, sizeof out, "%.7g", static_cast<double>(percent));
    return out;
}

void MapSelectBtn::Refresh() {
    // Must come before the read below: on a first run map 0 has no saved flag, would read 0 and be
    // drawn locked.
    saved::Mode(0).set(1);
    _mode = saved::Mode(id).get();
    log_info(std::to_string(_mode) + std::to_string(id));
    if (_mode == 1) {
        locked = false;
        show(_text, false);
        show(_lockObj, false);
    } else {
        locked = true;
        show(_lockObj, true);
    }
    if (_btn) _btn->interactable = !locked;
    const int p = progress_of(id);
    if (_percentageText) _percentageText->text = PercentText(p);
    // The bar takes a fraction where the text takes a percentage: progress 25 fills it to 0.5.
    if (_percentageFillImage)
        _percentageFillImage->set_fill_amount(static_cast<float>(p) / static_cast<float>(kLevelsForFullBar));
    if (_outline) _outline->set_enabled(id == AppController::SelectedEnvironment);
}

// ---- chapters ----------------------------------------------------------------

int ChapterBtn::UnlockProgress(int chapter) {
    switch (chapter) {
        case 1: return 9;
        case 2: return 19;
        case 3: return 29;
        // Also reached by numbers outside 0 to 3, for which any progress would be enough, so the
        // caller has to check the range, as awake does.
        default: return 0;
    }
}

void ChapterBtn::awake() {
    // The chapter screen opens for map 0 only, so this reads map 0's progress.
    const int p = progress_of(AppController::SelectedEnvironment);
    // Each button saves only its own chapter. Progress 19 opens chapter 2, since 19 >= 19, while
    // the button of chapter 3 still waits for 29.
    if (id >= 1 && id <= 3 && p >= UnlockProgress(id)) {
        saved::Chapter(id).set(1);
        show(_outline, true);
    }
    Refresh();
}

void ChapterBtn::Refresh() {
    saved::Chapter(0).set(1);
    // The lock follows the saved flag and not the progress, so a chapter opened once stays open.
    _mode = saved::Chapter(id).get();
    locked = _mode != 1;
    show(LockImage, locked);
    if (_btn) _btn->interactable = !locked;
    if (!locked) show(_outline, true);
}

// ---- levels ------------------------------------------------------------------

void LevelSelectBtn::UpdateUI(int ID, LevelSelectionManager* lsm) {
    id = ID;
    // Stored before ChangeUI runs, which takes the pictures through it. A null manager gives a
    // count of 0, which hides the button.
    _LSM = lsm;
    if (_LevelText) _LevelText->text = std::to_string(ID + 1);
    const int count = lsm ? lsm->selected_level_count() : 0;
    const bool exists = ID < count;
    object().set_active(exists);
    // With progress 4, buttons 0 to 4 can be pressed and 5 cannot. On a finished map of 10 levels,
    // progress 10 would also admit button 10; exists rules it out.
    if (_btn) _btn->interactable = exists && progress_of(AppController::SelectedEnvironment) >= ID;
    // Chooses the outline that the next call shows, so the two cannot be swapped.
    ChangeUI(ID);
    UpdateOutlineCrntLevel();
}

void LevelSelectBtn::ChangeUI(int ID) {
    // Hidden while the field still names the old outline, because the branches below may point it
    // at the other one.
    show(Default_Outline, false);
    auto* picture = object().get_component<Image>();
    const LevelCardList* cards = _LSM ? _LSM->my_LevelCardList.get() : nullptr;
    // An opponent's picture needs map 2, one of its first ten levels and a card for it. With six
    // cards, level 6 falls back to the ordinary picture and its number.
    const bool duel = AppController::SelectedEnvironment == 2 && ID < 10 && cards &&
                      ID < static_cast<int>(cards->OneVsOne.size());
    if (duel) {
        if (_LevelText) _LevelText->object().set_active(false);
        if (picture) picture->sprite = cards->OneVsOne[static_cast<std::size_t>(ID)].PlayersImg;
        Default_Outline = OutlineImg_1v1;
    } else {
        if (_LevelText) _LevelText->object().set_active(true);
        if (picture && _LSM) picture->sprite = _LSM->DefaultLvlSprite;
        Default_Outline = OutlineImg_Common;
    }
}

void LevelSelectBtn::SelectLevel() {
    if (_LSM) _LSM->SelectLevel(id);
}

void LevelSelectBtn::ShowOutline(bool on) {
    // Both are hidden first, so a button that switched between the two looks cannot keep its
    // former outline.
    show(OutlineImg_Common, false);
    show(OutlineImg_1v1, false);
    if (on) show(Default_Outline, true);
}

// With progress 4 the button labelled 5 is outlined. When progress equals the level count, the
// matching button is a hidden one, so no outline is seen.
void LevelSelectBtn::UpdateOutlineCrntLevel() { ShowOutline(id == progress_of(AppController::SelectedEnvironment)); }

Object* LevelSelectBtn::outline_in_use() const { return Default_Outline.get(); }
bool LevelSelectBtn::interactable() const { return _btn && _btn->interactable; }

void register_selection_buttons(Registry& registry) {
    reflect<MapSelectBtn>(registry, "MapSelectBtn")
        .field("id", &MapSelectBtn::id)
        .field("levelsToShow", &MapSelectBtn::levelsToShow)
        .field("_lockObj", &MapSelectBtn::_lockObj)
        .field("_percentageFillImage", &MapSelectBtn::_percentageFillImage)
        .field("_percentageText", &MapSelectBtn::_percentageText)
        .field("_outline", &MapSelectBtn::_outline)
        .field("_btn", &MapSelectBtn::_btn)
        .field("_text", &MapSelectBtn::_text)
        .field("locked", &MapSelectBtn::locked)
        .field("_mode", &MapSelectBtn::_mode)
        .check([](const MapSelectBtn& b, DecodeContext& ctx) {
            // A count of 0 is accepted and simply leaves the map without a visible level button.
            if (b.levelsToShow < 0 || b.levelsToShow > 50)
                ctx.fail("levelsToShow from 0 to 50 (the map's levels), found " + std::to_string(b.levelsToShow));
        });
    reflect<ChapterBtn>(registry, "ChapterBtn")
        .field("id", &ChapterBtn::id)
        .field("_btn", &ChapterBtn::_btn)
        .field("_outline", &ChapterBtn::_outline)
        .field("LockImage", &ChapterBtn::LockImage)
        .field("locked", &ChapterBtn::locked)
        .field("_mode", &ChapterBtn::_mode);
    reflect<LevelSelectBtn>(registry, "LevelSelectBtn")
        .field("id", &LevelSelectBtn::id)
        .field("_LevelText", &LevelSelectBtn::_LevelText)
        .field("_btn", &LevelSelectBtn::_btn)
        .field("OutlineImg_Common", &LevelSelectBtn::OutlineImg_Common)
        .field("OutlineImg_1v1", &LevelSelectBtn::OutlineImg_1v1)
        .field("Default_Outline", &LevelSelectBtn::Default_Outline)
        .field("_LSM", &LevelSelectBtn::_LSM)
        .field("_obj", &LevelSelectBtn::_obj)
        .field("_gunshipLevelObjective", &LevelSelectBtn::_gunshipLevelObjective)
        .method("SelectLevel", static_cast<void (LevelSelectBtn::*)()>(&LevelSelectBtn::SelectLevel))
        .method("UpdateOutlineCrntLevel", &LevelSelectBtn::UpdateOutlineCrntLevel);
}

}  // namespace rumble
