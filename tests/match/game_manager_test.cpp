// The match controller through a small game scene on the real frame loop: the
// first frame's music and spawn, the fight camera and the team coordinator it
// starts, the start banner, the victory sequence's
// timing with its shot, panel, interstitial and prize paid once, the progress
// key that only moves forward, the defeat sequence, and a game scene that
// starts at time scale 1 whatever the scene before left.
#include <gtest/gtest.h>

#include "combat/camera_orbit.h"
#include "combat/enemy_collective_controller.h"
#include "combat/fighter_controller.h"
#include "combat/hit_controller.h"
#include "combat/match_stats.h"
#include "economy/currency_manager.h"
#include "match/lvl_manager.h"
#include "platform/camera/camera.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/registry.h"
#include "tests/support/match_fixture.h"

using namespace rumble;
using test::LevelLayout;
using test::MatchLayout;
using Lines = std::vector<std::string>;

namespace {

// Each test describes a small scene in a MatchLayout, starts it with play(), then calls the match
// controller directly and reads the result from the scene's objects, the coin balance, MatchStats
// and the preference store. play() comes before any use of game() or at(), since both reach into
// the running scene. Timed behaviour is checked through watch(), which lists each change as
// "path:on@seconds" or "path:off@seconds" counted from the call, and sounds_since(), which does
// the same for sounds from a remembered frame.
struct MatchTest : ::testing::Test, test::MatchFixture {
    int coins() { return CurrencyManager::instance->GetCoins(); }
    // One map with one level, so the level played can only be the one that carries this prize.
    void play_prize(int prize) {
        MatchLayout layout;
        layout.maps = {{LevelLayout{}.with_prize(prize)}};
        play(layout);
    }
};

TEST_F(MatchTest, TheFirstFrameSwapsTheMusicSpawnsThePlayerAndShowsTheStartBannerForOneAndAHalfSeconds) {
    MatchLayout layout;
    layout.maps = {{LevelLayout{}.with_spawns(4)}};
    play(layout);
    EXPECT_EQ(GameManager::Instance.get(), at("GameManager").get_component<GameManager>());
    EXPECT_FALSE(playing("MainMenu"));
    EXPECT_TRUE(playing("Game"));
    // The level has four spawn points, yet the first frame counts one spawn: the player's fighter.
    EXPECT_EQ(MatchStats::spawned, 1);
    ASSERT_TRUE(game().ActivePlayer);
    EXPECT_EQ(game().ActivePlayer->name(), "Fighter");
    EXPECT_FALSE(game()._isGamecEnded);
    // The fight camera follows the player's fighter from now on.
    CameraOrbit* orbit = at("Main Camera").get_component<CameraOrbit>();
    EXPECT_TRUE(orbit->enabled());
    // The camera aims at the hit controller on the fighter's "Body" child, not at the fighter's
    // root object.
    EXPECT_EQ(orbit->target.get(), game().ActivePlayer->find("Body")->get_component<HitController>());
    EXPECT_TRUE(shown("Canvas/Start"));
    EXPECT_FALSE(shown("Canvas/Controls"));
    run_seconds(2);
    EXPECT_FALSE(shown("Canvas/Start"));
    EXPECT_TRUE(shown("Canvas/Controls"));

    // The banner's own timing, counted from its start.
    at("Canvas/Controls").set_active(false);
    // Starts the banner a second time by method name at a known frame, so the 1.5 s below is
    // counted from this call and not from the scene's first frame.
    ASSERT_TRUE(eng::call_method(game(), "Starting"));
    EXPECT_TRUE(shown("Canvas/Start"));
    // watch lists changes only. The controls had to be switched off beforehand, because left on
    // from the first banner they would give no ":on" line here.
    EXPECT_EQ(watch({"Canvas/Start", "Canvas/Controls"}, 2),
              (Lines{"Canvas/Start:off@1.5", "Canvas/Controls:on@1.5"}));
}

TEST_F(MatchTest, TheSpawnStartsTheTeamCoordinatorWithThePlayersFighterAndTheLevelsTeams) {
    MatchLayout layout;
    layout.coordinator = true;
    layout.maps = {{LevelLayout{}.with_mode("_2v2").with_spawns(4)}};
    play(layout);
    EXPECT_TRUE(shown("EnemyCollectiveController"));
    auto& coordinator = *at("EnemyCollectiveController").get_component<EnemyCollectiveController>();
    EXPECT_EQ(coordinator.Player.gameObj.get(), game().ActivePlayer.get());
    EXPECT_EQ(game().ActivePlayer->find("Body")->get_component<FighterController>()->TeamNum, 1);
    run_seconds(2);
    // Two teams of two: the player's mate and two opponents, one every 0.5 s.
    ASSERT_EQ(coordinator.Enemies.size(), 3u);
    // Enemies holds every fighter but the player, the mate included: its three entries are one
    // mate and two opponents.
    EXPECT_EQ(coordinator.MyTeamMateCount, 1);
    // The player plus three arrivals. At one every 0.5 s the three need about 1.5 s, which fits in
    // the 2 s run above.
    EXPECT_EQ(MatchStats::spawned, 4);
}

TEST_F(MatchTest, VictoryRunsItsStepsAfterOneTwoThreeAndTwoSecondsAndEndsOnStarVoiceAtEight) {
    play_prize(200);
    eng::Transform& body = game().ActivePlayer->find("Body")->transform();
    game().LvlComplete();
    // At once: the controls go, the win shot takes the main camera's place.
    EXPECT_TRUE(game()._isGamecEnded);
    EXPECT_FALSE(shown("Canvas/UI/Joystick"));
    EXPECT_FALSE(shown("Canvas/UI/HitBtn"));
    EXPECT_FALSE(playing("Game"));
    EXPECT_TRUE(shown("WinShot"));
    EXPECT_EQ(at("WinShot").transform().position(), at("Main Camera").transform().position());
    EXPECT_TRUE(at("Main Camera").get_component<eng::CameraBrain>()->enabled());
    // The win camera is already placed at the fighter's body while still switched off; it comes on
    // one second later.
    EXPECT_EQ(at("Wincam").transform().position(), body.position());
    EXPECT_FALSE(shown("Wincam"));
    EXPECT_FALSE(at("Main Camera").get_component<CameraOrbit>()->enabled());
    FighterController& fighter = *game().ActivePlayer->find("Body")->get_component<FighterController>();
    // The fighter is not marked as the winner by the call itself. That happens during the
    // sequence, so the flag is read again after the watch.
    EXPECT_FALSE(fighter.HasWon());

    // Taken before the watch runs any frame, so sound times and watch times share the same zero.
    std::uint64_t from = frame();
    // The waits add up: 1 s to the win camera, 2 more to hiding the interface at 3.0, 3 more to
    // the panel at 6.0 and 2 more to the closing sound at 8.0. Nine seconds cover them all.
    EXPECT_EQ(watch({"Wincam", "Graffiti", "Canvas/UI", "Canvas/Complete"}, 9),
              (Lines{"Wincam:on@1.0", "Graffiti:on@1.0", "Canvas/UI:off@3.0", "interstitial@6.0",
                     "Canvas/Complete:on@6.0"}));
    // The win sound at once; the panel's own stars sound from its first frame
    // on; the match controller's "StarVoice" closes the sequence at 8 s.
    EXPECT_EQ(sounds_since(from), (Lines{"Win@0.0", "StarVoice@6.6", "StarVoice@7.2", "StarVoice@7.8",
                                         "StarVoice@8.0", "StarVoice2@8.3"}));
    EXPECT_TRUE(fighter.HasWon());
}

TEST_F(MatchTest, TheVictoryPaysFiftyToNinetyNineCoinsOverTheLevelPrizeAtOnceAndShowsThemOnThePanel) {
    play_prize(200);
    int before = coins();
    game().LvlComplete();  // with the progress, in the same frame
    int paid = coins() - before;
    // 200 + 50 = 250 and 200 + 99 = 299. The bonus is not a fixed number, so the range is checked
    // once and the exact sum is kept for the checks that follow.
    EXPECT_GE(paid, 250);
    EXPECT_LE(paid, 299);
    // Stops just short of the panel at 6.0 s; the 0.2 s further down steps over that moment.
    run_seconds(5.9);
    EXPECT_NE(text("Canvas/Complete/Prize"), std::to_string(paid)) << "shown with the panel, not before";
    run_seconds(0.2);
    EXPECT_EQ(coins() - before, paid);
    EXPECT_EQ(text("Canvas/Complete/Prize"), std::to_string(paid));
    EXPECT_EQ(game().PaidCoins(), paid);
    EXPECT_EQ(MatchStats::coins_paid, paid);
    // Goes well past the end of the sequence at 8 s, so a second payment by a late step would
    // show.
    run_seconds(10);
    EXPECT_EQ(coins() - before, paid) << "paid once";
}

// The stored number is the index of the first level not yet won, and a missing key counts as 0. A
// win moves it by one only when the level played equals it: level 3 with 3 stored gives 4, while
// level 3 with 5 stored, or level 4 with 3 stored, changes nothing.
struct ProgressCase {
    const char* what;
    int map, level;
    int stored;  // -1: no key yet
    int after;   // -1: still no key
};
// GoogleTest finds this overload by the argument's type and prints the case's text instead of its
// raw bytes.
void PrintTo(const ProgressCase& c, std::ostream* os) { *os << c.what; }

class Progress : public MatchTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(Progress, AFirstTimeWinMovesTheMapsKeyOneLevelOnAReplayLeavesIt) {
    const ProgressCase& c = GetParam();
    std::string key = "uLevels" + std::to_string(c.map);
    if (c.stored >= 0) store.set_int(key, c.stored);
    MatchLayout layout;
    // Two maps of six levels: enough for the highest level used, 4, and a second map whose key
    // must stay untouched.
    layout.maps.assign(2, std::vector<LevelLayout>(6));
    play(layout, c.map, c.level);
    game().LvlComplete();
    if (c.after < 0)
        EXPECT_FALSE(store.has_key(key));
    else
        EXPECT_EQ(store.get_int(key), c.after);
    // 1 - map turns 0 into 1 and 1 into 0, which names the other map only as long as the layout
    // has exactly two.
    EXPECT_FALSE(store.has_key("uLevels" + std::to_string(1 - c.map))) << "the other map's key";
}

INSTANTIATE_TEST_SUITE_P(Cases, Progress,
                         ::testing::Values(ProgressCase{"first win of level 3", 1, 3, 3, 4},
                                           ProgressCase{"replay of level 3 with 5 won", 1, 3, 5, 5},
                                           ProgressCase{"first level without a key", 0, 0, -1, 1},
                                           ProgressCase{"a later level without a key", 0, 2, -1, -1},
                                           ProgressCase{"a level past the key", 1, 4, 3, 3}),
                         [](const auto& info) { return test::case_name(info.param.what); });

TEST_F(MatchTest, DefeatSoundsAtOnceAndShowsTheFailedPanelAfterOneSecondWithNoPrize) {
    play_prize(200);
    int before = coins();
    // Puts the victory panel in a known state, so the watch would list an ":on" line if a defeat
    // opened it.
    at("Canvas/Complete").set_active(false);
    std::uint64_t from = frame();
    game().LvlFailed();
    EXPECT_TRUE(game()._isGamecEnded);
    EXPECT_FALSE(playing("Game"));
    EXPECT_EQ(watch({"Canvas/Failed", "Canvas/Complete", "Canvas/UI/Joystick"}, 3),
              (Lines{"interstitial@1.0", "Canvas/Failed:on@1.0"}));
    EXPECT_EQ(sounds_since(from), Lines{"YouLose@0.0"});
    EXPECT_TRUE(playing("YouLose"));
    EXPECT_EQ(coins(), before);
    // The level played is the first one, which a win would have recorded, so a missing key shows
    // that the defeat wrote no progress.
    EXPECT_FALSE(store.has_key("uLevels0"));
}

struct LeftTimeScale {
    const char* what;
    float scale;
};
void PrintTo(const LeftTimeScale& c, std::ostream* os) { *os << c.what; }

class StartsAtFullSpeed : public MatchTest, public ::testing::WithParamInterface<LeftTimeScale> {};

TEST_P(StartsAtFullSpeed, TheGameSceneRunsAtTimeScaleOneWhateverTheSceneBeforeLeft) {
    // Set before play(), in the place of a scene that ended while paused or slowed down.
    engine.set_time_scale(GetParam().scale);
    play(MatchLayout{});
    EXPECT_FLOAT_EQ(engine.time().time_scale, 1);
    // Were the scale still 0.1, these 1.6 s of frames would give the banner only 0.16 s of game
    // time, and at 0 none at all, so the controls would stay hidden.
    run_seconds(1.6);
    EXPECT_TRUE(shown("Canvas/Controls")) << "the start banner ran its 1.5 s";
}

INSTANTIATE_TEST_SUITE_P(Cases, StartsAtFullSpeed,
                         ::testing::Values(LeftTimeScale{"paused", 0}, LeftTimeScale{"slow motion", 0.1f}));

}  // namespace
