// The ad service over the simulated network, through real scenes: every log
// line letter for letter, the start gate on each path, the throttled reload of
// failed interstitials, the app-open ad's four-hour shelf life on the settable
// clock, the app going away and back, the ads-off flag, rewarded callbacks,
// test identifiers, and the copy a later scene brings along.
#include <gtest/gtest.h>

#include <regex>

#include "ads/ads_manager.h"
#include "ads/register_ads.h"
#include "platform/ads/banner_view.h"
#include "platform/ads/full_screen_ad.h"
#include "platform/ads/mobile_ads.h"
#include "platform/ui/canvas.h"
#include "tests/support/game_fixture.h"

using namespace rumble;
using Lines = std::vector<std::string>;

namespace {

// The fields text is pasted raw after the type, so it must be a list of JSON members with no
// leading comma and no braces. For example, "showTestAds": true gives {"type": "AdsManager",
// "showTestAds": true}; an empty string leaves the type alone.
std::string launch_scene(const std::string& fields) {
    return R"({"name": "Launch", "objects": [{"name": "Ads", "components": [{"type": "AdsManager")" +
           (fields.empty() ? "" : ", " + fields) + "}]}]}";
}
// The next scene brings a second service on an object that has more on it.
const std::string kMenu = R"({"name": "Menu", "objects": [
  {"name": "MenuAds", "components": [{"type": "CanvasGroup"}, {"type": "AdsManager", "bShowBannerAtStart": true}]}
]})";

// Response texts and paid amounts come from the network; the service's own
// words around them are what is compared.
std::string plain(std::string line) {
    // The pattern is tied to the end of the line and needs a space inside each brace, so a line
    // that is nothing but { ... } becomes "<info>" alone. An app-open answer carries no such text,
    // which is why its expected lines end in a bare "response : ".
    line = std::regex_replace(line, std::regex(R"(\{ .* \}$)"), "<info>");
    // Accepts whole digits followed by " USD." and nothing else. A fraction or another currency
    // would stay in the line and fail the comparison.
    return std::regex_replace(line, std::regex(R"(paid \d+ USD\.)"), "paid <v> USD.");
}

// Boots the launch scene around one ad service and reads the log back in stretches. Settings for
// the network, the store or the connection have to be made before start(), because the service
// acts on them as it launches.
struct AdsTest : ::testing::Test, test::GameFixture {
    // Index into the one log that all channels share. It moves in mark() and not when lines are
    // read, so a test can read the Info lines and then the Error lines of the same stretch.
    // Starting at 0, the first stretch takes in the whole launch.
    std::size_t mark_ = 0;

    // The types go into the registry before boot, since the scene names its components by type
    // text. The launch scene is scene 0 and kMenu scene 1, which is the index a later
    // load_scene(1) relies on.
    void start(const std::string& fields = "") {
        register_ads_types(eng::Registry::global());
        ASSERT_TRUE(boot({launch_scene(fields), kMenu}));
    }
    AdsManager& ads() { return *AdsManager::instance; }
    // This is polled from the first frame on, so it checks that an instance exists before ads()
    // dereferences it.
    bool gate() { return AdsManager::instance && ads().canStartGame; }
    void run_to_gate() { ASSERT_TRUE(run_until([&] { return gate(); })); }
    // Lines of one channel written since the last call, normalised.
    Lines since_mark(eng::LogChannel ch = eng::LogChannel::Info) {
        Lines out;
        auto& all = eng::log().lines();
        for (std::size_t i = mark_; i < all.size(); ++i)
            if (all[i].channel == ch) out.push_back(plain(all[i].text));
        return out;
    }
    void mark() { mark_ = eng::log().lines().size(); }
    int loads(eng::AdFormat f) { return eng::AdNetwork::current().loads_requested(f); }
};

TEST_F(AdsTest, ALaunchWithFillSaysEachStepInItsOwnWords) {
    start(R"("bShowBannerAtStart": true)");
    run_to_gate();
    // The requests go out in one fixed order and are answered in another: the banner first, then
    // the interstitial. The list stops at the app-open reload because the gate opens when the
    // launch ad has closed. The answer to that reload falls into the next stretch, in the middle
    // of the interstitial show.
    EXPECT_EQ(since_mark(), (Lines{
        "$$ Admob Initialized",
        "$$ Loading interstitial ad.",
        "$$ Loading app open ad.",
        "Loading rewarded ad.",
        "Loading rewarded interstitial ad.",
        "$$ Banner Shown",
        "$$ Interstitial ad loaded with response : <info>",
        "$$ App open ad loaded with response : ",
        "$$ App State changed to : Foreground",
        "Rewarded ad loaded with response : <info>",
        "Rewarded interstitial ad loaded with response : <info>",
        "$$ Showing app open ad.",
        "$$ App open ad full screen content opened.",
        "$$ App open ad recorded an impression.",
        "$$ App open ad paid <v> USD.",
        "$$ App open ad full screen content closed.",
        "$$ Destroying app open ad.",
        "$$ Loading app open ad.",
    }));
    EXPECT_EQ(since_mark(eng::LogChannel::Error), Lines{});

    mark();
    ads().ShowInterstitialAd();
    // Five seconds cover the whole show, the close and the reload. The two response lines asked
    // for next then describe ads that are held again and come out as the two bare "<info>"
    // entries.
    run_seconds(5);
    ads().LogResponseInfo();
    ads().LogRewardResponseInfo();
    ads().CloseBannerAd();
    ads().CloseBannerAd();  // nothing held any more: nothing said
    EXPECT_EQ(since_mark(), (Lines{
        "$$ Showing interstitial ad.",
        "$$ Interstitial ad full screen content opened.",
        "$$ Interstitial ad recorded an impression.",
        "$$ Interstitial ad paid <v> USD.",
        "$$ App open ad loaded with response : ",
        "$$ Interstitial ad full screen content closed.",
        "$$ Destroying interstitial ad.",
        "$$ Loading interstitial ad.",
        "$$ Interstitial ad loaded with response : <info>",
        "<info>",
        "<info>",
        "$$ Destroying banner view.",
    }));

    mark();
    int paid = 0;
    ads().ShowRewardAdWithDelegate([&] { ++paid; });
    run_seconds(7);
    EXPECT_EQ(paid, 1);
    // A rewarded show reloads twice: once right after opening, before the reward is earned, and
    // again on closing. The reward line therefore arrives after the shown ad has already been
    // dropped for its replacement, and the callback must still run exactly once.
    EXPECT_EQ(since_mark(), (Lines{
        "Showing rewarded ad.",
        "Rewarded ad full screen content opened.",
        "Rewarded ad recorded an impression.",
        "Rewarded ad paid <v> USD.",
        "Destroying rewarded ad.",
        "Loading rewarded ad.",
        "Rewarded ad loaded with response : <info>",
        "Rewarded ad granted a reward: 1 coins",
        "Rewarded ad full screen content closed.",
        "Destroying rewarded ad.",
        "Loading rewarded ad.",
        "Rewarded ad loaded with response : <info>",
    }));
    EXPECT_EQ(since_mark(eng::LogChannel::Error), Lines{});
}

TEST_F(AdsTest, WithNoFillEveryFailureGoesToTheErrorChannelAndTheGateOpens) {
    // Set before start() so that the launch requests themselves are refused. The extra second
    // after the gate lets the remaining refusals reach the log.
    network(eng::AdFill::NoFill);
    start(R"("bShowBannerAtStart": true)");
    run_to_gate();
    run_seconds(1);
    EXPECT_EQ(since_mark(eng::LogChannel::Error), (Lines{
        "Banner view failed to load an ad with error : <info>",
        "Interstitial ad failed to load an ad with error : <info>",
        "App open ad failed to load an ad with error : <info>",
        "Rewarded ad failed to load an ad with error : <info>",
        "Rewarded interstitial ad failed to load an ad with error : <info>",
    }));

    // Nothing is held, nothing is retried, and a show only says so.
    mark();
    // Taken after the launch so that the later comparison shows a difference of zero: neither the
    // refused load nor the refused show asks the network again.
    int interstitials = loads(eng::AdFormat::Interstitial);
    bool paid = false;
    ads().ShowInterstitialAd();
    ads().ShowAppOpenAd();
    // With no rewarded ad this path also tries the rewarded interstitial, which is not held either
    // and adds no line. The four show calls therefore give exactly four errors.
    ads().ShowRewardAdWithDelegate([&] { paid = true; });
    ads().ShowRewardAd("coins", 100);
    run_seconds(8);
    EXPECT_FALSE(paid);
    EXPECT_EQ(loads(eng::AdFormat::Interstitial), interstitials);
    EXPECT_EQ(since_mark(eng::LogChannel::Error), (Lines{
        "Interstitial ad is not ready yet.",
        "App open ad is not ready yet.",
        "Rewarded ad is not ready yet.",
        "Rewarded ad is not ready yet.",
    }));
    EXPECT_EQ(since_mark(), Lines{});
}

TEST_F(AdsTest, FailedShowsSayWhyAndTheAppOpenFailureOpensTheGate) {
    // Under this setting loads succeed and shows fail, so the ads are held when they are asked for
    // and the failure comes from the show itself.
    network(eng::AdFill::FailShow);
    start();
    run_to_gate();
    // The app-open show failure is written to the Info channel, unlike the rewarded and
    // interstitial ones, which go to Error. The gate has to open on it as well, or a launch whose
    // ad cannot be shown would never let the game begin.
    EXPECT_EQ(since_mark().back(), "$$ App open ad failed to open full screen content with error : <info>");

    mark();
    ads().ShowRewardAdWithDelegate([] {});
    run_seconds(0.1);
    // The reload comes first, then the complaint.
    EXPECT_EQ(since_mark(), (Lines{"Showing rewarded ad.", "Destroying rewarded ad.", "Loading rewarded ad."}));
    EXPECT_EQ(since_mark(eng::LogChannel::Error),
              Lines{"Rewarded ad failed to open full screen content with error : <info>"});
}

TEST_F(AdsTest, FailedInterstitialShowsReloadAtMostOnceEveryThreeSecondsOfPlay) {
    eng::AdNetworkSettings s = eng::AdNetwork::current().settings();
    s.rewarded_watch = 60;  // keeps the screen busy, so interstitial shows fail
    eng::AdNetwork::current().configure(s);
    start();
    ASSERT_TRUE(run_until([&] { return logged("$$ Showing app open ad."); }));
    // The time matters here: a failure in the first three seconds of the run falls inside the
    // throttle's first window. Without this check the next expectation could fail merely because
    // the launch took longer.
    ASSERT_LT(engine.time().time, 3.0);
    // Early in the run: the failure is logged, no reload.
    ads().ShowInterstitialAd();
    run_seconds(0.1);
    // The one load counted is the launch's own. The interstitial stays held after a failure that
    // does not reload, so it can be tried again below.
    EXPECT_EQ(loads(eng::AdFormat::Interstitial), 1);
    EXPECT_EQ(since_mark(eng::LogChannel::Error).back(),
              "Interstitial ad failed to open full screen content with error : <info>");

    run_to_gate();
    ads().ShowRewardAdWithDelegate([] {});
    run_seconds(0.1);
    ads().ShowInterstitialAd();  // fails: reloads
    run_seconds(2);
    EXPECT_EQ(loads(eng::AdFormat::Interstitial), 2);
    // This failure must not restart the window. If it did, the next attempt, 1.5 s after it, would
    // be refused too; measured from the reload it is 3.5 s, and the count goes to 3.
    ads().ShowInterstitialAd();  // 2 s later: fails, no reload
    run_seconds(1.5);
    EXPECT_EQ(loads(eng::AdFormat::Interstitial), 2);
    ads().ShowInterstitialAd();  // 3.5 s after the reload: reloads again
    run_seconds(0.1);
    EXPECT_EQ(loads(eng::AdFormat::Interstitial), 3);
}

// How long a loaded app-open ad waits before its show, and whether it may still appear. PrintTo
// puts the hours into a failing case's name.
struct ExpiryCase {
    double hours_on_the_shelf;
    bool shown;
    friend void PrintTo(const ExpiryCase& c, std::ostream* os) { *os << c.hours_on_the_shelf << " h"; }
};

class AppOpenExpiry : public AdsTest, public ::testing::WithParamInterface<ExpiryCase> {};

TEST_P(AppOpenExpiry, AnAppOpenAdOlderThanFourHoursIsKeptButNotShown) {
    start();
    // Stops between the load and the show, which follows the foreground notice by one second.
    // Moving the clock in that gap ages the ad before the service decides whether to use it.
    ASSERT_TRUE(run_until([&] { return logged("$$ App open ad loaded with response : "); }));
    auto loaded = ads()._appOpenAd;
    // Hours become seconds: 4 gives 14400. This moves the clock without running frames, so the
    // pending one-second wait is still to come.
    clock.advance_seconds(GetParam().hours_on_the_shelf * 3600);
    mark();
    run_seconds(1.1);  // the show comes one second after the foreground notice
    EXPECT_EQ(logged("$$ Showing app open ad."), GetParam().shown);
    EXPECT_EQ(since_mark(eng::LogChannel::Error),
              GetParam().shown ? Lines{} : Lines{"App open ad is not ready yet."});
    if (!GetParam().shown) {
        EXPECT_EQ(ads()._appOpenAd, loaded);  // neither shown nor replaced
        EXPECT_FALSE(loaded->destroyed());
    }
    run_seconds(2.5);
    EXPECT_TRUE(ads().canStartGame);  // the shown ad has closed, or there was nothing to wait for
}

// The limit is exclusive. One second short of four hours (14399 s) still shows, while exactly four
// hours (14400 s) is already too old.
INSTANTIATE_TEST_SUITE_P(Cases, AppOpenExpiry,
                         ::testing::Values(ExpiryCase{0, true}, ExpiryCase{4 - 1.0 / 3600, true},
                                           ExpiryCase{4, false}, ExpiryCase{30, false}));

TEST_F(AdsTest, ComingBackToTheForegroundShowsTheAppOpenAdOneSecondLaterGoingAwayOnlySaysSo) {
    start();
    run_to_gate();
    // Closing the launch ad starts a reload, so the gate can be open with no app-open ad held.
    // Without this wait the return to the foreground could find nothing to show.
    ASSERT_TRUE(run_until([&] { return ads()._appOpenAd != nullptr; }));
    mark();
    eng::AdNetwork::current().send_app_to_background();
    run_seconds(3);
    EXPECT_EQ(since_mark(), Lines{"$$ App State changed to : Background"});

    mark();
    eng::AdNetwork::current().bring_app_to_foreground();
    // 0.9 s and then 0.2 s bracket the one-second delay: nothing is shown at 0.9 and the show has
    // begun by 1.1. The size check keeps lines[1] in range; further lines of the show may follow
    // it.
    run_seconds(0.9);
    EXPECT_EQ(since_mark(), Lines{"$$ App State changed to : Foreground"});
    run_seconds(0.2);
    Lines lines = since_mark();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "$$ Showing app open ad.");
}

struct AdsOffCase {
    bool online;
};

class AdsOff : public AdsTest, public ::testing::WithParamInterface<AdsOffCase> {};

TEST_P(AdsOff, WithAdsOffTheGateOpensWithoutAnAppOpenAdAndOnlyRewardedAdsLoad) {
    // Both the connection and the flag are set before the launch, because the service decides then
    // what to initialise and load.
    if (!GetParam().online) offline();
    store.set_int("rrr", 1);
    start(R"("bShowBannerAtStart": true)");
    run_to_gate();
    run_seconds(1);
    EXPECT_EQ(loads(eng::AdFormat::AppOpen), 0);
    EXPECT_EQ(loads(eng::AdFormat::Interstitial), 0);
    EXPECT_EQ(loads(eng::AdFormat::Banner), 0);
    // The flag leaves rewarded ads alone, so they load once when online. Offline the SDK is not
    // initialised and even they are not requested.
    EXPECT_EQ(loads(eng::AdFormat::Rewarded), GetParam().online ? 1 : 0);
    EXPECT_EQ(eng::MobileAds::initialized(), GetParam().online);

    // With ads off these calls are silent: they do not even write the "not ready yet" errors that
    // a missing ad causes when ads are on.
    mark();
    ads().RequestBanner();
    ads().ShowInterstitialAd();
    ads().ShowAppOpenAd();
    run_seconds(1);
    EXPECT_EQ(ads()._bannerView, nullptr);
    EXPECT_EQ(since_mark(), Lines{});
    EXPECT_EQ(since_mark(eng::LogChannel::Error), Lines{});
}

INSTANTIATE_TEST_SUITE_P(Cases, AdsOff, ::testing::Values(AdsOffCase{true}, AdsOffCase{false}));

TEST_F(AdsTest, OfflineTheGateOpensOnTheFirstFrameAndTheSdkIsLeftAlone) {
    offline();
    start();
    frames(1);
    EXPECT_TRUE(ads().canStartGame);
    // The extra two seconds show that initialisation is not merely postponed past the first frame.
    run_seconds(2);
    EXPECT_FALSE(eng::MobileAds::initialized());
    EXPECT_EQ(since_mark(), Lines{});
}

TEST_F(AdsTest, SwitchingAdsOffRemovesTheBannerAtOnceRewardedAdsStillPay) {
    start(R"("bShowBannerAtStart": true)");
    run_to_gate();
    ASSERT_EQ(eng::AdNetwork::current().banners_on_screen(), 1);
    mark();
    // Sets "rrr" to 1, saves it and takes the banner down within this call; no frame runs before
    // the checks below.
    ads().REDDOG();
    EXPECT_EQ(eng::AdNetwork::current().banners_on_screen(), 0);
    EXPECT_TRUE(ads().GetRedDog());
    EXPECT_FALSE(store.has_pending());  // saved at once
    EXPECT_EQ(store.get_int("rrr"), 1);

    ads().RequestBanner();
    ads().ShowInterstitialAd();
    // The one line comes from the switch itself. The banner request and the interstitial show that
    // followed added nothing.
    EXPECT_EQ(since_mark(), Lines{"$$ Destroying banner view."});
    EXPECT_NE(ads()._interstitialAd, nullptr);  // held, never shown again
    int paid = 0;
    ads().ShowRewardAdWithDelegate([&] { ++paid; });
    run_seconds(6);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(eng::AdNetwork::current().banners_on_screen(), 0);
}

TEST_F(AdsTest, TwoRewardedRequestsBeforeTheRewardPayTheSecondCallbackOnly) {
    start();
    run_to_gate();
    std::vector<std::string> paid;
    ads().ShowRewardAdWithDelegate([&] { paid.push_back("first"); });
    // Placed between the two requests, so the error belongs to the second. No frame passes between
    // them: the first request has already given up the held ad for a reload that has not been
    // answered.
    mark();
    ads().ShowRewardAdWithDelegate([&] { paid.push_back("second"); });
    EXPECT_EQ(since_mark(eng::LogChannel::Error), Lines{"Rewarded ad is not ready yet."});
    run_seconds(6);
    // One callback is kept at a time. The second request replaces it although its own ad was not
    // ready, so the reward of the ad already on screen pays "second" once and "first" not at all.
    EXPECT_EQ(paid, Lines{"second"});
}

struct IdCase {
    bool test_ads;
    std::string banner, interstitial, app_open, rewarded;
};

class AdUnits : public AdsTest, public ::testing::WithParamInterface<IdCase> {};

TEST_P(AdUnits, EveryRequestTakesTheTestUnitsWhenAskedOtherwiseTheScenes) {
    const IdCase& c = GetParam();
    // The scene's own units are present in both cases and only showTestAds differs, so the true
    // case shows that the test units win over them.
    start(std::string(R"("bShowBannerAtStart": true, "showTestAds": )") + (c.test_ads ? "true" : "false") +
          R"(, "AllIdsData": {"BannerAdId": "prod-banner", "InterstitialAdId": "prod-inter",
                              "_AppOpenAdId": "prod-open", "_RewardedAdId": "prod-reward"})");
    // All three must be held at the same moment, which happens during the launch before the
    // app-open ad is shown and replaced. The banner needs no wait, as it is answered ahead of
    // them.
    ASSERT_TRUE(run_until([&] { return ads()._rewardedAd && ads()._appOpenAd && ads()._interstitialAd; }));
    EXPECT_EQ(ads()._bannerView->ad_unit_id(), c.banner);
    EXPECT_EQ(ads()._interstitialAd->ad_unit_id(), c.interstitial);
    EXPECT_EQ(ads()._appOpenAd->ad_unit_id(), c.app_open);
    EXPECT_EQ(ads()._rewardedAd->ad_unit_id(), c.rewarded);
}

INSTANTIATE_TEST_SUITE_P(Cases, AdUnits,
                         ::testing::Values(IdCase{true, test::ServiceFixture::test_ad_units().banner,
                                                  test::ServiceFixture::test_ad_units().interstitial,
                                                  test::ServiceFixture::test_ad_units().app_open,
                                                  test::ServiceFixture::test_ad_units().rewarded},
                                           IdCase{false, "prod-banner", "prod-inter", "prod-open", "prod-reward"}));

TEST_F(AdsTest, ASecondServiceRemovesItselfOnlyAndTheFirstKeepsItsAds) {
    start();
    run_to_gate();
    ASSERT_TRUE(run_until([&] { return ads()._interstitialAd && ads()._rewardedAd; }));
    AdsManager* first = &ads();
    auto interstitial = ads()._interstitialAd;
    auto rewarded = ads()._rewardedAd;
    // The menu's copy has bShowBannerAtStart on while the first service was started without it. A
    // banner on screen after this could therefore only come from the copy.
    scenes->load_scene(1);
    run_seconds(3);
    ASSERT_EQ(active_scene(), 1);
    EXPECT_EQ(AdsManager::instance.get(), first);
    EXPECT_EQ(engine.find_objects_of_type<AdsManager>().size(), 1u);
    eng::Object* menu_ads = engine.find("MenuAds");
    ASSERT_NE(menu_ads, nullptr);  // its object stays
    EXPECT_NE(menu_ads->get_component<eng::CanvasGroup>(), nullptr);
    EXPECT_EQ(ads()._interstitialAd, interstitial);
    EXPECT_EQ(ads()._rewardedAd, rewarded);
    EXPECT_EQ(eng::AdNetwork::current().banners_on_screen(), 0);  // the copy asked for nothing
    // A copy that began its own start-up before removing itself would write this line a second
    // time.
    int inits = 0;
    for (auto& l : infos()) inits += l == "$$ Admob Initialized";
    EXPECT_EQ(inits, 1);
}


// ---- the rewarded interstitial, reward amounts, formats side by side ----------------

struct AdsTimeline : AdsTest {
    // Both channels in one list, in the order written; errors marked.
    Lines timeline() {
        // since_mark() reads one channel at a time and cannot tell whether an error came before or
        // after an Info line. This list can, and the order of failure and reload is part of what
        // is compared.
        Lines out;
        auto& all = eng::log().lines();
        for (std::size_t i = mark_; i < all.size(); ++i)
            out.push_back((all[i].channel == eng::LogChannel::Error ? "[error] " : "") + plain(all[i].text));
        return out;
    }
    // A rewarded unit the network refuses, so a rewarded request falls back to
    // the rewarded interstitial (loaded from its own test unit).
    void start_without_rewarded() {
        start(R"("showTestAds": true, "testRewardedId": "")");
        run_to_gate();
        // The app-open ad that replaces the launch's is back too: only the
        // rewarded kinds speak from here on.
        ASSERT_TRUE(run_until([&] { return ads()._rewardedInterstitialAd && ads()._appOpenAd; }));
        // If a rewarded ad were held, the request would show it and never reach the fallback.
        ASSERT_EQ(ads()._rewardedAd, nullptr);
        mark();
    }
};

TEST_F(AdsTimeline, ARewardedRequestWithNoRewardedAdFallsBackToTheRewardedInterstitialWhichPaysAndReloads) {
    start_without_rewarded();
    EXPECT_EQ(ads()._rewardedInterstitialAd->ad_unit_id(), test::ServiceFixture::test_ad_units().rewarded);  // testRewardedInterId
    int paid = 0;
    ads().ShowRewardAdWithDelegate([&] { ++paid; });
    // The click has to land while the ad is on screen and before it pays, hence its place between
    // the paid line and the reward line.
    run_seconds(1);
    ASSERT_TRUE(eng::AdNetwork::current().click_showing_ad());
    run_seconds(5);
    EXPECT_EQ(paid, 1);
    // Unlike the rewarded ad, this format writes no "Showing" line of its own and reloads once, on
    // closing, not at the moment it is shown.
    EXPECT_EQ(timeline(), (Lines{
        "[error] Rewarded ad is not ready yet.",
        "Rewarded interstitial ad full screen content opened.",
        "Rewarded interstitial ad recorded an impression.",
        "Rewarded interstitial ad paid <v> USD.",
        "Rewarded interstitial ad was clicked.",
        "Rewarded interstitial ad rewarded the user. Type: coins, amount: 1.",
        "Rewarded interstitial ad full screen content closed.",
        "Destroying rewarded interstitial ad.",
        "Loading rewarded interstitial ad.",
        "Rewarded interstitial ad loaded with response : <info>",
    }));
    EXPECT_TRUE(ads()._rewardedInterstitialAd->can_show_ad());  // a fresh one for the next request
}

TEST_F(AdsTimeline, ARewardedInterstitialClosedEarlyPaysNothingOneThatCannotShowSaysWhyAndReloads) {
    start_without_rewarded();
    int paid = 0;
    ads().ShowRewardedInterstitialAd([&] { ++paid; });
    run_seconds(1);
    // Closing after one second comes before the reward is earned. The callback is dropped, but the
    // close still has to destroy and reload, or the next request would find a used ad.
    ASSERT_TRUE(eng::AdNetwork::current().close_showing_ad());
    run_seconds(1);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(timeline(), (Lines{
        "Rewarded interstitial ad full screen content opened.",
        "Rewarded interstitial ad recorded an impression.",
        "Rewarded interstitial ad paid <v> USD.",
        "Rewarded interstitial ad full screen content closed.",
        "Destroying rewarded interstitial ad.",
        "Loading rewarded interstitial ad.",
        "Rewarded interstitial ad loaded with response : <info>",
    }));

    mark();
    // Switched after the ad was loaded: the held ad fails to show, while the reload that follows
    // still succeeds.
    eng::AdNetwork::current().set_fill(eng::AdFill::FailShow);
    ads().ShowRewardedInterstitialAd([&] { ++paid; });
    run_seconds(1);
    EXPECT_EQ(paid, 0);
    // Here the error comes before the reload. The rewarded ad does it the other way round: it
    // reloads first and then reports.
    EXPECT_EQ(timeline(), (Lines{
        "[error] Rewarded interstitial ad failed to open full screen content with error : <info>",
        "Destroying rewarded interstitial ad.",
        "Loading rewarded interstitial ad.",
        "Rewarded interstitial ad loaded with response : <info>",
    }));
}

TEST_F(AdsTimeline, WithNoRewardedInterstitialHeldTheFallbackShowsAndSaysNothing) {
    network(eng::AdFill::NoFill);
    start();
    run_to_gate();
    run_seconds(1);
    mark();
    int paid = 0;
    ads().ShowRewardedInterstitialAd([&] { ++paid; });
    run_seconds(6);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(timeline(), Lines{});
    EXPECT_FALSE(eng::AdNetwork::current().showing());
}

struct AmountCase {
    double amount;
    const char* text;
    friend void PrintTo(const AmountCase& c, std::ostream* os) { *os << c.text; }
};

class RewardAmounts : public AdsTimeline, public ::testing::WithParamInterface<AmountCase> {};

TEST_P(RewardAmounts, BothRewardLinesWriteWholeAmountsInFullAndFractionsAsNeeded) {
    // The formatter is checked by itself first, so a wrong text can be told apart from a wrong log
    // line further down.
    EXPECT_EQ(reward_amount(GetParam().amount), GetParam().text);
    eng::AdNetworkSettings s = eng::AdNetwork::current().settings();
    s.reward = {"coins", GetParam().amount};
    eng::AdNetwork::current().configure(s);
    start();
    run_to_gate();
    ASSERT_TRUE(run_until([&] { return ads()._rewardedAd && ads()._rewardedInterstitialAd; }));
    // The 1 passed here is not what gets logged: in the 1234567 case the line must still read
    // 1234567, the amount the network was configured to grant.
    ads().ShowRewardAd("coins", 1);
    run_seconds(6);
    // A null callback is accepted: the reward line is written all the same.
    ads().ShowRewardedInterstitialAd(nullptr);
    run_seconds(6);
    EXPECT_TRUE(logged(std::string("Rewarded ad granted a reward: ") + GetParam().text + " coins"));
    EXPECT_TRUE(logged(std::string("Rewarded interstitial ad rewarded the user. Type: coins, amount: ") +
                       GetParam().text + "."));
}

// The cases sit where number formatting tends to slip: 1e20 is whole but too large for a 64-bit
// integer, -0.0 must lose its sign, and 1234567.25 has more digits than a stream's default six.
INSTANTIATE_TEST_SUITE_P(Cases, RewardAmounts,
                         ::testing::Values(AmountCase{1, "1"}, AmountCase{1234567, "1234567"},
                                           AmountCase{1e20, "100000000000000000000"}, AmountCase{0, "0"},
                                           AmountCase{-0.0, "0"}, AmountCase{-25, "-25"}, AmountCase{2.5, "2.5"},
                                           AmountCase{0.1, "0.1"}, AmountCase{1234567.25, "1234567.25"}));

TEST_F(AdsTimeline, FormatsOnScreenAndLoadingAtTheSameTimeInterleaveInOneFixedOrder) {
    start(R"("bShowBannerAtStart": true)");
    run_to_gate();
    ASSERT_TRUE(run_until(
        [&] { return ads()._interstitialAd && ads()._rewardedAd && ads()._rewardedInterstitialAd && ads()._appOpenAd; }));
    // Counting from here, the interstitial opens at 0 s, the refused rewarded request comes at 1
    // s, the banner at 1.2 s, the rewarded show that works at 3.7 s and the refused interstitial
    // at 3.8 s.
    mark();
    int paid = 0;
    ads().ShowInterstitialAd();
    run_seconds(1);
    // The screen is taken: the rewarded ad cannot show, reloads, and says so.
    ads().ShowRewardAdWithDelegate([&] { ++paid; });
    // Long enough for the rewarded reload to be answered before the banner is requested, which
    // fixes the order of those two lines.
    run_seconds(0.2);
    ads().RequestBanner();
    run_seconds(2.5);
    // The interstitial has closed and is reloading; the rewarded ad is back.
    ads().ShowRewardAdWithDelegate([&] { ++paid; });
    run_seconds(0.1);
    ads().ShowInterstitialAd();  // the screen is taken again
    run_seconds(6);
    // Two callbacks were handed over but one ad was shown: the request made while the interstitial
    // held the screen pays nothing.
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(timeline(), (Lines{
        "$$ Showing interstitial ad.",
        "$$ Interstitial ad full screen content opened.",
        "$$ Interstitial ad recorded an impression.",
        "$$ Interstitial ad paid <v> USD.",
        "Showing rewarded ad.",
        "Destroying rewarded ad.",
        "Loading rewarded ad.",
        "[error] Rewarded ad failed to open full screen content with error : <info>",
        "Rewarded ad loaded with response : <info>",
        "$$ Banner Shown",
        "$$ Interstitial ad full screen content closed.",
        "$$ Destroying interstitial ad.",
        "$$ Loading interstitial ad.",
        "$$ Interstitial ad loaded with response : <info>",
        "Showing rewarded ad.",
        "Rewarded ad full screen content opened.",
        "Rewarded ad recorded an impression.",
        "Rewarded ad paid <v> USD.",
        "Destroying rewarded ad.",
        "Loading rewarded ad.",
        "$$ Showing interstitial ad.",
        "[error] Interstitial ad failed to open full screen content with error : <info>",
        "$$ Destroying interstitial ad.",
        "$$ Loading interstitial ad.",
        "Rewarded ad loaded with response : <info>",
        "$$ Interstitial ad loaded with response : <info>",
        "Rewarded ad granted a reward: 1 coins",
        "Rewarded ad full screen content closed.",
        "Destroying rewarded ad.",
        "Loading rewarded ad.",
        "Rewarded ad loaded with response : <info>",
    }));
}

}  // namespace
