// The match screens' buttons through a small game scene: the level text, the
// pause that holds every sequence and the resume, the restart, home and next
// buttons with their sounds and loads, and a second press while a load runs.
#include <gtest/gtest.h>

#include "match/loading.h"
#include "match/lvl_manager.h"
#include "tests/support/match_fixture.h"

using namespace rumble;
using test::LevelLayout;
using test::MatchLayout;
using Lines = std::vector<std::string>;

namespace {

// Adds what the button tests need on top of the shared fixture: a scene of two maps of unequal
// length, the loader, and a wait for the scene to be replaced.
struct ScreensTest : ::testing::Test, test::MatchFixture {
    // Map 0 of six levels, map 1 of three.
    void play_at(int map, int level) {
        MatchLayout layout;
        // Levels 0 to 5 and 0 to 2. The Next tests start low enough on map 0 to have a level to go
        // to: 4 leads to 5, and 1 leads to 2 and then 3.
        layout.maps = {std::vector<LevelLayout>(6), std::vector<LevelLayout>(3)};
        play(layout, map, level);
    }
    // Looked up anew on each call, because a reload replaces the scene's objects; don't keep the
    // reference across one.
    Loading& loader() { return *at("Canvas").get_component<Loading>(); }
    // Runs until the game scene was loaded again and its first frames ran.
    bool reloaded(GameManager* old) {
        // The old pointer is only compared, not dereferenced, since its object goes away with the
        // scene. Instance may be empty between the two scenes, so the loop also waits while it is.
        // It gives up after 200 frames and the return value then reports the failure.
        for (int i = 0; i < 200 && (GameManager::Instance.get() == old || !GameManager::Instance); ++i) step(1);
        step(2);
        return GameManager::Instance && GameManager::Instance.get() != old;
    }
};

TEST_F(ScreensTest, TheLevelTextShowsTheLevelNumberPlusOneAndTheNextButtonTheOneAfter) {
    play_at(0, 4);
    EXPECT_EQ(text("Canvas/UI/Level"), "5");
    GameManager* old = &game();
    // Taken before the press, so that a sound started by the press itself is heard at 0.0.
    std::uint64_t from = frame();
    ui().NextBtn();
    // The selection moves at the press, before the load is done; the text follows only once the
    // new scene is up.
    EXPECT_EQ(AppController::SelectedLevelId, 5);
    EXPECT_TRUE(shown("Canvas/Loading"));
    ASSERT_TRUE(reloaded(old));
    EXPECT_EQ(text("Canvas/UI/Level"), "6");
    EXPECT_TRUE(shown(level_path(0, 5)));
    Lines heard = sounds_since(from);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard[0], "Btn2Sound@0.0");
}

TEST_F(ScreensTest, PauseHoldsTheVictorySequenceAndResumeCarriesItOn) {
    play_at(0, 0);
    game().LvlComplete();
    run_seconds(4);  // one second into the three before the panel
    ASSERT_FALSE(shown("Canvas/UI"));
    ui().Pausebtn();
    EXPECT_TRUE(ui()._gamePaused);
    EXPECT_TRUE(shown("Canvas/Pause"));
    // The zero time scale is what the waiting sequences are held by, so both ends of the pause
    // check it.
    EXPECT_FLOAT_EQ(engine.time().time_scale, 0);
    std::uint64_t paused_at = frame();
    run_seconds(10);
    EXPECT_FALSE(shown("Canvas/Complete"));
    EXPECT_EQ(sounds_since(paused_at), Lines{});

    ui().resume();
    EXPECT_FALSE(ui()._gamePaused);
    EXPECT_FALSE(shown("Canvas/Pause"));
    EXPECT_FLOAT_EQ(engine.time().time_scale, 1);
    std::uint64_t resumed_at = frame();
    // Four of the six seconds had passed at the pause, so two remain, and the ten paused seconds
    // add nothing. The list is compared in order: the interstitial is asked for before the panel
    // opens, at the same time.
    EXPECT_EQ(watch({"Canvas/Complete"}, 3), (Lines{"interstitial@2.0", "Canvas/Complete:on@2.0"}));
    Lines heard = sounds_since(resumed_at);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard[0], "Btn1Sound@0.0");
}

TEST_F(ScreensTest, PauseHoldsTheStarSequence) {
    play_at(0, 0);
    // Switching the panel on directly starts the stars without playing through the victory's wait.
    at("Canvas/Complete").set_active(true);
    run_seconds(0.8);  // star 0 is up
    ui().Pausebtn();
    run_seconds(5);
    EXPECT_TRUE(shown("Canvas/Complete/Star0"));
    EXPECT_FALSE(shown("Canvas/Complete/Star1"));
    ui().resume();
    run_seconds(2);
    EXPECT_TRUE(shown("Canvas/Complete/Star3"));
}

TEST_F(ScreensTest, RestartFromThePausePanelRunsAgainAtFullSpeedAndAsksForAnInterstitial) {
    play_at(1, 2);
    ui().Pausebtn();
    GameManager* old = &game();
    int requests = interstitial_requests();
    std::uint64_t from = frame();
    ui().RestartBtn();
    // Checked before another frame runs, so the press itself has to end the pause's zero scale.
    EXPECT_FLOAT_EQ(engine.time().time_scale, 1);
    EXPECT_EQ(interstitial_requests(), requests + 1);
    ASSERT_TRUE(reloaded(old));
    EXPECT_EQ(AppController::SelectedLevelId, 2);
    EXPECT_TRUE(shown(level_path(1, 2)));
    EXPECT_FALSE(ui()._gamePaused);
    EXPECT_EQ(sounds_since(from)[0], "Btn2Sound@0.0");
}

// The button is held as a pointer to a UIManager method, so one test body serves both exits.
struct DefeatExit {
    const char* name;
    void (UIManager::*press)();
    bool you_lose_after;
};
void PrintTo(const DefeatExit& c, std::ostream* os) { *os << c.name; }

class FromTheDefeat : public ScreensTest, public ::testing::WithParamInterface<DefeatExit> {};

// Restart stops the defeat's sound; going home does not.
TEST_P(FromTheDefeat, RestartStopsYouLoseHomeLeavesItPlaying) {
    const DefeatExit& c = GetParam();
    play_at(0, 0);
    game().LvlFailed();
    run_seconds(1.5);
    // Without this the Restart row would pass even if the sound had never started.
    ASSERT_TRUE(playing("YouLose"));
    (ui().*c.press)();
    step(1);
    EXPECT_EQ(playing("YouLose"), c.you_lose_after);
}

// The names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, FromTheDefeat,
                         ::testing::Values(DefeatExit{"Restart", &UIManager::RestartBtn, false},
                                           DefeatExit{"Home", &UIManager::HomeBtn, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreensTest, HomeLoadsTheMainMenuAtFullSpeedWithItsSound) {
    play_at(0, 0);
    ui().Pausebtn();
    std::uint64_t from = frame();
    ui().HomeBtn();
    EXPECT_FLOAT_EQ(engine.time().time_scale, 1);
    ASSERT_TRUE(run_until_scene(1));
    EXPECT_EQ(sounds_since(from)[0], "Btn3Sound@0.0");
}

// The expected values are those after a single press. Had a second one counted, Next would end on
// level 3 instead of 2 and Restart would ask for two interstitials.
struct PressCase {
    const char* name;
    void (UIManager::*press)();
    int level_after;  // from level 1
    int requests;     // interstitials asked for
};
void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class SecondPress : public ScreensTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(SecondPress, WhileTheLoadRunsASecondPressOfAnyLeavingButtonIsIgnored) {
    const PressCase& c = GetParam();
    play_at(0, 1);
    int requests = interstitial_requests();
    (ui().*c.press)();
    // The load is identified by its pointer: finding the same one after the further presses shows
    // that none of them began another load.
    auto first = loader().current_load();
    ASSERT_NE(first, nullptr);
    (ui().*c.press)();  // the same frame
    step(1);
    // The repeats above come within the same frame; these come a frame later and mix the buttons,
    // so a load begun by one must block the other two as well.
    for (auto other : {&UIManager::RestartBtn, &UIManager::HomeBtn, &UIManager::NextBtn}) (ui().*other)();
    EXPECT_EQ(loader().current_load(), first);
    EXPECT_EQ(AppController::SelectedLevelId, c.level_after);
    EXPECT_EQ(interstitial_requests(), requests + c.requests);
}

INSTANTIATE_TEST_SUITE_P(Cases, SecondPress,
                         ::testing::Values(PressCase{"Restart", &UIManager::RestartBtn, 1, 1},
                                           PressCase{"Home", &UIManager::HomeBtn, 1, 0},
                                           PressCase{"Next", &UIManager::NextBtn, 2, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreensTest, TheNextSceneTakesPressesAgain) {
    play_at(0, 1);
    GameManager* old = &game();
    ui().NextBtn();
    ASSERT_TRUE(reloaded(old));
    // The block on further presses has to end with the old scene. From level 1 the first press
    // leads to 2 and this one to 3.
    ui().NextBtn();
    EXPECT_EQ(AppController::SelectedLevelId, 3);
}

}  // namespace
