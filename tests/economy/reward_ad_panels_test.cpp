// The rewarded-ad reward panels: what each reward number pays (and that it
// is saved), the notices' own timers, and the free spin with and without a
// wheel to turn.
#include <gtest/gtest.h>

#include "economy/player_sel_manager.h"
#include "economy/register_economy.h"
#include "economy/reward_ad_panels.h"
#include "economy/spin_wheel.h"
#include "platform/core/object.h"
#include "tests/economy/reward_scenes.h"
#include "tests/support/game_fixture.h"

using namespace rumble;

namespace {

struct PanelsTest : ::testing::Test, test::GameFixture {
    // Both objects named here are in the scene whatever the arguments. The flags decide only
    // whether the panels hold a reference to them, so start(false) tests panels with no wheel set
    // although a SpinWheel exists.
    void start(bool with_wheel, bool with_roster = false) {
        register_economy_types(eng::Registry::global());
        content.add_virtual_file("test-prizes/p.json",
                                 R"({"type": "Kavo_Reward", "_rewards": [{"prefsValue": "Coins", "value": 7}]})");
        // Each piece starts with its own comma because it is pasted after the "Failed" field. With
        // both flags false the string is empty and the component closes right there.
        const std::string wheel = std::string(with_wheel ? R"(, "Wheel": "Wheel")" : "") +
                                  (with_roster ? R"(, "_playerSelManager": "Roster")" : "");
        ASSERT_TRUE(boot({R"({"name": "Menu", "objects": [)" + test::wallet_object() + R"(,
          {"name": "Panels", "components": [{"type": "RewardAdPanels", "reward": "Reward", "skipped": "Skipped",
                                             "failed": "Failed")" + wheel + R"(}]},
          {"name": "Wheel", "components": [{"type": "SpinWheel", "prize": ["test-prizes/p.json"]}]},
          {"name": "Roster", "components": [{"type": "PlayerSelManager", "_playersData": [{"name": "A"}, {"name": "B"}]}]},
          {"name": "Reward", "active": false}, {"name": "Skipped", "active": false}, {"name": "Failed", "active": false}]})"}));
        frames(1);
    }
    RewardAdPanels& panels() { return *RewardAdPanels::instance; }
    bool shown(const char* path) { return engine.find(path)->active_self(); }
    int coins() { return store.get_int("Coins"); }
};

struct RewardCase {
    int number;
    int coins_added;
    int free_spin;  // "hasFreeSpin" afterwards (-1: never written)
};

class RewardNumbers : public PanelsTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardNumbers, EachNumberPaysItsOwnRewardAndSavesIt) {
    const RewardCase& c = GetParam();
    start(false);
    // Number 0 means setRewards is not called at all, so that case covers giving a reward before a
    // number was set.
    if (c.number != 0) panels().setRewards(c.number);
    // Saving first clears what the start of the scene left pending, so has_pending() below can
    // only report writes made by the reward itself.
    store.save();
    panels().CheckAndGiveReward();
    EXPECT_EQ(coins(), test::kStartCoins + c.coins_added) << c.number;
    EXPECT_EQ(store.get_int("hasFreeSpin", -1), c.free_spin) << c.number;
    EXPECT_FALSE(store.has_pending()) << "the reward of " << c.number << " is not saved";
    // Again without a new number: the same reward again (free spins do not add up).
    panels().CheckAndGiveReward();
    EXPECT_EQ(coins(), test::kStartCoins + 2 * c.coins_added) << c.number;
    EXPECT_EQ(store.get_int("hasFreeSpin", -1), c.free_spin) << c.number;
}

// Traced for 2: 500 coins become 1500, then 2500 on the second call. For 10 the coins stay at 500
// and "hasFreeSpin" is 1 after both calls. Number 9 pays no coins and here has no roster to count
// its ad for.
INSTANTIATE_TEST_SUITE_P(Numbers, RewardNumbers,
                         ::testing::Values(RewardCase{0, 0, -1}, RewardCase{2, 1000, -1}, RewardCase{5, 1000, -1},
                                           RewardCase{10, 0, 1}, RewardCase{3, 0, -1}, RewardCase{9, 0, -1}));

TEST_F(PanelsTest, RewardNineCountsOneWatchedAdTowardsTheBrowsedCharacter) {
    start(false, true);
    PlayerSelManager::SelectedPlayerNum = 1;
    panels().setRewards(9);
    panels().CheckAndGiveReward();
    EXPECT_EQ(store.get_int("AdsToWatch1"), 1);
    EXPECT_EQ(coins(), test::kStartCoins);
}

// Reward is shown at 0 s and asked for again at 1 s, together with Skipped. At 2.05 s Reward is
// gone, so the second call did not restart its timer, while Skipped is 1.05 s old and still up. At
// 3.05 s Skipped is gone too.
TEST_F(PanelsTest, EachNoticeHidesOnItsOwnTimerTwoSecondsAfterItsFirstShowing) {
    start(false);
    panels().RewardSuccess();
    run_seconds(1);
    panels().RewardSuccess();
    panels().SkippedAd();
    run_seconds(1.05);
    EXPECT_FALSE(shown("Reward"));
    EXPECT_TRUE(shown("Skipped"));
    run_seconds(1);
    EXPECT_FALSE(shown("Skipped"));
    panels().NoAdAvailable();
    EXPECT_TRUE(shown("Failed"));
    run_seconds(2.05);
    EXPECT_FALSE(shown("Failed"));
}

TEST_F(PanelsTest, AFreeSpinTurnsTheWheelWhenThereIsOneAndWaitsOnTheSpinScreenWhenNot) {
    start(true);
    store.set_int("hasFreeSpin", 0);
    panels().FreeSpin();
    EXPECT_TRUE(engine.find("Wheel")->get_component<SpinWheel>()->spinning);
    // Long enough for the spin to end and pay. The wheel's one prize is 7 coins, so the total can
    // be checked exactly.
    run_seconds(13);
    EXPECT_EQ(coins(), test::kStartCoins + 7);
    EXPECT_EQ(store.get_int("hasFreeSpin"), 0);

    // The panels still hold their reference, but an inactive wheel counts as none: the spin is
    // kept in "hasFreeSpin" and no coins are paid.
    engine.find("Wheel")->set_active(false);
    panels().FreeSpin();
    EXPECT_EQ(store.get_int("hasFreeSpin"), 1);
    EXPECT_EQ(coins(), test::kStartCoins + 7);
}

}  // namespace
