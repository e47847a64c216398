// The simulated ad network through the SDK the game uses: loads take time and
// may find no fill or fail, shows run their notices in order over the watch
// time, rewards come only for ads watched to the end, and the app goes to the
// background and back on request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads/ad_network.h"
#include "platform/ads/ads_system.h"
#include "platform/ads/banner_view.h"
#include "platform/ads/full_screen_ad.h"
#include "platform/ads/mobile_ads.h"
#include "platform/core/engine.h"
#include "platform/core/statics.h"
#include "platform/device/device.h"

using namespace eng;

namespace {

// Ad units of this test's own: the network takes any non-empty name.
constexpr const char* kTestBannerAdUnit = "test-banner";
constexpr const char* kTestInterstitialAdUnit = "test-interstitial";
constexpr const char* kTestRewardedAdUnit = "test-rewarded";
constexpr const char* kTestRewardedInterstitialAdUnit = "test-rewarded-interstitial";
constexpr const char* kTestAppOpenAdUnit = "test-app-open";

// An engine pumping the network, a device of its own, fixed delays (1 s loads)
// and a list of what arrived, each with the network time it arrived at.
struct Fixture {
    // Members are destroyed in reverse order, so the engine goes first, then the installation, and
    // the device it refers to last. Keep the device declared above both.
    Device device{"com.example.ads-test"};
    Installed<Device> device_in_use{device};
    Engine engine;
    std::vector<std::string> seen;

    explicit Fixture(AdFill fill = AdFill::Fill) {
        // Network state is static and would carry over from the test before, so it is cleared
        // before the ads system is added and the settings are applied.
        reset_statics();
        engine.add_system<AdsSystem>();
        AdNetworkSettings s;
        s.fill = fill;
        // Equal limits leave nothing to draw: each load answers after exactly 1 s, which is ten
        // frames of 0.1 s. Frame counts in the tests rely on this.
        s.load_delay_min = s.load_delay_max = 1.0f;
        AdNetwork::current().configure(s);
    }
    // A destructor's body runs before its members go, so the statics are reset while the engine
    // and the device still exist.
    ~Fixture() { reset_statics(); }
    void note(const std::string& what) { seen.push_back(what); }
    void frames(int n) { engine.run_frames(n, 0.1f); }

    template <class Ad>
    void watch(const std::shared_ptr<Ad>& ad) {
        // Every handler captures this fixture, so it has to outlive the notices. Tests declare it
        // ahead of their ads for that reason.
        ad->on_ad_full_screen_content_opened.add([this] { note("opened"); });
        ad->on_ad_impression_recorded.add([this] { note("impression"); });
        ad->on_ad_paid.add([this](const AdValue& v) {
            // The amount is reduced to "some" or "nothing", which keeps the expected lists
            // independent of the exact value paid.
            note("paid " + std::string(v.value > 0 ? "some " : "nothing ") + v.currency_code);
        });
        ad->on_ad_clicked.add([this] { note("clicked"); });
        ad->on_ad_full_screen_content_closed.add([this] { note("closed"); });
        ad->on_ad_full_screen_content_failed.add([this](const AdError& e) { note("failed " + std::to_string(e.code())); });
    }
    template <class Ad>
    std::shared_ptr<Ad> load(const char* id) {
        // The callback writes to this local by reference, so the answer has to come before the
        // function returns. Ten frames cover the fixed 1 s delay; a longer delay needs more frames
        // here. The result stays null when no ad arrives.
        std::shared_ptr<Ad> got;
        Ad::load(id, AdRequest{}, [&got](std::shared_ptr<Ad> ad, const LoadAdError*) { got = std::move(ad); });
        frames(10);
        return got;
    }
};

}  // namespace

TEST(AdNetwork, LoadsAnswerAfterTheirDelayAndNeverInsideTheCall) {
    Fixture f;
    int answers = 0;
    std::shared_ptr<InterstitialAd> ad;
    InterstitialAd::load(kTestInterstitialAdUnit, AdRequest{}, [&](std::shared_ptr<InterstitialAd> a, const LoadAdError* e) {
        ++answers;
        ad = a;
        EXPECT_EQ(e, nullptr);
    });
    EXPECT_EQ(answers, 0);
    f.frames(9);  // 0.9 s
    EXPECT_EQ(answers, 0);
    f.frames(1);
    ASSERT_EQ(answers, 1);
    ASSERT_TRUE(ad);
    EXPECT_TRUE(ad->can_show_ad());
    EXPECT_EQ(ad->ad_unit_id(), kTestInterstitialAdUnit);
    EXPECT_NE(ad->get_response_info().to_string().find(kTestInterstitialAdUnit), std::string::npos);
    // Two more seconds pass to show that one load gives one answer, with no repeat.
    f.frames(20);
    EXPECT_EQ(answers, 1);

    // Delays are drawn from the network's seed: the same seed, the same delays.
    auto delays = [](std::uint64_t seed) {
        // This replaces the network that the fixture configured, so from here the test pumps it by
        // hand and not through the engine. The delay limits are left at their defaults.
        reset_statics();
        AdNetworkSettings s;
        s.seed = seed;
        AdNetwork::current().configure(s);
        std::vector<double> at;
        for (int i = 0; i < 5; ++i)
            RewardedAd::load(kTestRewardedAdUnit, AdRequest{},
                             [&at](std::shared_ptr<RewardedAd>, const LoadAdError*) { at.push_back(AdNetwork::current().now()); });
        // 300 steps of 0.01 s make 3 s, well past the longest delay accepted below, so all five
        // loads have answered.
        for (int i = 0; i < 300; ++i) AdNetwork::current().pump(0.01);
        return at;
    };
    auto a = delays(7);
    ASSERT_EQ(a.size(), 5u);
    // An answer is noticed only at a pump, up to one 0.01 s step after it falls due, hence 1.51
    // and not 1.5.
    for (double t : a) EXPECT_TRUE(t >= 0.5 && t <= 1.51) << t;
    EXPECT_EQ(a, delays(7));
    EXPECT_NE(a, delays(8));
}

TEST(AdNetwork, LoadsFollowTheFillSettingAndTheInternet) {
    struct Case {
        const char* what;
        AdFill fill;
        bool online;
        const char* id;
        int code;  // -1: filled
    };
    // Code 0 is a real failure code, which is why -1 marks a fill. FailShow counts as filled
    // because it affects only the show that follows.
    const Case cases[] = {
        {"fill", AdFill::Fill, true, kTestRewardedAdUnit, -1},
        {"fail-show still loads", AdFill::FailShow, true, kTestRewardedAdUnit, -1},
        {"no fill", AdFill::NoFill, true, kTestRewardedAdUnit, 3},
        {"fail-load", AdFill::FailLoad, true, kTestRewardedAdUnit, 0},
        {"offline", AdFill::Fill, false, kTestRewardedAdUnit, 2},
        {"empty ad unit", AdFill::Fill, true, "", 1},
    };
    for (const Case& c : cases) {
        for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::RewardedInterstitial,
                                AdFormat::AppOpen, AdFormat::Banner}) {
            // A fresh fixture for each pair of case and format keeps the request count at 1 and
            // lets no setting leak into the next pair.
            Fixture f(c.fill);
            AdNetwork::current().set_names({"test.ads", "test.ads.Adapter"});  // as a game's identity does
            if (!c.online) f.device.set_internet_reachability(Reachability::NotReachable);
            bool filled = false;
            // Optional, because a fail-load answers with code 0, and a plain int starting at 0
            // could not tell that from no error at all.
            std::optional<int> code;
            std::string text;
            // All five formats report through this one function. The code and text are copied out
            // during the call, so the checks below never touch the error object itself.
            auto on_load = [&](bool ad, const LoadAdError* e) {
                filled = ad;
                if (e) code = e->code(), text = e->to_string();
            };
            // Declared outside the switch to keep the banner alive while the frames run: one
            // dropped before its load answers hears nothing.
            std::shared_ptr<BannerView> banner;
            switch (format) {
                case AdFormat::Interstitial:
                    InterstitialAd::load(c.id, {}, [&](auto ad, auto* e) { on_load(ad != nullptr, e); });
                    break;
                case AdFormat::Rewarded:
                    RewardedAd::load(c.id, {}, [&](auto ad, auto* e) { on_load(ad != nullptr, e); });
                    break;
                case AdFormat::RewardedInterstitial:
                    RewardedInterstitialAd::load(c.id, {}, [&](auto ad, auto* e) { on_load(ad != nullptr, e); });
                    break;
                case AdFormat::AppOpen:
                    AppOpenAd::load(c.id, {}, [&](auto ad, auto* e) { on_load(ad != nullptr, e); });
                    break;
                case AdFormat::Banner:
                    banner = BannerView::create(c.id, AdSize::banner(), AdPosition::Bottom);
                    // Banners answer through events and not through a load callback, so both
                    // handlers are added before the load starts.
                    banner->on_banner_ad_loaded.add([&] { on_load(true, nullptr); });
                    banner->on_banner_ad_load_failed.add([&](const LoadAdError& e) { on_load(false, &e); });
                    banner->load_ad({});
                    break;
            }
            f.frames(10);
            const std::string where = std::string(c.what) + " / " + ad_format_name(format);
            EXPECT_EQ(filled, c.code < 0) << where;
            if (c.code >= 0) {
                // Stops the test here if no error came, since the next check dereferences the
                // optional.
                ASSERT_TRUE(code) << where;
                EXPECT_EQ(*code, c.code) << where;
                EXPECT_NE(text.find("\"Code\": " + std::to_string(c.code)), std::string::npos) << text;
                EXPECT_NE(text.find("\"Domain\": \"test.ads\""), std::string::npos) << text;
                EXPECT_NE(text.find("\"Mediation Adapter Class Name\": \"test.ads.Adapter\""), std::string::npos)
                    << text;
                EXPECT_NE(text.find("\"Message\": \""), std::string::npos) << text;
            }
            // Requests are counted whatever their outcome, including those made offline or with an
            // empty ad unit.
            EXPECT_EQ(AdNetwork::current().loads_requested(format), 1) << where;
        }
    }
    EXPECT_EQ(parse_ad_fill("fail-show"), AdFill::FailShow);
    EXPECT_EQ(parse_ad_fill("nofill"), AdFill::NoFill);
    // Names are matched by case: the capital F makes this one unknown, and unknown names give
    // nullopt, not a default.
    EXPECT_EQ(parse_ad_fill("Fill"), std::nullopt);
}

TEST(AdNetwork, AFullScreenShowOpensRecordsPaysAndClosesAfterTheWatchTime) {
    Fixture f;
    auto ad = f.load<InterstitialAd>(kTestInterstitialAdUnit);
    ASSERT_TRUE(ad);
    f.watch(ad);
    ad->show();
    EXPECT_TRUE(f.seen.empty()) << "nothing inside the call";
    // The ad is used up as soon as it is asked to show, before any notice has arrived.
    EXPECT_FALSE(ad->can_show_ad());
    f.frames(1);
    EXPECT_EQ(f.seen, (std::vector<std::string>{"opened", "impression", "paid some USD"}));
    EXPECT_TRUE(AdNetwork::current().showing());
    EXPECT_TRUE(AdNetwork::current().click_showing_ad());
    // With the frame above this makes 29 frames, or 2.9 s, so the click is the latest notice. The
    // 30th frame reaches 3 s and closes the ad.
    f.frames(28);  // 2.9 s on screen
    EXPECT_EQ(f.seen.back(), "clicked");
    f.frames(1);
    EXPECT_EQ(f.seen.back(), "closed");
    EXPECT_FALSE(AdNetwork::current().showing());
    EXPECT_EQ(AppStateEventNotifier::current_state(), AppState::Foreground) << "an ad is part of the app";
    EXPECT_FALSE(f.engine.paused());

    // An ad shows once.
    f.seen.clear();
    ad->show();
    f.frames(1);
    EXPECT_EQ(f.seen, (std::vector<std::string>{"failed 1"}));
}

TEST(AdNetwork, ShowsThatCannotHappenFailWithANotice) {
    {
        Fixture f(AdFill::FailShow);
        auto ad = f.load<AppOpenAd>(kTestAppOpenAdUnit);
        ASSERT_TRUE(ad);
        f.watch(ad);
        ad->show();
        // Three seconds pass, enough for a normal show to close, yet the failure is the only
        // notice: an ad that fails to show neither opens nor closes.
        f.frames(30);
        EXPECT_EQ(f.seen, (std::vector<std::string>{"failed 0"}));
    }
    {
        Fixture f;
        auto first = f.load<InterstitialAd>(kTestInterstitialAdUnit);
        auto second = f.load<AppOpenAd>(kTestAppOpenAdUnit);
        auto third = f.load<AppOpenAd>(kTestAppOpenAdUnit);
        ASSERT_TRUE(first && second && third);
        // Its notices are not watched, so the list below holds only what the second ad reports.
        first->show();
        f.watch(second);
        second->show();  // one full-screen ad at a time
        f.frames(1);
        EXPECT_EQ(f.seen, (std::vector<std::string>{"failed 0"}));
        f.seen.clear();
        // Four seconds let the first ad finish. Otherwise the third could fail because another ad
        // is showing and not because the app is in the background.
        f.frames(40);
        AdNetwork::current().send_app_to_background();
        f.watch(third);
        third->show();
        f.frames(1);
        EXPECT_EQ(f.seen, (std::vector<std::string>{"failed 3"})) << "not in the background";
        f.seen.clear();
        // The app is still in the background, yet the code changes from 3 to 2: not being ready
        // takes precedence over being in the background.
        third->destroy();
        third->show();
        f.frames(1);
        EXPECT_EQ(f.seen, (std::vector<std::string>{"failed 2"})) << "a destroyed ad is not ready";
    }
}

TEST(AdNetwork, RewardsArePaidOnlyForAdsWatchedToTheEnd) {
    Fixture f;
    for (const char* way : {"watched", "closed early", "destroyed while on screen"}) {
        f.seen.clear();
        auto ad = f.load<RewardedAd>(kTestRewardedAdUnit);
        ASSERT_TRUE(ad) << way;
        f.watch(ad);
        ad->show([&](Reward r) { f.note("reward " + r.type + " " + std::to_string(static_cast<int>(r.amount))); });
        // One second in, the ad is open but unfinished, so closing or destroying it now interrupts
        // a show in progress.
        f.frames(10);
        if (std::string(way) == "closed early") AdNetwork::current().close_showing_ad();
        // Destroying the object does not cut the show short: the reward and the closing notice
        // still arrive, as the expected list below requires.
        if (std::string(way) == "destroyed while on screen") ad->destroy();  // as a reload on the paid notice does
        f.frames(50);
        std::vector<std::string> want{"opened", "impression", "paid some USD"};
        // The reward comes before the closing notice, so code that reacts to the close can already
        // rely on it.
        if (std::string(way) != "closed early") want.push_back("reward coins 1");
        want.push_back("closed");
        EXPECT_EQ(f.seen, want) << way;
    }
    auto ri = f.load<RewardedInterstitialAd>(kTestRewardedInterstitialAdUnit);
    ASSERT_TRUE(ri);
    int rewards = 0;
    ri->show([&](Reward) { ++rewards; });
    // 49 frames are 4.9 s and two more make 5.1 s, so the reward is pinned to about 5 s with a
    // frame to spare on either side.
    f.frames(49);
    EXPECT_EQ(rewards, 0) << "not before the watch time";
    f.frames(2);
    EXPECT_EQ(rewards, 1);
}

TEST(AdNetwork, BannersLoadShowAndGo) {
    Fixture f;
    auto banner = BannerView::create(kTestBannerAdUnit,
                                     AdSize::current_orientation_anchored_adaptive_banner(AdSize::kFullWidth),
                                     AdPosition::Bottom);
    // The full-width constant is resolved to a real width when the size is made.
    EXPECT_EQ(banner->size().width, 360);
    banner->on_banner_ad_loaded.add([&] { f.note("loaded"); });
    banner->on_ad_impression_recorded.add([&] { f.note("impression"); });
    banner->on_ad_paid.add([&](const AdValue& v) { f.note("paid " + v.currency_code); });
    banner->load_ad({});
    EXPECT_EQ(AdNetwork::current().banners_on_screen(), 0);
    // No show call is needed: a banner that has loaded goes on screen by itself and records its
    // impression and payment.
    f.frames(10);
    EXPECT_EQ(f.seen, (std::vector<std::string>{"loaded", "impression", "paid USD"}));
    EXPECT_EQ(AdNetwork::current().banners_on_screen(), 1);
    banner->hide();
    EXPECT_EQ(AdNetwork::current().banners_on_screen(), 0);
    // Shown again so that destroy acts on a visible banner and the zero below is not left over
    // from hide.
    banner->show();
    banner->destroy();
    EXPECT_EQ(AdNetwork::current().banners_on_screen(), 0);

    // A banner destroyed or dropped before its load answers hears nothing.
    f.seen.clear();
    auto gone = BannerView::create(kTestBannerAdUnit, AdSize::banner(), AdPosition::Top);
    gone->on_banner_ad_loaded.add([&] { f.note("loaded"); });
    gone->load_ad({});
    gone->destroy();
    auto dropped = BannerView::create(kTestBannerAdUnit, AdSize::banner(), AdPosition::Top);
    dropped->on_banner_ad_loaded.add([&] { f.note("loaded"); });
    dropped->load_ad({});
    // Drops the test's only reference while the load is pending. The 2 s that follow are twice the
    // load delay, so a late answer would be seen.
    dropped.reset();
    f.frames(20);
    EXPECT_TRUE(f.seen.empty());
}

TEST(AdNetwork, TheAppGoesToTheBackgroundAndBackOnRequest) {
    Fixture f;
    bool initialised = false;
    f.device.set_internet_reachability(Reachability::NotReachable);
    MobileAds::initialize([&](const InitializationStatus&) { initialised = true; });
    EXPECT_FALSE(initialised);
    f.frames(2);
    EXPECT_TRUE(initialised) << "the SDK starts offline too";
    EXPECT_TRUE(MobileAds::initialized());

    auto& notifier = AppStateEventNotifier::app_state_changed();
    notifier.add([&](AppState s) { f.note(app_state_name(s)); });
    f.frames(5);
    EXPECT_TRUE(f.seen.empty()) << "a new subscriber hears nothing until the state changes";

    AdNetwork::current().send_app_to_background();
    EXPECT_TRUE(f.engine.paused()) << "every system hears it, as with the window";
    EXPECT_TRUE(f.seen.empty()) << "notices come in the next frame";
    // A repeated request changes nothing: the next frame still brings a single "Background".
    AdNetwork::current().send_app_to_background();
    f.frames(1);
    EXPECT_EQ(f.seen, (std::vector<std::string>{"Background"}));
    EXPECT_EQ(AppStateEventNotifier::current_state(), AppState::Background);

    // The engine is resumed directly, without asking the network, and the notifier still reports
    // the change. The app state therefore follows the engine's pause as well as the network's own
    // requests.
    f.engine.set_paused(false);  // the window came back
    f.frames(1);
    EXPECT_EQ(f.seen, (std::vector<std::string>{"Background", "Foreground"}));
    AdNetwork::current().bring_app_to_foreground();
    f.frames(1);
    EXPECT_EQ(f.seen.size(), 2u) << "no change, no notice";
}
