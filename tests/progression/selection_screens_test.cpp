// The shipped selection scene (maps, chapters of map 0, levels) through the
// whole game, from saves set up as players leave them: what is unlocked, what
// the buttons show, and what Play starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "progression/app_controller.h"
#include "progression/catalogues.h"
#include "progression/level_selection_manager.h"
#include "progression/saved_keys.h"
#include "progression/selection_buttons.h"
#include "tests/support/menus_fixture.h"

using namespace rumble;

namespace {

// The tests walk the selection scene by pressing its buttons, found by object path, and compare
// the screen with the saved keys, the manager and AppController's selection. The usual order is to
// boot to the menu, write the saved progress, then enter the selection scene, because map buttons
// settle their locks when that scene is made. uLevels(m) holds how many levels of map m are won,
// which is also the index of its first unwon level. Loops over several cases start each one with a
// new game.
std::string map_path(int m) { return "Canvas/ModePanel/Map" + std::to_string(m); }
std::string chapter_path(int c) { return "Canvas/ChapterPanel/Chapter" + std::to_string(c); }
std::string level_path(int n) { return "Canvas/LevelsPanel/LevelView/Content/Level" + std::to_string(n); }

// The component references belong to the loaded scene, so fetch them after to_selection and not
// across a scene change.
struct SelectionTest : ::testing::Test, test::MenusFixture {
    MapSelectBtn& map(int m) { return component<MapSelectBtn>(map_path(m)); }
    LevelSelectBtn& level(int n) { return component<LevelSelectBtn>(level_path(n)); }
    // Dereferences the static Instance, so the selection scene must be loaded first.
    LevelSelectionManager& manager() { return *LevelSelectionManager::Instance; }
    // Map m's button pressed (its binding, MapOk with the button).
    void open_map(int m) { ASSERT_TRUE(press(map_path(m))) << "map " << m << " could not be pressed"; }
    // An ASSERT in a helper leaves only the helper: a failed press is recorded, but the calling
    // test goes on.
    void start() { ASSERT_TRUE(press("Canvas/LevelsPanel/StartBtn")); }
};

TEST_F(SelectionTest, AFreshInstallOpensMapZeroAndChapterZeroWithLevelZeroOfEveryMapPlayable) {
    boot_to_menu();
    to_selection();
    // Nothing in this test writes the key, so the game itself has opened map 0 by now.
    EXPECT_EQ(saved::Mode(0).get(), 1) << "the key appears";
    for (int m = 0; m < 5; ++m) {
        SCOPED_TRACE("map " + std::to_string(m));
        EXPECT_EQ(map(m).is_locked(), m != 0);
        EXPECT_EQ(pressable(map_path(m)), m == 0);
        EXPECT_EQ(shown(map_path(m) + "/Lock"), m != 0);
        // The label is the bare number, without a percent sign.
        EXPECT_EQ(component<eng::Text>(map_path(m) + "/Percent").text, "0");
        EXPECT_EQ(component<eng::Image>(map_path(m) + "/Bar/Fill").fill_amount(), 0.0f);
    }
    EXPECT_TRUE(shown("Canvas/ModePanel/Finger")) << "the tutorial points at map 0";
    open_map(0);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(pressable(chapter_path(c)), c == 0) << "chapter " << c;
    // Level 0 of every map, locked maps included, is the playable one.
    for (int m = 0; m < 5; ++m) {
        // Called directly because the buttons of locked maps cannot be pressed. With no levels won
        // the first unwon level is 0, so level 1 stays closed.
        manager().MapOk(&map(m));
        EXPECT_TRUE(level(0).interactable()) << "map " << m;
        EXPECT_FALSE(level(1).interactable()) << "map " << m;
    }
}

// Map m opens once map m-1 has more than 3 levels won, when the map screen is
// made; the level list's back button opens it from 2.
TEST_F(SelectionTest, MapTwoOpensAtFourLevelsOfMapOneAndAtTwoAfterTheBackSweep) {
    // The two ways of opening have different thresholds, so each case states the result of both.
    struct Case {
        int progress;
        bool open_at_creation, open_after_sweep;
    };
    // 3 is not more than 3, so map 2 starts locked, and the sweep then opens it; 4 opens it at
    // once; 2 is the lowest count the sweep accepts; 1 opens it neither way.
    for (const Case c : {Case{3, false, true}, Case{4, true, true}, Case{2, false, true}, Case{1, false, false}}) {
        SCOPED_TRACE("progress " + std::to_string(c.progress) + " on map 1");
        // A case may leave Mode(2) at 1, which would open the map in the next one, so each starts
        // from a new save.
        new_game();
        boot_to_menu();
        // Map 1 must be open as well, since open_map presses its real button.
        saved::uLevels(0).set(4);  // map 1 open
        saved::uLevels(1).set(c.progress);
        to_selection();
        EXPECT_EQ(map(2).is_locked(), !c.open_at_creation);
        open_map(1);
        ASSERT_TRUE(press("Canvas/LevelsPanel/BackBtn"));
        EXPECT_TRUE(shown("Canvas/ModePanel")) << "back to the maps";
        // The saved key and the button are checked apart: the sweep has to write the one and
        // refresh the other without the scene being made again.
        EXPECT_EQ(saved::Mode(2).get() == 1, c.open_after_sweep);
        EXPECT_EQ(map(2).is_locked(), !c.open_after_sweep) << "the map screen shows it at once";
    }
}

TEST_F(SelectionTest, ChaptersOpenAtNineNineteenAndTwentyNineLevelsOfMapZero) {
    struct Case {
        int progress;
        bool open[4];
    };
    // The pairs 8 and 9, 18 and 19 stand on either side of a threshold: 8 wins leave chapter 1
    // locked, 9 open it.
    for (const Case c : {Case{0, {true, false, false, false}}, Case{8, {true, false, false, false}},
                         Case{9, {true, true, false, false}}, Case{18, {true, true, false, false}},
                         Case{19, {true, true, true, false}}, Case{29, {true, true, true, true}}}) {
        SCOPED_TRACE("progress " + std::to_string(c.progress));
        new_game();
        boot_to_menu();
        saved::uLevels(0).set(c.progress);
        to_selection();
        open_map(0);
        for (int ch = 0; ch < 4; ++ch) {
            // The lock flag, the button, the lock picture and the saved key must agree for each
            // chapter.
            EXPECT_EQ(!component<ChapterBtn>(chapter_path(ch)).is_locked(), c.open[ch]) << "chapter " << ch;
            EXPECT_EQ(pressable(chapter_path(ch)), c.open[ch]) << "chapter " << ch;
            EXPECT_EQ(shown(chapter_path(ch) + "/Lock"), !c.open[ch]) << "chapter " << ch;
            EXPECT_EQ(saved::Chapter(ch).get() == 1, c.open[ch]) << "chapter " << ch;
        }
    }
}

TEST_F(SelectionTest, TheBarIsFullAtFiftyLevelsAndTheNumberIsAPlainPercentage) {
    struct Case {
        int progress;
        const char* text;
        float fill;
    };
    // Each level won counts 2 percent, so 7 wins read "14". PercentText is static and needs no
    // scene, so this runs before the boot.
    for (const Case c : {Case{0, "0", 0}, Case{1, "2", 0.02f}, Case{3, "6", 0.06f}, Case{7, "14", 0.14f},
                         Case{25, "50", 0.5f}, Case{40, "80", 0.8f}, Case{50, "100", 1}}) {
        EXPECT_EQ(MapSelectBtn::PercentText(c.progress), c.text) << c.progress;
        (void)c.fill;
    }
    boot_to_menu();
    saved::uLevels(0).set(25);
    // Map 2 has no wins here, so map 3 stays locked, yet its label and bar still show its
    // progress: 7 / 50 = 0.14.
    saved::uLevels(3).set(7);
    to_selection();
    EXPECT_EQ(component<eng::Text>(map_path(0) + "/Percent").text, "50");
    EXPECT_FLOAT_EQ(component<eng::Image>(map_path(0) + "/Bar/Fill").fill_amount(), 0.5f);
    EXPECT_EQ(component<eng::Text>(map_path(3) + "/Percent").text, "14");
    EXPECT_FLOAT_EQ(component<eng::Image>(map_path(3) + "/Bar/Fill").fill_amount(), 0.14f);
}

TEST_F(SelectionTest, MapTwoShowsItsOpponentsOnItsFirstTenLevelsAndNumbersFromTheEleventh) {
    boot_to_menu();
    // Four wins on map 0 open map 1, and four on map 1 open map 2. Twelve on map 2 make level 12
    // its first unwon one.
    saved::uLevels(0).set(4);
    saved::uLevels(1).set(4);
    saved::uLevels(2).set(12);
    to_selection();
    open_map(2);
    const LevelCardList& cards = *manager().my_LevelCardList;
    // Buttons 9 and 10 stand on either side of the change from pictures to numbers.
    for (int n : {0, 9, 10, 11}) {
        SCOPED_TRACE("level button " + std::to_string(n));
        const bool duel = n < 10;
        EXPECT_EQ(shown(level_path(n) + "/LevelText"), !duel);
        // The text is set to n + 1 even on the duel buttons, where it is hidden.
        EXPECT_EQ(component<eng::Text>(level_path(n) + "/LevelText").text, std::to_string(n + 1));
        const auto& sprite = component<eng::Image>(level_path(n)).sprite;
        EXPECT_EQ(sprite, duel ? cards.OneVsOne[static_cast<std::size_t>(n)].PlayersImg : manager().DefaultLvlSprite);
        // Compares addresses: the button must point at its own child object of the right kind.
        EXPECT_EQ(level(n).outline_in_use(), &at(level_path(n) + (duel ? "/Outline1v1" : "/Outline")));
    }
    // The first unwon level is outlined, in its own kind of outline.
    EXPECT_TRUE(shown(level_path(12) + "/Outline"));
    EXPECT_FALSE(shown(level_path(11) + "/Outline"));
    // Back on map 1 the pictures give way to numbers again.
    ASSERT_TRUE(press("Canvas/LevelsPanel/BackBtn"));
    open_map(1);
    EXPECT_TRUE(shown(level_path(0) + "/LevelText"));
    // The same buttons serve every map, so opening map 1 has to put the default sprite back over
    // the picture.
    EXPECT_EQ(component<eng::Image>(level_path(0)).sprite, manager().DefaultLvlSprite);
}

// Play without a pressed level starts the first unwon one; a pressed level
// stays; with progress 0 it is level 0 either way; a finished map plays its
// last level (not one past it).
TEST_F(SelectionTest, PlayStartsThePressedLevelOrTheFirstUnwonOneAndOnAFinishedMapItsLast) {
    struct Case {
        int map, progress, pressed;  // pressed: -1 none
        int plays;
    };
    // With 5 wins and nothing pressed, level 5 starts; pressing 3 starts 3. Map 1 has 20 levels
    // and map 0 has 40, so finished maps would point at 20 and 40, and are held to 19 and 39.
    for (const Case c : {Case{1, 5, -1, 5}, Case{1, 5, 3, 3}, Case{1, 0, -1, 0}, Case{1, 0, 0, 0},
                         Case{1, 20, -1, 19}, Case{1, 20, 7, 7}, Case{0, 40, -1, 39}}) {
        SCOPED_TRACE("map " + std::to_string(c.map) + ", progress " + std::to_string(c.progress) + ", pressed " +
                     std::to_string(c.pressed));
        new_game();
        boot_to_menu();
        // Map 0 gets the progress under test when it is the map played; otherwise it gets 4 wins,
        // enough to open map 1.
        saved::uLevels(0).set(c.map == 0 ? c.progress : 4);
        saved::uLevels(c.map).set(c.progress);
        to_selection();
        open_map(c.map);
        // Map 0 shows its chapters before the level list; map 1 goes straight to the list.
        if (c.map == 0) {
            ASSERT_TRUE(press(chapter_path(0)));
        }
        if (c.pressed >= 0) {
            ASSERT_TRUE(press(level_path(c.pressed)));
        }
        start();
        // Read straight after the press, before the game scene loads; the checks below show that
        // the choice survives the load.
        EXPECT_EQ(AppController::SelectedLevelId, c.plays);
        ASSERT_TRUE(until_scene(3));
        EXPECT_EQ(AppController::SelectedEnvironment, c.map);
        frames(5);
        EXPECT_TRUE(shown("Maps/Map" + std::to_string(c.map) + "/Level" + std::to_string(c.plays)));
    }
}

TEST_F(SelectionTest, ALevelPressedOnOneMapIsForgottenWhenAnotherMapIsChosen) {
    boot_to_menu();
    saved::uLevels(0).set(4);
    // Nine wins make level 8 playable, so the press below can succeed.
    saved::uLevels(1).set(9);
    saved::uLevels(3).set(2);
    to_selection();
    open_map(1);
    ASSERT_TRUE(press(level_path(8)));
    EXPECT_TRUE(manager().level_pressed());
    ASSERT_TRUE(press("Canvas/LevelsPanel/BackBtn"));
    saved::Mode(3).set(1);
    manager().MapOk(&map(3));  // map 3 opened by hand: its button was made locked
    start();
    EXPECT_EQ(AppController::SelectedLevelId, 2) << "map 3's first unwon level, not map 1's pressed 8";
}

TEST_F(SelectionTest, OnlyTheMapsLevelsHaveButtonsAndOnlyUpToItsFirstUnwonLevelArePlayable) {
    boot_to_menu();
    saved::uLevels(0).set(4);
    saved::uLevels(1).set(20);  // finished
    to_selection();
    open_map(1);
    // All forty buttons exist for every map. On map 1 those from 20 up are hidden and must not be
    // playable either, though the map is finished.
    for (int n = 0; n < 40; ++n) {
        EXPECT_EQ(shown(level_path(n)), n < 20) << n;
        EXPECT_EQ(level(n).interactable(), n < 20) << n;
    }
    ASSERT_TRUE(press("Canvas/LevelsPanel/BackBtn"));
    open_map(0);
    ASSERT_TRUE(press(chapter_path(0)));
    // Four wins make levels 0 to 4 playable, level 4 being the first unwon one; the rest stay
    // visible but closed.
    for (int n : {0, 4, 5, 39}) EXPECT_EQ(level(n).interactable(), n <= 4) << n;
    for (int n : {0, 39}) EXPECT_TRUE(shown(level_path(n))) << n;
}

// A chapter puts the view on its page and holds it there; a map of ten levels
// does not scroll, and a longer one after it scrolls again.
TEST_F(SelectionTest, ChaptersPlaceTheViewAndScrollingComesBackForALongerMap) {
    boot_to_menu();
    // 29 wins open all four chapters, and map 1 as well; the 4 wins on map 1 open map 2.
    saved::uLevels(0).set(29);
    saved::uLevels(1).set(4);
    saved::uLevels(2).set(4);
    to_selection();
    // One view serves all the maps and the scene is not reloaded below, so this reference stays
    // good.
    eng::ScrollRect& view = component<eng::ScrollRect>("Canvas/LevelsPanel/LevelView");
    const float at[4] = {0.0f, 0.3375154f, 0.6713488f, 1.0f};
    for (int c = 0; c < 4; ++c) {
        open_map(0);
        ASSERT_TRUE(press(chapter_path(c)));
        EXPECT_EQ(AppController::SelectedChapter, c);
        EXPECT_FLOAT_EQ(view.horizontal_normalized_position(), at[c]) << "chapter " << c;
        EXPECT_FALSE(view.horizontal);
        ASSERT_TRUE(press("Canvas/LevelsPanel/BackBtn"));  // to the chapters
        ASSERT_TRUE(press("Canvas/ChapterPanel/BackBtn"));  // to the maps
    }
    // Set on the live button before it is pressed, so the shorter list takes effect on opening.
    map(1).levelsToShow = 10;
    open_map(1);
    EXPECT_FALSE(view.horizontal);
    // The last chapter left the view at 1, so opening a short map has to move it back to the
    // start.
    EXPECT_EQ(view.horizontal_normalized_position(), 0.0f);
    ASSERT_TRUE(press("Canvas/LevelsPanel/BackBtn"));
    open_map(2);
    EXPECT_TRUE(view.horizontal) << "switched on again for twenty levels";
    // Starting from 0, a step of 0.5 ends at 0.5, which shows that the view really moves again and
    // not just that its switch is on.
    EXPECT_TRUE(view.scroll_by({0.5f, 0}));
    EXPECT_FLOAT_EQ(view.horizontal_normalized_position(), 0.5f);
}

TEST_F(SelectionTest, EachButtonPlaysItsSoundAndBackLeavesForTheMenuAtOnce) {
    boot_to_menu();
    to_selection();
    struct Case {
        std::string button, sound;
    };
    open_map(0);
    EXPECT_NE(std::ranges::count(playing(), "Btn2Sound"), 0) << "map";
    // The order is a walk through the screens: chapter 0 opens the levels, a level is pressed, and
    // Back returns to the chapters.
    for (const Case& c : {Case{chapter_path(0), "Btn2Sound"}, Case{level_path(0), "Btn1Sound"},
                          Case{"Canvas/LevelsPanel/BackBtn", "Btn3Sound"}}) {
        // The map and chapter buttons share a sound, so without this wait the map's sound, still
        // playing, could pass for the chapter's.
        frames(60);  // the last one has ended
        ASSERT_TRUE(press(c.button)) << c.button;
        EXPECT_NE(std::ranges::count(playing(), c.sound), 0) << c.button;
    }
    // The walk ended on the chapters, so leaving takes two presses: to the maps, then to the menu.
    ASSERT_TRUE(press("Canvas/ChapterPanel/BackBtn"));
    ASSERT_TRUE(press("Canvas/ModePanel/BackBtn"));
    EXPECT_EQ(scene(), 1) << "no loading screen: the menu is there the next frame";
}

}  // namespace
