// The level set-up through a small game scene: the teams a mode makes of its
// spawn points, the one arena and the sky a level shows, the fixed opponent
// left unset, the object the mode manager hides, and a selection the scene
// does not hold (a level past the map's last, a map without an object).
#include <gtest/gtest.h>

#include "match/lvl_manager.h"
#include "platform/camera/sky.h"
#include "tests/support/match_fixture.h"

using namespace rumble;
using test::LevelLayout;
using test::MatchLayout;

namespace {

// play_level puts the level into a layout of one map with one level, so the tests below reach it
// as level_path(0, 0). Tests that need several maps or levels, or their own mode manager, build a
// MatchLayout and call play themselves.
struct LevelTest : ::testing::Test, test::MatchFixture {
    // Dereferences the singleton unchecked, so call it only after play or play_level has brought
    // the scene up.
    LvlManager& level() { return *LvlManager::Instance; }
    void play_level(LevelLayout l) {
        MatchLayout layout;
        layout.maps = {{std::move(l)}};
        play(layout);
    }
};

// One row of the table. The teams times their size need not use up the points: seven points in
// _2v2 make 3 teams of 2 and leave one point over.
struct ModeCase {
    const char* mode;
    int spawns, teams, team_size;
};
// GoogleTest finds this by argument-dependent lookup when it prints the parameter; without it a
// failing case would show the struct's raw bytes.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.mode << " with " << c.spawns << " points"; }

class ModeTable : public LevelTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ModeTable, TheModeAndTheSpawnPointsMakeTheTeams) {
    const ModeCase& c = GetParam();
    play_level(LevelLayout{}.with_mode(c.mode).with_spawns(c.spawns));
    EXPECT_EQ(level().GetTotalTeams(), c.teams);
    EXPECT_EQ(level().GetTeamSize(), c.team_size);
}

// In the _1v1, _2v2 and _4v4 rows the team count is the points divided by the team size, rounded
// down: 7 / 4 gives one team. _Touchdown stays at two teams of one whatever the points, so six
// points leave 6 - 2 = 4 fighters outside the teams.
INSTANTIATE_TEST_SUITE_P(Cases, ModeTable,
                         ::testing::Values(ModeCase{"_1v1", 4, 4, 1}, ModeCase{"_1v1", 6, 6, 1},
                                           ModeCase{"_2v2", 8, 4, 2},
                                           ModeCase{"_2v2", 7, 3, 2},  // point 6 stays empty
                                           ModeCase{"_4v4", 8, 2, 4}, ModeCase{"_4v4", 7, 1, 4},
                                           ModeCase{"_Touchdown", 2, 2, 1},
                                           ModeCase{"_Touchdown", 6, 2, 1}));  // four neutral fighters

TEST_F(LevelTest, TheLevelShowsItsOneArenaAndItsSkyAndSpawnsThePlayerAtPointZero) {
    play_level(LevelLayout{}.with_spawns(3).with_arena("Enviornment13").with_sky("Skybox3"));
    // Arenas are numbered from 1, hence the inclusive bound. Comparing with a == 13 fails both
    // when arena 13 is hidden and when another arena is left showing.
    for (int a = 1; a <= kArenas; ++a)
        EXPECT_EQ(shown("Arenas/Arena" + std::to_string(a)), a == 13) << "arena " << a;
    // Fatal, because the next line dereferences the sky.
    ASSERT_NE(eng::RenderSettings::skybox, nullptr);
    EXPECT_FLOAT_EQ(eng::RenderSettings::skybox->zenith.b, 2);  // test-match/sky2.json
    EXPECT_EQ(level().GetSpecificEnemy(), PlayerType::None);
    // Pins the number behind None as well as the name: adding or moving an enumerator ahead of it
    // fails here.
    EXPECT_EQ(static_cast<int>(level().GetSpecificEnemy()), 13);

    ASSERT_TRUE(game().ActivePlayer);
    // Exact equality: the fighter must stand on the point itself, not just near it.
    EXPECT_EQ(game().ActivePlayer->transform().position(), at(level_path(0, 0) + "/Spawn0").transform().position());
    EXPECT_TRUE(shown(level_path(0, 0)));
}

TEST_F(LevelTest, AnOpponentSetInTheLevelIsKept) {
    play_level(LevelLayout{}.with_specific("Skully"));
    EXPECT_EQ(level().GetSpecificEnemy(), PlayerType::Skully);
}

TEST_F(LevelTest, OnlyTheChosenMapAndLevelAreActive) {
    MatchLayout layout;
    // The maps differ in length, and only level 2 of map 1 is given the prize of 7, so the last
    // check shows that LvlManager::Instance belongs to the chosen level.
    layout.maps = {{LevelLayout{}, LevelLayout{}}, {LevelLayout{}, LevelLayout{}, LevelLayout{}.with_prize(7)}};
    play(layout, 1, 2);
    EXPECT_FALSE(shown("Maps/Map0"));
    EXPECT_TRUE(shown("Maps/Map1"));
    for (int l = 0; l < 3; ++l) EXPECT_EQ(shown(level_path(1, l)), l == 2) << "level " << l;
    EXPECT_EQ(level().LevelPrize, 7);
}

TEST_F(LevelTest, TheModeManagerHidesTheObjectOfTheFirstOneAgainstOneEntryOnly) {
    MatchLayout layout;
    // Authored _4v4, but its first frame looks for _1v1.
    layout.mode_manager = R"({"type": "ModeManager", "Mode": "_4v4", "ModeObjs": [
        {"Mod": "_4v4", "_modeObject": "ModeSwitch/A"}, {"Mod": "_1v1", "_modeObject": "ModeSwitch/B"},
        {"Mod": "_1v1", "_modeObject": "ModeSwitch/C"}]})";
    // A stays although its Mod equals the manager's own Mode, and C stays although its Mod matches
    // as well: the search ends at B, the first match in list order.
    play(layout);
    EXPECT_TRUE(shown("ModeSwitch/A"));
    EXPECT_FALSE(shown("ModeSwitch/B"));
    EXPECT_TRUE(shown("ModeSwitch/C"));
}

// One selection that the scene can't serve, with the map and level that must be played in its
// place and the error that must be logged.
struct OffTheMapCase {
    const char* what;
    int maps, levels;     // the scene: this many maps of this many levels
    int map, level;       // the selection
    int played_map, played_level;
    const char* error;
};
void PrintTo(const OffTheMapCase& c, std::ostream* os) { *os << c.what; }

class OffTheMap : public LevelTest, public ::testing::WithParamInterface<OffTheMapCase> {};

// The map is settled first and the level is then checked against the map that is played. Selecting
// map 5, level 4 in a scene of two maps with two levels falls back to map 0, where level 4 becomes
// level 1, its last.
TEST_P(OffTheMap, ASelectionTheSceneLacksIsSaidAndTheNearestIsPlayed) {
    const OffTheMapCase& c = GetParam();
    MatchLayout layout;
    layout.maps.assign(static_cast<std::size_t>(c.maps), std::vector<LevelLayout>(static_cast<std::size_t>(c.levels)));
    play(layout, c.map, c.level);
    // The corrected numbers must be written back to the selection itself, not just used to pick
    // the objects to show.
    EXPECT_EQ(AppController::SelectedEnvironment, c.played_map);
    EXPECT_EQ(AppController::SelectedLevelId, c.played_level);
    EXPECT_TRUE(shown(level_path(c.played_map, c.played_level)));
    EXPECT_EQ(text("Canvas/UI/Level"), std::to_string(c.played_level + 1));
    EXPECT_TRUE(logged(c.error)) << ::testing::PrintToString(errors());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OffTheMap,
    ::testing::Values(
        OffTheMapCase{"level past the end", 2, 3, 1, 7, 1, 2,
                      "level number 7 is not on map 1 (it has 3 levels, numbers 0 to 2): playing level number 2"},
        OffTheMapCase{"level one past the end", 1, 3, 0, 3, 0, 2,
                      "level number 3 is not on map 0 (it has 3 levels, numbers 0 to 2): playing level number 2"},
        OffTheMapCase{"negative level", 1, 3, 0, -1, 0, 0,
                      "level number -1 is not on map 0 (it has 3 levels, numbers 0 to 2): playing level number 0"},
        OffTheMapCase{"map without an object", 2, 2, 5, 1, 0, 1,
                      "map number 5 has no map object (the game scene has 2 maps): playing map 0"},
        OffTheMapCase{"map without an object and a level past map 0's end", 2, 2, 5, 4, 0, 1,
                      "level number 4 is not on map 0 (it has 2 levels, numbers 0 to 1): playing level number 1"}),
    [](const auto& info) { return test::case_name(info.param.what); });

// Level 1 is the last of two, the highest number that needs no correction. Only errors with the
// level wording fail this test; others are let through.
TEST_F(LevelTest, ASelectionOnTheMapsLogsNoError) {
    MatchLayout layout;
    layout.maps = {{LevelLayout{}, LevelLayout{}}};
    play(layout, 0, 1);
    for (auto& e : errors()) EXPECT_EQ(e.find("is not on map"), std::string::npos) << e;
    EXPECT_EQ(AppController::SelectedLevelId, 1);
}

}  // namespace
