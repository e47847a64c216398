// Scene loading and the splash through real scenes: the bar and percentage,
// activation held until the load is nearly done and the start gate is open,
// the splash's wait on game time, and a first launch that reaches the main
// menu whatever the ad network or the device does.
#include <gtest/gtest.h>

#include <functional>

#include "ads/ads_manager.h"
#include "ads/register_ads.h"
#include "match/loading.h"
#include "match/register_match.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/support/game_fixture.h"

using namespace rumble;

namespace {

// Without the splash nothing in this scene begins a load by itself, so a test can drive the loader
// by hand. Extra fields for the ad manager are given without a leading comma, since it is added
// below.
std::string launch_scene(bool with_splash, const std::string& ads_fields = "") {
    // Starts with a comma because it follows the Loading component in the same list. The splash
    // refers to the loader by the name of the object they share.
    std::string splash = with_splash ? R"(, {"type": "Splash", "_loading": "Canvas"})" : "";
    return R"({"name": "Launch", "objects": [
      {"name": "Canvas", "components": [{"type": "Loading", "loadingPanel": "Canvas/Panel",
          "sliderBar": "Canvas/Panel/Bar", "loadingText": "Canvas/Panel/Percent"})" + splash + R"(],
       "children": [{"name": "Panel", "active": false, "children": [
          {"name": "Bar", "components": [{"type": "Image", "image_type": "Filled", "fill_amount": 0}]},
          {"name": "Percent", "components": [{"type": "Text", "text": "0%"}]}]}]},
      {"name": "Ads", "components": [{"type": "AdsManager")" +
           (ads_fields.empty() ? "" : ", " + ads_fields) + R"(}]}]})";
}

// A menu big enough to load over many frames in small slices.
std::string menu_scene() {
    std::string objects;
    // The comma goes in front of every item but the first, which keeps the list valid JSON.
    for (int i = 0; i < 30; ++i)
        objects += std::string(i ? "," : "") + R"({"name": "Item)" + std::to_string(i) +
                   R"(", "components": [{"type": "Text"}, {"type": "Image"}]})";
    return R"({"name": "MainMenu", "objects": [)" + objects + "]}";
}

// Reads the loading screen the way a player sees it, by bar and text, and reaches the loader and
// the ad manager for tests that steer them.
struct LoadingTest : ::testing::Test, test::GameFixture {
    // A smaller slice spreads the load over more frames: tests that study its early part pass 1,
    // those that only need to arrive pass 16. No frame is run here, so a test can still change
    // things before the first one.
    void start(bool with_splash, std::size_t slice = 2, const std::string& ads_fields = "") {
        register_ads_types(eng::Registry::global());
        register_match_types(eng::Registry::global());
        ASSERT_TRUE(boot({launch_scene(with_splash, ads_fields), menu_scene()}, slice));
    }
    Loading& loader() { return *engine.find("Canvas")->get_component<Loading>(); }
    eng::Object& panel() { return *engine.find("Canvas/Panel"); }
    float bar() { return engine.find("Canvas/Panel/Bar")->get_component<eng::Image>()->fill_amount(); }
    std::string percent() { return engine.find("Canvas/Panel/Percent")->get_component<eng::Text>()->text; }
    // Needs a scene with an ad manager in it, since the instance is used without a check.
    AdsManager& ads() { return *AdsManager::instance; }
};

// A raw load progress with the bar fill and the text it must give.
struct ProgressCase {
    float load_progress, bar;
    const char* text;
};

class LoadingDisplay : public LoadingTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(LoadingDisplay, TheBarShowsProgressOverNinetyPercentAndTheTextItsWholePercent) {
    const ProgressCase& c = GetParam();
    offline();
    start(false);
    // Called directly, with no load running, so the arithmetic is tested apart from the timing.
    loader().ShowProgress(c.load_progress);
    EXPECT_NEAR(bar(), c.bar, 1e-5f);
    EXPECT_EQ(percent(), c.text);
}

// The bar is progress / 0.9, held to 1: 0.45 gives 0.5, and a progress of 1 gives 1.11, cut back
// to 1. The text drops the fraction instead of rounding: 0.8 / 0.9 = 0.888 reads "88%", not "89%".
INSTANTIATE_TEST_SUITE_P(Cases, LoadingDisplay,
                         ::testing::Values(ProgressCase{0, 0, "0%"}, ProgressCase{0.45f, 0.5f, "50%"},
                                           ProgressCase{0.3f, 1.0f / 3, "33%"}, ProgressCase{0.81f, 0.9f, "90%"},
                                           ProgressCase{0.8f, 0.8f / 0.9f, "88%"}, ProgressCase{0.9f, 1, "100%"},
                                           ProgressCase{1, 1, "100%"}));

TEST_F(LoadingTest, ActivationWaitsForNinetyPercentAndForTheStartGate) {
    // Comes before start(), so that no ad takes part and the gate moves only when the test moves
    // it.
    offline();
    start(false);
    frames(1);
    // Has to come after the first frame: when offline the ad manager has opened the gate by then,
    // as the next test asserts, and that would undo an earlier change.
    ads().canStartGame = false;  // held shut by hand: the ad service is still busy

    loader().LoadScene(1);
    // The panel shows within the call itself, before any frame has run.
    EXPECT_TRUE(panel().active_self());
    auto load = loader().current_load();
    int frames_parked = 0;
    for (int i = 0; i < 200; ++i) {
        frames(1);
        ASSERT_FALSE(load->allow_scene_activation) << "frame " << i;
        // Counts the frames in which the load had nothing left to do but be activated. A held load
        // stops near 0.9 and does not reach 1.
        frames_parked += load->progress() >= 0.9f;
    }
    EXPECT_EQ(active_scene(), 0);
    EXPECT_GT(frames_parked, 100);  // the load finished long ago; the gate holds it
    // A parked progress of 0.9 is already a full bar, 0.9 / 0.9 = 1, so the player sees 100 %
    // while the gate is shut.
    EXPECT_FLOAT_EQ(bar(), 1);
    EXPECT_EQ(percent(), "100%");

    ads().canStartGame = true;
    // Two frames are enough once the gate opens; the bar needs no further progress.
    frames(2);
    EXPECT_EQ(active_scene(), 1);
    EXPECT_TRUE(load->is_done());
}

TEST_F(LoadingTest, WithTheGateOpenActivationIsAllowedOnlyFromNinetyPercentOn) {
    offline();
    // The smallest slice, so the load spends many frames below the limit and there is something to
    // count.
    start(false, 1);
    frames(1);
    // Guards the test's meaning: with the gate shut, the frames counted below would say nothing
    // about progress.
    ASSERT_TRUE(ads().canStartGame);
    loader().LoadScene(1);
    auto load = loader().current_load();
    int held_frames = 0;
    while (active_scene() == 0 && held_frames < 500) {
        frames(1);
        // bar() looks up an object of the launch scene, so it is read only while that scene is the
        // active one.
        if (active_scene() != 0) break;
        // The ninety percent is that of the bar, not of the raw progress: the bar stands at 0.9
        // when the load is at 0.81.
        if (load->allow_scene_activation)
            EXPECT_GE(bar(), 0.9f) << percent();
        else
            ++held_frames;
    }
    EXPECT_EQ(active_scene(), 1);
    EXPECT_GT(held_frames, 10);  // the load really went through the early part
}

TEST_F(LoadingTest, ActivationIsAllowedInTheVeryFrameTheBarFirstReachesNinetyPercent) {
    offline();
    start(false, 1);
    frames(1);
    loader().LoadScene(1);
    auto load = loader().current_load();
    // The frame's loader step reads the progress the previous frame left.
    bool window_seen = false;
    for (int i = 0; i < 500 && active_scene() == 0; ++i) {
        // Taken before the frame runs, because this is the value the loader will judge in it. Read
        // afterwards, it could already be one slice further on and the comparison would be off by
        // a frame.
        float p = load->progress() / 0.9f;
        bool allowed_before = load->allow_scene_activation;
        frames(1);
        // Once allowed, activation has been decided, so only the frames up to and including the
        // change are compared.
        if (allowed_before) continue;
        // Checks both directions: not a frame too early below 0.9 and not a frame too late from
        // 0.9 on.
        EXPECT_EQ(load->allow_scene_activation, p >= 0.9f) << "p = " << p;
        if (p >= 0.9f) {
            window_seen = true;
            // The window is a bar from 0.9 up to but not including 1, which is a raw progress from
            // 0.81 to 0.9. Without a frame inside it, waiting for 0.9 and waiting for a full bar
            // would look the same.
            EXPECT_LT(p, 1.0f) << "the load jumped over the window this test looks at";
        }
    }
    EXPECT_TRUE(window_seen);
    EXPECT_EQ(active_scene(), 1);
}

// A game put together from single scenes: no ad service to wait for, or a
// scene number the build list does not have.
TEST_F(LoadingTest, WithNoAdServiceTheNextSceneComesAsSoonAsItIsLoaded) {
    // The ad types are not registered and the scene has no ad manager, so there is no gate to ask.
    register_match_types(eng::Registry::global());
    const std::string bare = R"({"name": "Bare", "objects": [
      {"name": "Canvas", "components": [{"type": "Loading", "loadingPanel": "Canvas/Panel", "sliderBar": "Canvas/Panel/Bar"},
                                        {"type": "Splash", "_loading": "Canvas"}],
       "children": [{"name": "Panel", "active": false, "children": [
          {"name": "Bar", "components": [{"type": "Image", "image_type": "Filled"}]}]}]}]})";
    ASSERT_TRUE(boot({bare, menu_scene()}, 16));
    ASSERT_FALSE(AdsManager::instance);
    // A missing ad manager counts as an open gate; otherwise the loader would wait for ever.
    EXPECT_TRUE(StartGateOpen());
    // The 3 s cover the splash's wait of one second as well as the load itself.
    ASSERT_TRUE(run_until([&] { return active_scene() == 1; }, 3));
    // This Loading has no "loadingText", and leaving it out is not reported, unlike a missing
    // panel or bar.
    EXPECT_EQ(eng::log().texts(eng::LogChannel::Error), std::vector<std::string>{});
}

TEST_F(LoadingTest, ARefusedSceneNumberIsSaidOnceAndNothingKeepsPollingIt) {
    offline();
    start(false);
    frames(1);
    // Only scenes 0 and 1 were booted, so 7 is past the end of the list.
    loader().LoadScene(7);
    frames(1);
    EXPECT_EQ(eng::log().texts(eng::LogChannel::Error),
              std::vector<std::string>{"Scene 7 is not in the build list (0..1); nothing is loaded"});
    // The refused load stays in place and is marked as failed, so a caller can tell a refusal from
    // a load that never began.
    EXPECT_TRUE(loader().current_load()->failed());
    // A display left alone stays as it is set: no dead load writes 0 % over it.
    loader().ShowProgress(0.45f);
    // Thirty frames give a loader that was still polling plenty of chances to overwrite the text.
    // 0.45 / 0.9 is the 50 % that must still stand.
    frames(30);
    EXPECT_EQ(percent(), "50%");
    EXPECT_EQ(active_scene(), 0);
    // The loader still serves a good number afterwards.
    loader().LoadScene(1);
    // A refusal must not leave the loader blocked: the same object takes the next request and
    // carries it through.
    ASSERT_TRUE(run_until([&] { return active_scene() == 1; }, 5));
}

// One set of components with at most one reference left out, and the message that must come of it.
struct MissingCase {
    const char* name;
    const char* components;  // of the object "Canvas", which has the panel with its bar below it
    const char* error;       // the one error line, empty for none
    friend void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }
};

class MissingReference : public LoadingTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingReference, AForgottenReferenceIsAnErrorLineNamingTheObjectAndTheField) {
    register_match_types(eng::Registry::global());
    offline();
    ASSERT_TRUE(boot({std::string(R"({"name": "Launch", "objects": [{"name": "Canvas", "components": [)") +
                          GetParam().components + R"(], "children": [{"name": "Panel", "active": false, "children": [
                          {"name": "Bar", "components": [{"type": "Image"}]}]}]}]})",
                      menu_scene()}));
    // Long enough to get past the splash's one second, so the case without a loader has reached
    // the point where it would need one.
    run_seconds(1.5);
    std::vector<std::string> expected;
    // An empty text stands for no error at all. Comparing whole lists also catches a second
    // message beside the expected one.
    if (*GetParam().error) expected.push_back(GetParam().error);
    EXPECT_EQ(eng::log().texts(eng::LogChannel::Error), expected);
}

// The first row has every reference and must stay silent, which shows that each later message
// comes from the one field left out.
INSTANTIATE_TEST_SUITE_P(
    Cases, MissingReference,
    ::testing::Values(
        MissingCase{"all_set",
                    R"({"type": "Loading", "loadingPanel": "Canvas/Panel", "sliderBar": "Canvas/Panel/Bar"},
                       {"type": "Splash", "_loading": "Canvas"})",
                    ""},
        MissingCase{"splash_loader",
                    R"({"type": "Loading", "loadingPanel": "Canvas/Panel", "sliderBar": "Canvas/Panel/Bar"},
                       {"type": "Splash"})",
                    "Splash on \"Canvas\": \"_loading\" is not set, so the game stays on the splash; set it in the "
                    "scene."},
        MissingCase{"panel",
                    R"({"type": "Loading", "sliderBar": "Canvas/Panel/Bar"})",
                    "Loading on \"Canvas\": \"loadingPanel\" is not set, so no loading screen shows while a scene "
                    "loads; set it in the scene."},
        MissingCase{"bar",
                    R"({"type": "Loading", "loadingPanel": "Canvas/Panel"})",
                    "Loading on \"Canvas\": \"sliderBar\" is not set, so the loading bar shows no progress; set it "
                    "in the scene."}),
    [](const auto& info) { return std::string(info.param.name); });

// A time scale with two moments, one shortly before and one shortly after the splash's wait ends
// at that scale.
struct WaitCase {
    float time_scale;
    double before, after;  // seconds of frames: panel still hidden, then shown
};

class SplashWait : public LoadingTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(SplashWait, TheSplashWaitsOneSecondOfGameTimeBeforeTheLoadingPanel) {
    offline();
    start(true);
    // Set before the first frame, so the whole wait runs at this scale.
    engine.set_time_scale(GetParam().time_scale);
    run_seconds(GetParam().before);
    EXPECT_FALSE(panel().active_self());
    // The hidden panel alone would not prove it: the load must not have begun behind the splash
    // either.
    EXPECT_EQ(loader().current_load(), nullptr);
    run_seconds(GetParam().after - GetParam().before);
    EXPECT_TRUE(panel().active_self());
    ASSERT_NE(loader().current_load(), nullptr);
    // The splash asks for scene 1, so the main menu has to be the second scene in the build list.
    EXPECT_EQ(loader().current_load()->scene(), 1);
}

// At half speed 1.9 s of frames are 0.95 s of game time and 2.1 s are 1.05 s, so a wait on real
// time would already have ended by the first check.
INSTANTIATE_TEST_SUITE_P(Cases, SplashWait,
                         ::testing::Values(WaitCase{1, 0.94, 1.06}, WaitCase{0.5f, 1.9, 2.1}));

// ---- the first launch ----------------------------------------------------------

struct LaunchCase {
    // One way a first launch can go. Either step may be null when there is nothing to do, so both
    // are tested before being called.
    const char* name;
    std::function<void(LoadingTest&)> before;  // before the launch scene starts
    std::function<void(LoadingTest&)> at_3s;   // what the player does three seconds in
    // True where an ad is expected to be shown, and the menu must then not come up before that ad
    // has closed.
    bool after_an_app_open_ad;
    friend void PrintTo(const LaunchCase& c, std::ostream* os) { *os << c.name; }
};

class FirstLaunch : public LoadingTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(FirstLaunch, TheMainMenuComesUpOnEveryPath) {
    const LaunchCase& c = GetParam();
    // Runs before the scene exists, so the network, the store or the app's state is already set
    // when the ad manager starts.
    if (c.before) c.before(*this);
    start(true, 16);
    // Both hold a count of log lines, which serves as a clock to put the two events in order.
    // SIZE_MAX means not seen yet.
    std::size_t closed_line = SIZE_MAX, activated_at_line = SIZE_MAX;
    // Each activation overwrites the number, so at the end it belongs to the latest one, the main
    // menu.
    engine.scene_activated.add([&](eng::Scene&) { activated_at_line = eng::log().lines().size(); });
    for (int i = 0; i < static_cast<int>(15 / test::kFrame) && active_scene() != 1; ++i) {
        // The index matches in one pass only, so the player's action happens once, just before the
        // frame at three seconds.
        if (i == static_cast<int>(3 / test::kFrame) && c.at_3s) c.at_3s(*this);
        frames(1);
        if (closed_line == SIZE_MAX && logged("$$ App open ad full screen content closed."))
            closed_line = eng::log().lines().size();
    }
    ASSERT_EQ(active_scene(), 1) << c.name;
    EXPECT_TRUE(ads().canStartGame);
    // An ad that never closed leaves its count at SIZE_MAX, above the other one, so the comparison
    // also fails when the expected ad did not appear.
    if (c.after_an_app_open_ad) {
        EXPECT_LE(closed_line, activated_at_line) << "the menu came before the ad closed";
    }
}

// Only "fill" and "background" end with an ad shown. In the others the gate has to open without
// one, whether the network has nothing, fails, is unreachable, or the ad is too old.
INSTANTIATE_TEST_SUITE_P(
    Paths, FirstLaunch,
    ::testing::Values(
        LaunchCase{"fill", nullptr, nullptr, true},
        LaunchCase{"nofill", [](LoadingTest& t) { t.network(eng::AdFill::NoFill); }, nullptr, false},
        LaunchCase{"failload", [](LoadingTest& t) { t.network(eng::AdFill::FailLoad); }, nullptr, false},
        LaunchCase{"failshow", [](LoadingTest& t) { t.network(eng::AdFill::FailShow); }, nullptr, false},
        LaunchCase{"offline", [](LoadingTest& t) { t.offline(); }, nullptr, false},
        LaunchCase{"adsoff", [](LoadingTest& t) { t.store.set_int("rrr", 1); }, nullptr, false},
        // The ad loads, then the clock jumps past its shelf life before the show.
        LaunchCase{"expired",
                   [](LoadingTest& t) {
                       // This is a copy of the settings, so the changed delays count only once
                       // configure() hands them back. Equal limits fix the load at 2.5 s, before
                       // the clock jumps five hours at the three-second mark.
                       eng::AdNetworkSettings s = t.network(eng::AdFill::Fill).settings();
                       s.load_delay_min = s.load_delay_max = 2.5f;
                       eng::AdNetwork::current().configure(s);
                   },
                   [](LoadingTest& t) { t.clock.advance_seconds(5 * 3600); }, false},
        // The player left before the ad loaded and comes back later.
        LaunchCase{"background",
                   [](LoadingTest&) { eng::AdNetwork::current().send_app_to_background(); },
                   [](LoadingTest&) { eng::AdNetwork::current().bring_app_to_foreground(); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
