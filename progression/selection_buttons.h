#pragma once
// The buttons of the selection scene: one MapSelectBtn per map, one ChapterBtn
// per chapter of map 0, one LevelSelectBtn per level. Each unlocks and shows
// itself from the saved progress of its map:
//   "uLevels" + m   progress of map m, the first level not yet won
//   "Mode" + m      1 once map m is unlocked (map 0 always; map m once map
//                   m - 1 has progress above 3)
//   "Chapter" + c   1 once chapter c of map 0 is unlocked (0 always; 1, 2, 3 at
//                   progress 9, 19, 29)
// Unlocks are written when the buttons are made, never taken back.
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "progression/catalogues.h"

namespace eng {
class Button;
class Image;
class Object;
class Outline;
class Registry;
class Text;
}  // namespace eng

namespace rumble {

class LevelSelectionManager;

// The bar is full at this many won levels.
inline constexpr int kLevelsForFullBar = 50;

class MapSelectBtn : public eng::Component {
public:
    int id = 0;              // the map number
    int levelsToShow = 10;   // the map's levels; 10: its level list does not scroll

    bool is_locked() const { return locked; }

    // Map `id` unlocks once the map before it has progress above 3.
    void UnlockCheck();
    // Lock, bar, number and outline from the saved keys and the play selection.
    void Refresh();

    // p / 50 × 100 in single precision, written as a plain number ("50" for 25).
    static std::string PercentText(int progress);

protected:
    void awake() override;  // at creation: the unlock check, then the refresh
    void start() override;  // first frame: the refresh, then the unlock check again

private:
    friend void register_selection_buttons(eng::Registry&);
    eng::Ref<eng::Object> _lockObj;
    eng::Ref<eng::Image> _percentageFillImage;
    eng::Ref<eng::Text> _percentageText;
    eng::Ref<eng::Outline> _outline;
    eng::Ref<eng::Button> _btn;
    eng::Ref<eng::Object> _text;  // optional caption, hidden once unlocked
    bool locked = true;
    int _mode = 0;
};

class ChapterBtn : public eng::Component {
public:
    int id = 0;  // 0..3
    eng::Ref<eng::Object> LockImage;

    bool is_locked() const { return locked; }

    // The progress at which chapter c of map 0 opens (0 for chapter 0).
    static int UnlockProgress(int chapter);

protected:
    void awake() override;

private:
    friend void register_selection_buttons(eng::Registry&);
    void Refresh();
    eng::Ref<eng::Button> _btn;
    eng::Ref<eng::Object> _outline;
    bool locked = true;
    int _mode = 0;
};

class LevelSelectBtn : public eng::Component {
public:
    int id = 0;  // the level number, given by UpdateUI
    eng::Ref<eng::Text> _LevelText;
    eng::Ref<LevelSelectionManager> _LSM;

    // Numbers the button and makes it playable up to the map's first unwon
    // level; a button past the map's last level is hidden.
    void UpdateUI(int ID, LevelSelectionManager* lsm);
    // The picture and outline: map 2's first ten show the opponent.
    void ChangeUI(int ID);
    void SelectLevel();                        // the button's click
    void UpdateOutlineCrntLevel();             // outline the map's first unwon level
    void ShowOutline(bool on);

    eng::Object* outline_in_use() const;
    bool interactable() const;

private:
    friend void register_selection_buttons(eng::Registry&);
    eng::Ref<eng::Button> _btn;
    eng::Ref<eng::Object> OutlineImg_Common;
    eng::Ref<eng::Object> OutlineImg_1v1;
    eng::Ref<eng::Object> Default_Outline;
    std::shared_ptr<const LevelObjectives> _obj, _gunshipLevelObjective;  // not shown
};

void register_selection_buttons(eng::Registry& registry);

}  // namespace rumble
