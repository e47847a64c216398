// The simulated ads as the window draws them, without a display: where a
// full-screen ad's countdown, label and close button land, where banners sit
// for their anchors, and what a press and release on them does (the close
// button closes with no reward, the panel clicks, nothing reaches the game).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ad_network.h"
#include "platform/ads/ads_system.h"
#include "platform/ads/banner_view.h"
#include "platform/ads/full_screen_ad.h"
#include "platform/core/engine.h"
#include "platform/core/statics.h"
#include "platform/device/device.h"
#include "platform/render/ad_overlay.h"

using namespace eng;

namespace {

bool inside(const UiRect& inner, const UiRect& outer) {
    return inner.min.x >= outer.min.x - 1e-3f && inner.min.y >= outer.min.y - 1e-3f &&
           inner.max().x <= outer.max().x + 1e-3f && inner.max().y <= outer.max().y + 1e-3f;
}

// An engine pumping the network (0.1 s frames, 1 s loads) and a rewarded ad on
// screen with what it has said so far.
struct ShowingRewarded {
    Device device{"com.example.ad-overlay-test"};
    Installed<Device> device_in_use{device};
    Engine engine;
    std::shared_ptr<RewardedAd> ad;
    std::vector<std::string> seen;
    const Vec2 window{1280, 720};

    ShowingRewarded() {
        reset_statics();
        engine.add_system<AdsSystem>();
        AdNetworkSettings s;
        s.load_delay_min = s.load_delay_max = 1.0f;
        s.rewarded_watch = 5;
        AdNetwork::current().configure(s);
        RewardedAd::load("test-rewarded", AdRequest{}, [this](std::shared_ptr<RewardedAd> a, const LoadAdError*) {
            ad = std::move(a);
        });
        frames(10);
        if (!ad) return;
        ad->on_ad_clicked.add([this] { seen.push_back("clicked"); });
        ad->on_ad_full_screen_content_closed.add([this] { seen.push_back("closed"); });
        ad->show([this](Reward r) { seen.push_back("reward " + r.type); });
        frames(1);
    }
    ~ShowingRewarded() { reset_statics(); }
    void frames(int n) { engine.run_frames(n, 0.1f); }
    // A press and release by one pointer, then a frame for the network's answer.
    bool tap(AdPointer& p, Vec2 down, Vec2 up) {
        const bool taken = p.press(1, window, down);
        const bool released = p.release(1, window, up);
        frames(1);
        return taken && released;
    }
    std::vector<std::string> texts() const {
        UiLayout l;
        layout_ads(window, l);
        std::vector<std::string> out;
        for (const UiDraw& d : l.draws)
            if (d.kind == UiDrawKind::Text) out.push_back(d.text);
        return out;
    }
};

}  // namespace

TEST(AdOverlay, TheFullScreenPanelsPartsKeepToTheirCornersAtEveryWindowSize) {
    for (Vec2 window : {Vec2{1280, 720}, Vec2{720, 1280}, Vec2{640, 360}, Vec2{360, 640}}) {
        SCOPED_TRACE(testing::Message() << window.x << "x" << window.y);
        const float s = ad_points_scale(window);
        const AdPanelLayout l = full_screen_ad_layout(window, AdFormat::Rewarded, 3);
        const UiRect whole{{0, 0}, window};
        EXPECT_TRUE(inside(l.panel, whole));
        EXPECT_GT(l.panel.size.x * l.panel.size.y, 0.8f * window.x * window.y) << "the panel covers the game";
        // The close button: in the panel's top right corner, a finger's width.
        EXPECT_TRUE(inside(l.close, l.panel));
        EXPECT_NEAR(l.close.max().x, l.panel.max().x, 12 * s);
        EXPECT_NEAR(l.close.min.y, l.panel.min.y, 12 * s);
        EXPECT_GE(l.close.size.x, 40 * s - 1e-3f);
        // The countdown in the top left corner, clear of the button; the label
        // across the middle.
        EXPECT_TRUE(inside(l.countdown_box, l.panel));
        EXPECT_LT(l.countdown_box.max().x, l.close.min.x);
        EXPECT_NEAR(l.countdown_box.min.y, l.panel.min.y, 12 * s);
        EXPECT_NEAR(l.label_box.center().y, l.panel.center().y, 1);
        EXPECT_FALSE(l.close.contains(l.label_box.center()));
    }
    // 1280 x 720 holds a phone's 360 x 640 points 1.125 pixels each.
    EXPECT_FLOAT_EQ(ad_points_scale({1280, 720}), 1.125f);
    EXPECT_FLOAT_EQ(ad_points_scale({720, 1280}), 2.0f);
}

TEST(AdOverlay, TheLabelAndCountdownSayWhatAdItIsAndTheWholeSecondsLeft) {
    struct Case {
        AdFormat format;
        double left;
        const char* label;
        const char* countdown;
    };
    const Case cases[] = {
        {AdFormat::Rewarded, 4.2, "Rewarded ad", "Reward in 5 s"},
        {AdFormat::RewardedInterstitial, 5, "Rewarded interstitial ad", "Reward in 5 s"},
        {AdFormat::Interstitial, 3, "Interstitial ad", "Ends in 3 s"},
        {AdFormat::AppOpen, 0.05, "App open ad", "Ends in 1 s"},
        {AdFormat::AppOpen, 0, "App open ad", "Ends in 0 s"},
        {AdFormat::Interstitial, -1, "Interstitial ad", "Ends in 0 s"},
    };
    for (const Case& c : cases) {
        const AdPanelLayout l = full_screen_ad_layout({1280, 720}, c.format, c.left);
        EXPECT_EQ(l.label, c.label);
        EXPECT_EQ(l.countdown, c.countdown) << c.left;
    }
}

TEST(AdOverlay, BannersSitAtTheirAnchorsInPointsScaledToTheWindow) {
    struct Case {
        Vec2 window;
        AdSize size;
        AdPosition position;
        UiRect rect;
    };
    const AdSize adaptive = AdSize::current_orientation_anchored_adaptive_banner(AdSize::kFullWidth);  // 360 x 54
    const Case cases[] = {
        // A portrait window is the phone's screen twice over: full width.
        {{720, 1280}, adaptive, AdPosition::Bottom, {{0, 1280 - 108}, {720, 108}}},
        {{720, 1280}, adaptive, AdPosition::Top, {{0, 0}, {720, 108}}},
        // Landscape: the phone's proportions, 1.125 pixels a point.
        {{1280, 720}, AdSize::banner(), AdPosition::Bottom, {{460, 720 - 56.25f}, {360, 56.25f}}},
        {{1280, 720}, AdSize::banner(), AdPosition::Top, {{460, 0}, {360, 56.25f}}},
        {{1280, 720}, AdSize::banner(), AdPosition::TopLeft, {{0, 0}, {360, 56.25f}}},
        {{1280, 720}, AdSize::banner(), AdPosition::TopRight, {{920, 0}, {360, 56.25f}}},
        {{1280, 720}, AdSize::banner(), AdPosition::BottomLeft, {{0, 720 - 56.25f}, {360, 56.25f}}},
        {{1280, 720}, AdSize::banner(), AdPosition::BottomRight, {{920, 720 - 56.25f}, {360, 56.25f}}},
        {{1280, 720}, AdSize::banner(), AdPosition::Center, {{460, 360 - 28.125f}, {360, 56.25f}}},
        // Wider than the window: it keeps within it.
        {{300, 640}, AdSize{400, 50}, AdPosition::Bottom, {{0, 640 - 41.6667f}, {300, 41.6667f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.x << "x" << c.window.y << " position "
                                        << static_cast<int>(c.position));
        const UiRect r = banner_rect(c.window, c.size, c.position);
        EXPECT_NEAR(r.min.x, c.rect.min.x, 0.01f);
        EXPECT_NEAR(r.min.y, c.rect.min.y, 0.01f);
        EXPECT_NEAR(r.size.x, c.rect.size.x, 0.01f);
        EXPECT_NEAR(r.size.y, c.rect.size.y, 0.01f);
    }
}

TEST(AdOverlay, TheCloseButtonEndsARewardedAdEarlyWithNoReward) {
    ShowingRewarded f;
    ASSERT_TRUE(f.ad);
    ASSERT_TRUE(AdNetwork::current().showing());
    const AdPanelLayout l = full_screen_ad_layout(f.window, AdFormat::Rewarded, 0);
    // The countdown follows the network's clock: 5 s watch, 0.1 s gone.
    auto texts = f.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Rewarded ad"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Reward in 5 s"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "X"), texts.end());
    f.frames(20);
    texts = f.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Reward in 3 s"), texts.end());

    AdPointer pointer;
    // Down on the button, up off it: nothing, like a button.
    EXPECT_TRUE(f.tap(pointer, l.close.center(), l.panel.center()));
    EXPECT_TRUE(AdNetwork::current().showing());
    EXPECT_TRUE(f.seen.empty());

    EXPECT_TRUE(f.tap(pointer, l.close.center(), l.close.center()));
    EXPECT_FALSE(AdNetwork::current().showing());
    EXPECT_EQ(f.seen, std::vector<std::string>{"closed"});
    f.frames(40);  // past the watch time: still no reward
    EXPECT_EQ(f.seen, std::vector<std::string>{"closed"});
    EXPECT_TRUE(f.texts().empty());
    // With nothing on screen the game has its touches.
    EXPECT_FALSE(pointer.press(2, f.window, l.close.center()));
}

TEST(AdOverlay, ATapOnThePanelClicksTheAdAndEveryTouchIsTheAds) {
    ShowingRewarded f;
    ASSERT_TRUE(f.ad);
    const AdPanelLayout l = full_screen_ad_layout(f.window, AdFormat::Rewarded, 0);
    AdPointer pointer;
    EXPECT_TRUE(f.tap(pointer, l.label_box.center(), l.label_box.center()));
    EXPECT_EQ(f.seen, std::vector<std::string>{"clicked"});
    EXPECT_TRUE(AdNetwork::current().showing());
    // The shade's rim beside the panel takes the touch and does nothing.
    EXPECT_TRUE(f.tap(pointer, {2, 360}, {2, 360}));
    EXPECT_EQ(f.seen, std::vector<std::string>{"clicked"});
    // A finger held meanwhile stays the ad's until it comes up.
    EXPECT_TRUE(pointer.press(3, f.window, {640, 600}));
    EXPECT_TRUE(pointer.holds(3));
    // Watched to its end, it pays and closes by itself.
    f.frames(50);
    EXPECT_EQ(f.seen, (std::vector<std::string>{"clicked", "reward coins", "closed"}));
    EXPECT_TRUE(pointer.release(3, f.window, {640, 600}));
    EXPECT_FALSE(pointer.holds(3));
}

TEST(AdOverlay, ABannerOnScreenIsDrawnWhereItIsAnchoredAndTakesTheTouchesOnIt) {
    ShowingRewarded f;  // a network running; the rewarded ad is let run out first
    f.frames(60);
    ASSERT_FALSE(AdNetwork::current().showing());
    auto banner = BannerView::create("test-banner", AdSize::banner(), AdPosition::TopRight);
    banner->load_ad(AdRequest{});
    f.frames(11);
    ASSERT_EQ(AdNetwork::current().banners_on_screen(), 1);
    const UiRect r = banner_rect(f.window, AdSize::banner(), AdPosition::TopRight);
    UiLayout l;
    layout_ads(f.window, l);
    ASSERT_FALSE(l.draws.empty());
    EXPECT_TRUE(l.draws.front().contains_screen(r.center()));
    EXPECT_TRUE(l.draws.front().contains_screen(r.min + Vec2(1)));
    EXPECT_FALSE(l.draws.front().contains_screen(r.min - Vec2(1, 0)));
    bool labelled = false;
    for (const UiDraw& d : l.draws) labelled = labelled || d.text == "Advertisement  320 x 50";
    EXPECT_TRUE(labelled);

    AdPointer pointer;
    EXPECT_TRUE(pointer.press(1, f.window, r.center()));
    EXPECT_FALSE(pointer.press(2, f.window, {640, 360})) << "beside the banner the game has the touch";
    banner->hide();
    EXPECT_FALSE(pointer.press(4, f.window, r.center()));
    UiLayout hidden;
    layout_ads(f.window, hidden);
    EXPECT_TRUE(hidden.draws.empty());
}
