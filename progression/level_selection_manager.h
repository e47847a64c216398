#pragma once
// The selection scene: the map screen, the chapter screen of map 0 and the
// level list, a horizontally scrolling view. It writes the play selection
// (AppController) and loads the game scene.
//
// Faults of the old screens mended here:
//   - StartBtn on a finished map would pick level "progress", one past the
//     last: it plays the map's last level instead, and a level button is
//     playable only below the map's level count;
//   - a level pressed on one map was played on another: choosing a map
//     forgets the pressed level;
//   - scrolling, switched off for a map of 10 levels, is switched on again for
//     a longer one;
//   - the back sweep's unlocks show on the map screen as soon as it shows again.
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "progression/catalogues.h"

namespace eng {
class Object;
class Registry;
class ScrollRect;
struct Sprite;
}  // namespace eng

namespace rumble {

class ChapterBtn;
class LevelSelectBtn;
class MapSelectBtn;
class SceneLoader;

class LevelSelectionManager : public eng::Component {
public:
    static eng::Ref<LevelSelectionManager> Instance;

    std::shared_ptr<const LevelCardList> my_LevelCardList;  // map 2's opponents
    std::shared_ptr<const eng::Sprite> DefaultLvlSprite;    // an ordinary level's picture

    // Normalised scroll positions of the level list that show each chapter.
    static constexpr float kChapterPositions[4] = {0.0f, 0.3375154f, 0.6713488f, 1.000005f};

    void SelectMap(int id);
    void MapOk(MapSelectBtn* _MSB);
    void SelectChapter(ChapterBtn* _cb);
    void ChapterNextBtn(ChapterBtn* _cb);
    void SelectLevel(int _id);
    void StartBtn();
    void NextBtn();
    void BackBtn();   // to the main menu, at once
    void BackBtn1();  // the level and chapter screens' back: the unlock sweep, then one screen back
    void UpdateSlider();

    // The selected map's button and its level count (its levelsToShow).
    MapSelectBtn* selected_map_button() const;
    int selected_level_count() const;
    bool level_pressed() const { return isclicked; }

protected:
    void awake() override;
    void start() override;
    void update() override;  // Escape: the back button of the screen shown

private:
    friend void register_level_selection_manager(eng::Registry&);
    void PrepareLevels();
    void ShowMapScreen();
    void UnlockSweep();

    eng::Ref<eng::Object> _modePanel;
    eng::Ref<eng::Object> _levelsPanel;
    eng::Ref<eng::Object> _chapterPanel;
    std::vector<eng::Ref<MapSelectBtn>> _mapBtns;
    eng::Ref<eng::ScrollRect> Scrollbar;
    eng::Ref<SceneLoader> _loading;
    std::vector<eng::Ref<LevelSelectBtn>> _levelselctBtns;
    std::vector<eng::Ref<eng::Object>> _fingerImages;
    bool isclicked = false;
};

void register_level_selection_manager(eng::Registry& registry);

}  // namespace rumble
