// The play selection: nothing chosen plays map 0, level 0; a choice holds
// across scene loads (into the game, the next level, back to the menus); each
// new engine, as each headless match makes, starts again from nothing chosen.
#include <gtest/gtest.h>

#include <array>

#include "platform/core/engine.h"
#include "progression/app_controller.h"
#include "progression/register_progression.h"
#include "tests/support/game_fixture.h"

using namespace rumble;

namespace {

std::array<int, 3> selection() {
    return {AppController::SelectedEnvironment, AppController::SelectedLevelId, AppController::SelectedChapter};
}
void choose(int map, int level, int chapter) {
    AppController::SelectedEnvironment = map;
    AppController::SelectedLevelId = level;
    AppController::SelectedChapter = chapter;
}

TEST(PlaySelection, EachEngineStartsWithNothingChosen) {
    register_progression_types(eng::Registry::global());  // as the game's assembly does
    EXPECT_EQ(selection(), (std::array<int, 3>{0, 0, 0}));  // the program's start
    choose(4, 7, 2);                                          // a match played before this one
    eng::Engine engine;
    EXPECT_EQ(selection(), (std::array<int, 3>{0, 0, 0}));
}

const std::string kMenu = R"({"name": "Menu", "objects": [{"name": "App", "components": [{"type": "AppController"}]}]})";
const std::string kGame = R"({"name": "Game", "objects": [{"name": "App", "components": [{"type": "AppController"}]}]})";

struct PlaySelectionScenes : ::testing::Test, test::GameFixture {
    void load(int scene) {
        scenes->load_scene(scene);
        frames(3);
        ASSERT_EQ(active_scene(), scene);
    }
};

TEST_F(PlaySelectionScenes, AChoiceHoldsAcrossSceneLoadsUntilChangedAgain) {
    register_progression_types(eng::Registry::global());
    ASSERT_TRUE(boot({kMenu, kGame}));
    frames(2);
    EXPECT_EQ(selection(), (std::array<int, 3>{0, 0, 0}));

    choose(2, 5, 1);  // as the map, chapter and level screens write them
    load(1);
    EXPECT_EQ(selection(), (std::array<int, 3>{2, 5, 1}));

    AppController::SelectedLevelId += 1;  // the next-level button, then the game again
    load(1);
    EXPECT_EQ(selection(), (std::array<int, 3>{2, 6, 1}));

    load(0);  // back to the menus: as they were
    EXPECT_EQ(selection(), (std::array<int, 3>{2, 6, 1}));
}

}  // namespace
