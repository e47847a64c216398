// The stand-alone rewarded controller wired to the reward panels, as the
// menus wire it, over the simulated network: a watched ad pays its reward
// once and the next ad loads when it closes (not when it pays), a skipped
// ad, no fill and a failed show each reach their notice, callbacks after the
// controller is gone do nothing, and with no ad service it loads the test
// unit and says so.
#include <gtest/gtest.h>

#include "ads/ads_manager.h"
#include "ads/register_ads.h"
#include "ads/rewarded_ad_controller.h"
#include "economy/register_economy.h"
#include "economy/reward_ad_panels.h"
#include "platform/ads/full_screen_ad.h"
#include "platform/core/object.h"
#include "tests/support/game_fixture.h"

using namespace rumble;

namespace {

// Matches the _CoinDefaultValue in the scene below, so the two must change together; the expected
// balances are this figure plus what was paid.
constexpr int kCoins = 500;

// The extra fields are spliced in straight after the controller's type, so a non-empty text must
// bring its own leading comma, as `, "_RewardedAdId": "production-unit"` does. The events reach
// the panels by object, type and method name. A failed ad and an ad that is not ready share one
// handler, which is why both end at the Failed notice.
std::string scene(const std::string& controller_fields = "") {
    return R"({"name": "Menu", "objects": [
      {"name": "Wallet", "components": [{"type": "CurrencyManager", "_CoinDefaultValue": 500}]},
      {"name": "Panels", "components": [{"type": "RewardAdPanels", "reward": "Reward", "skipped": "Skipped",
                                         "failed": "Failed"}]},
      {"name": "Reward", "active": false}, {"name": "Skipped", "active": false}, {"name": "Failed", "active": false},
      {"name": "Rewarded", "components": [{"type": "RewardedAdController")" + controller_fields + R"(,
        "OnReward": [{"target": "Panels", "type": "RewardAdPanels", "method": "CheckAndGiveReward"},
                     {"target": "Panels", "type": "RewardAdPanels", "method": "RewardSuccess"}],
        "OnAdFailed": [{"target": "Panels", "type": "RewardAdPanels", "method": "NoAdAvailable"}],
        "OnAdSkipped": [{"target": "Panels", "type": "RewardAdPanels", "method": "SkippedAd"}],
        "OnAdNotReady": [{"target": "Panels", "type": "RewardAdPanels", "method": "NoAdAvailable"}]}]}]})";
}

struct RewardedTest : ::testing::Test, test::GameFixture {
    // The order matters: the types are registered before the scene that names them boots, and the
    // network's fill is set before the controller asks for its first ad. A failed ASSERT leaves
    // only this helper, not the test that called it.
    void start(eng::AdFill fill, const std::string& fields = "") {
        register_economy_types(eng::Registry::global());
        register_ads_types(eng::Registry::global());
        network(fill);
        ASSERT_TRUE(boot({scene(fields)}));
        run_seconds(1);  // the first load
    }
    RewardedAdController& controller() { return *engine.find("Rewarded")->get_component<RewardedAdController>(); }
    RewardAdPanels& panels() { return *engine.find("Panels")->get_component<RewardAdPanels>(); }
    bool shown(const char* path) { return engine.find(path)->active_self(); }
    int coins() { return store.get_int("Coins"); }
    // Counts requests, not ads received, so a test can tell a new load from an ad that was kept.
    int loads() { return eng::AdNetwork::current().loads_requested(eng::AdFormat::Rewarded); }
    bool on_screen() { return eng::AdNetwork::current().showing(); }
    // rfind with position 0 matches only at the start of a line, which suits messages whose tail
    // varies, such as an error text.
    bool logged_start(const std::string& start) {
        for (const auto& l : eng::log().lines())
            if (l.text.rfind(start, 0) == 0) return true;
        return false;
    }
    bool any_notice() { return shown("Reward") || shown("Skipped") || shown("Failed"); }
};

// `coins` is the whole balance afterwards, not the gain, and `notice` must be one of the three
// panel names the test loops over.
struct OutcomeCase {
    const char* what;
    eng::AdFill fill;
    bool closed_early;
    int coins;
    const char* notice;
};

// RewardedTest is already a gtest Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class RewardedOutcome : public RewardedTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(RewardedOutcome, EachWayTheAdGoesReachesItsNoticeAndOnlyAWatchedAdPays) {
    const OutcomeCase& c = GetParam();
    start(c.fill);
    panels().setRewards(2);
    controller().ShowAd();
    // One second in, the ad is open but has not paid yet, so closing it here is a skip. The ASSERT
    // makes sure there is an ad on screen to close.
    if (c.closed_early) {
        run_seconds(1);
        ASSERT_TRUE(on_screen());
        eng::AdNetwork::current().close_showing_ad();
    }
    ASSERT_TRUE(run_until([&] { return any_notice(); }, 7)) << c.what;
    // The wait ends at the first notice; one more frame lets a second, unwanted one show up before
    // the three are compared.
    frames(1);
    EXPECT_EQ(coins(), c.coins) << c.what;
    // Checks all three, so a wrong extra notice fails as well as a missing one. The std::string
    // makes this compare the text and not two pointers.
    for (const char* notice : {"Reward", "Skipped", "Failed"})
        EXPECT_EQ(shown(notice), std::string(notice) == c.notice) << c.what << ": " << notice;
    // Nothing is pressed here: a notice hides by itself within this time.
    run_seconds(2.1);
    for (const char* notice : {"Reward", "Skipped", "Failed"}) EXPECT_FALSE(shown(notice)) << c.what << ": " << notice;
}

INSTANTIATE_TEST_SUITE_P(
    Fills, RewardedOutcome,
    ::testing::Values(OutcomeCase{"fill, watched", eng::AdFill::Fill, false, kCoins + 1000, "Reward"},
                      OutcomeCase{"fill, closed early", eng::AdFill::Fill, true, kCoins, "Skipped"},
                      OutcomeCase{"no fill", eng::AdFill::NoFill, false, kCoins, "Failed"},
                      OutcomeCase{"the show fails", eng::AdFill::FailShow, false, kCoins, "Failed"}));

TEST_F(RewardedTest, TheAdOnShowIsKeptUntilItClosesAndOneRewardIsPaidOnce) {
    start(eng::AdFill::Fill);
    ASSERT_EQ(loads(), 1);
    panels().setRewards(5);
    controller().ShowAd();
    run_seconds(2);  // opened and paid: the ad on show stays held
    EXPECT_EQ(loads(), 1);
    EXPECT_TRUE(controller()._rewardedAd);
    run_seconds(4);  // the reward, then the close and the next load
    EXPECT_EQ(coins(), kCoins + 1000);
    EXPECT_EQ(loads(), 2);
    EXPECT_TRUE(logged_start("Rewarded ad granted a reward: "));
    // Gives the second load the same second that start() gives the first.
    run_seconds(1);
    controller().ShowAd();  // the next ad shows and pays the same reward again
    run_seconds(6);
    // 500 at the start plus 1000 for each of two ads, though setRewards was called only once.
    EXPECT_EQ(coins(), kCoins + 2000);
}

TEST_F(RewardedTest, AFailedShowKeepsTheAdForTheNextTry) {
    start(eng::AdFill::FailShow);
    // The failed show leaves the ad in place, so the load count stays at 1 and another ShowAd has
    // something to show.
    controller().ShowAd();
    run_seconds(1);
    EXPECT_TRUE(controller()._rewardedAd);
    EXPECT_EQ(loads(), 1);
    EXPECT_TRUE(logged_start("Rewarded ad failed to open full screen content with error : "));
}

TEST_F(RewardedTest, CallbacksAfterTheControllerIsGoneDoNothing) {
    start(eng::AdFill::Fill);
    panels().setRewards(2);
    controller().ShowAd();
    run_seconds(1);
    // The ad is still on screen and the network runs on, so its reward and close callbacks arrive
    // with no controller behind them. The panels are still alive: an unchanged balance means the
    // reward was not passed on, and a load count of 1 means the close started no new load.
    eng::destroy(engine.find("Rewarded"));
    run_seconds(6);
    EXPECT_EQ(coins(), kCoins);
    EXPECT_EQ(loads(), 1);
}

TEST_F(RewardedTest, WithoutTheAdServiceItLoadsTheTestUnitAndSaysSo) {
    // The scene has no AdsManager. A production id is set on purpose, so that finding the test
    // unit below proves the id was passed over and not merely absent.
    start(eng::AdFill::Fill, R"(, "_RewardedAdId": "production-unit")");
    EXPECT_TRUE(logged("RewardedAdController: no ad service (AdsManager) to say whether test ads are on: loading the "
                       "test unit"));
    ASSERT_TRUE(controller()._rewardedAd);
    EXPECT_EQ(controller()._rewardedAd->ad_unit_id(), "test-rewarded");
}

}  // namespace
