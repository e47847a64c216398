// The window itself, under a display of the test's own: what a frame shows
// (the sky at the top, a lit shape where the camera looks, the interface where
// its layout puts it, at full and at half the render scale), a click made of
// SDL mouse events pressing a button, a full-screen ad over it all taking the
// clicks, and the scene held (or not drawn) under a panel over the window.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "platform/ads/ad_network.h"
#include "platform/ads/ads_system.h"
#include "platform/ads/banner_view.h"
#include "platform/ads/full_screen_ad.h"
#include "platform/device/device.h"
#include "platform/camera/camera.h"
#include "platform/camera/register_camera.h"
#include "platform/input/input_system.h"
#include "platform/render/ad_overlay.h"
#include "platform/render/render_options.h"
#include "platform/render/renderer.h"
#include "platform/render/ui_pointer.h"
#include "platform/render/window.h"
#include "platform/render/window_system.h"
#include "platform/ui/image.h"
#include "tests/platform/ui/fixture.h"
#include "tests/support/display.h"
#include "tests/support/sdl_events.h"

namespace {

using eng::Vec2;
using eng::Vec3;

struct Rgb {
    int r, g, b;
};

class WindowTest : public ::testing::Test, public uitest::Fixture {
protected:
    std::unique_ptr<eng::Window> window;
    eng::InputSystem* input = nullptr;
    eng::UiPointer* pointer = nullptr;
    eng::WindowSystem* drawing = nullptr;

    bool gles = false;

    void SetUp() override {
        std::string why = rumble::test::ensure_display();
        if (!why.empty()) GTEST_SKIP() << why;
        eng::register_render_types(eng::Registry::global());
        eng::register_camera_types(eng::Registry::global());
        window = std::make_unique<eng::Window>(eng::WindowOptions{"window test", 640, 360, gles});
        input = &engine.add_system<eng::InputSystem>();
        pointer = &engine.add_system<eng::UiPointer>();
        drawing = &engine.add_system<eng::WindowSystem>(*window);
    }
    void TearDown() override {
        engine.shutdown();
        drawing = nullptr;
    }
    // One frame as the game's loop runs it: the window's events, then the step.
    void frame() {
        window->pump(engine, input->input(), pointer);
        engine.step(1.0f / 60);
    }
    Rgb pixel(int x, int y) const {
        const auto& px = drawing->captured();
        int w = static_cast<int>(drawing->captured_size().x);
        std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
        return {px[i], px[i + 1], px[i + 2]};
    }
public:
    void check_frame_here();

protected:
    void push_window_event(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        SDL_PushEvent(&e);
    }
    void push_mouse(Uint32 type, Vec2 at) { rumble::test::push_mouse_button(type, at); }
};

const char* kScene = R"({"name": "Stage", "components": [], "children": [
    {"name": "Camera", "tag": "MainCamera", "position": [0, 1, -6],
     "components": [{"type": "Camera", "field_of_view": 50}]},
    {"name": "Crate", "position": [0, 1, 0],
     "components": [{"type": "Renderer", "shape": "Box", "size": [2, 2, 2], "color": "#E03020"}]}]})";

const char* kMenu = R"({"name": "Canvas", "components": [
    {"type": "Canvas", "reference_resolution": [640, 360]}, {"type": "Menu"}],
  "children": [
    {"name": "Badge", "components": [
        {"type": "RectTransform", "anchor_min": [0, 1], "anchor_max": [0, 1], "pivot": [0, 1],
         "anchored_position": [10, -10], "size_delta": [60, 40]},
        {"type": "Image", "color": "#20E040"}]},
    {"name": "Play", "components": [
        {"type": "RectTransform", "anchor_min": [1, 0], "anchor_max": [1, 0], "pivot": [1, 0],
         "anchored_position": [-20, 20], "size_delta": [120, 60]},
        {"type": "Image", "color": "#3050E0"},
        {"type": "Button", "on_click": [{"target": ".", "type": "Menu", "method": "Play"}]}]}]})";

// The same frame through the OpenGL ES 3.0 context a phone has: the same
// shaders compile there as GLSL ES 3.00.
class GlesWindowTest : public WindowTest {
protected:
    GlesWindowTest() { gles = true; }
};

void check_frame(WindowTest& t);

TEST_F(WindowTest, AFrameShowsTheSkyAboveTheLitShapeAndTheInterfaceWhereItsLayoutPutsIt) { check_frame(*this); }
TEST_F(GlesWindowTest, AFrameShowsTheSkyAboveTheLitShapeAndTheInterfaceWhereItsLayoutPutsIt) {
    ASSERT_NE(window->gl_version().find("OpenGL ES 3"), std::string::npos) << window->gl_version();
    check_frame(*this);
}

void WindowTest::check_frame_here() {
    file("stage.json", kScene);
    file("menu.json", kMenu);
    make("stage.json");
    make("menu.json");
    frame();
    drawing->request_capture();
    frame();
    const Vec2 size = drawing->captured_size();
    ASSERT_GT(size.x, 0);
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    // Sky at the top middle: blue over red.
    Rgb sky = pixel(w / 2, 2);
    EXPECT_GT(sky.b, sky.r + 40) << sky.r << "," << sky.g << "," << sky.b;
    // The crate straight ahead: red over green and blue, lit.
    Rgb crate = pixel(w / 2, h / 2);
    EXPECT_GT(crate.r, crate.g + 60) << crate.r << "," << crate.g << "," << crate.b;
    EXPECT_GT(crate.r, 90);
    // The badge sits 10 units in from the top left corner; the canvas matches
    // the window, so units are pixels here.
    const float s = static_cast<float>(w) / 640.0f;
    Rgb badge = pixel(static_cast<int>(40 * s), static_cast<int>(30 * s));
    EXPECT_GT(badge.g, badge.r + 100) << badge.r << "," << badge.g << "," << badge.b;
    Rgb beside = pixel(static_cast<int>(100 * s), static_cast<int>(30 * s));
    EXPECT_LT(beside.g, beside.b) << "the badge reaches past its 60 units";
}

void check_frame(WindowTest& t) { t.check_frame_here(); }

// Drawn at half the window's size and stretched onto it, the scene is where
// it was at full size, and the interface over it is where its layout puts it.
TEST_F(WindowTest, AtHalfTheRenderScaleTheFrameShowsTheSameThingsInTheSamePlaces) {
    eng::RenderOptions half;
    half.render_scale = 0.5f;
    drawing->set_render_options(half);
    check_frame(*this);
}

// A panel laid over the whole window: the scene under a see-through shade is
// the one drawn as the shade came up, held while it shows (a shape moved
// meanwhile stays where it was), and drawn anew once the shade goes; under an
// opaque one it is not drawn at all.
TEST_F(WindowTest, UnderAPanelOverTheWholeWindowTheSceneIsHeldOrNotDrawn) {
    file("stage.json", kScene);
    file("shade.json", R"({"name": "Canvas", "components": [
        {"type": "Canvas", "reference_resolution": [640, 360]}],
      "children": [{"name": "Shade", "active": false, "components": [
        {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1]},
        {"type": "Image", "color": "#000000B3"}]}]})");
    eng::Object* stage = make("stage.json");
    eng::Object* shade = make("shade.json")->find("Shade");
    eng::Object* crate = stage->find("Crate");
    ASSERT_TRUE(shade && crate);
    auto centre = [&] {
        drawing->request_capture();
        frame();
        const Vec2 size = drawing->captured_size();
        return pixel(static_cast<int>(size.x) / 2, static_cast<int>(size.y) / 2);
    };
    const Rgb open = centre();
    ASSERT_GT(open.r, open.g + 60) << "the crate is straight ahead";
    EXPECT_TRUE(drawing->last_counts().scene_drawn);

    shade->set_active(true);
    const Rgb dimmed = centre();
    EXPECT_TRUE(drawing->last_counts().scene_drawn) << "drawn once as the shade comes up";
    EXPECT_LT(dimmed.r, open.r / 2);
    EXPECT_GT(dimmed.r, dimmed.g + 10) << "the crate shows through the shade";
    crate->transform().set_position({30, 1, 0});
    for (int i = 0; i < 3; ++i) {
        const Rgb held = centre();
        EXPECT_FALSE(drawing->last_counts().scene_drawn);
        EXPECT_EQ(held.r, dimmed.r);
        EXPECT_EQ(held.g, dimmed.g);
    }

    shade->set_active(false);
    const Rgb gone = centre();
    EXPECT_TRUE(drawing->last_counts().scene_drawn);
    EXPECT_LT(gone.r, gone.b + 30) << "the crate has moved away: the scene is drawn anew";

    // Opaque: nothing of the scene is drawn, the panel's colour alone shows.
    shade->get_component<eng::Image>()->color = {0.1f, 0.6f, 0.2f, 1};
    shade->set_active(true);
    for (int i = 0; i < 2; ++i) {
        const Rgb panel = centre();
        EXPECT_FALSE(drawing->last_counts().scene_drawn);
        EXPECT_GT(panel.g, panel.r + 80);
    }
    // Unless that saving is off.
    eng::RenderOptions always;
    always.hold_scene_under_panels = false;
    drawing->set_render_options(always);
    centre();
    EXPECT_TRUE(drawing->last_counts().scene_drawn);
}

TEST_F(WindowTest, AClickMadeOfSdlMouseEventsPressesTheButtonUnderIt) {
    file("menu.json", kMenu);
    auto* menu = make("menu.json")->get_component<uitest::Menu>();
    frame();
    const Vec2 size = window->drawable_size();
    const float s = size.x / 640.0f;
    Vec2 on_button{size.x - 80 * s, size.y - 50 * s};
    push_mouse(SDL_MOUSEBUTTONDOWN, on_button);
    frame();
    EXPECT_TRUE(menu->calls.empty()) << "a button answers when it is let go";
    drawing->request_capture();
    frame();
    const int held_blue = pixel(static_cast<int>(on_button.x), static_cast<int>(on_button.y)).b;
    push_mouse(SDL_MOUSEBUTTONUP, on_button);
    frame();
    drawing->request_capture();
    frame();
    EXPECT_EQ(menu->calls, std::vector<std::string>{"Play"});
    // Held, the button showed a shade darker than it does let go.
    EXPECT_LT(held_blue, pixel(static_cast<int>(on_button.x), static_cast<int>(on_button.y)).b - 20);

    // A click beside it presses nothing.
    push_mouse(SDL_MOUSEBUTTONDOWN, {size.x / 2, size.y / 2});
    frame();
    push_mouse(SDL_MOUSEBUTTONUP, {size.x / 2, size.y / 2});
    frame();
    frame();
    EXPECT_EQ(menu->calls.size(), 1u);
}

TEST_F(WindowTest, F3ShowsTheFrameTimesInTheTopLeftCornerAndHidesThemAgain) {
    auto corner = [&] {
        drawing->request_capture();
        frame();
        return pixel(280, 20);  // on the backing, right of the text
    };
    frame();
    Rgb before = corner();
    EXPECT_GT(before.b, 120) << "the sky, with nothing over it";
    rumble::test::push_key_press(SDL_SCANCODE_F3);
    if (std::getenv("RUMBLE_WINDOW_TEST_SHOTS")) drawing->request_screenshot("overlay.png");
    Rgb shown = corner();
    EXPECT_LT(shown.b, 80) << "the overlay's dark backing";
    rumble::test::push_key_press(SDL_SCANCODE_F3);
    Rgb after = corner();
    EXPECT_GT(after.b, 120);
}

TEST_F(WindowTest, LosingFocusOrBeingMinimisedSendsTheAppToTheBackgroundAndClosingQuits) {
    engine.add_system<eng::AdsSystem>();
    frame();
    ASSERT_FALSE(engine.paused());
    struct Case {
        const char* what;
        Uint8 away, back;
    };
    for (Case c : {Case{"focus", SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
                   Case{"minimised", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}}) {
        SCOPED_TRACE(c.what);
        push_window_event(c.away);
        frame();
        EXPECT_TRUE(engine.paused());
        EXPECT_EQ(eng::AdNetwork::current().app_state(), eng::AppState::Background);
        push_window_event(c.back);
        frame();
        EXPECT_FALSE(engine.paused());
        EXPECT_EQ(eng::AdNetwork::current().app_state(), eng::AppState::Foreground);
    }
    EXPECT_FALSE(engine.quit_requested());
    push_window_event(SDL_WINDOWEVENT_CLOSE);
    frame();
    EXPECT_TRUE(engine.quit_requested());
}

}  // namespace

namespace {

// A rewarded ad of the simulated network over a menu: the panel covers the
// window, a click on it reaches the ad and not the button beneath, and the
// close button ends the ad early with no reward.
TEST_F(WindowTest, AFullScreenAdCoversTheMenuTakesItsClicksAndClosesEarlyWithNoReward) {
    eng::Device device{"com.example.window-ad-test"};
    eng::Installed<eng::Device> device_in_use{device};
    engine.add_system<eng::AdsSystem>();
    eng::AdNetworkSettings settings;
    settings.load_delay_min = settings.load_delay_max = 0.1f;
    eng::AdNetwork::current().configure(settings);
    file("menu.json", kMenu);
    auto* menu = make("menu.json")->get_component<uitest::Menu>();
    std::shared_ptr<eng::RewardedAd> ad;
    eng::RewardedAd::load("window-test-rewarded", eng::AdRequest{},
                          [&ad](std::shared_ptr<eng::RewardedAd> a, const eng::LoadAdError*) { ad = std::move(a); });
    for (int i = 0; i < 12 && !ad; ++i) frame();
    ASSERT_TRUE(ad);
    std::vector<std::string> seen;
    ad->on_ad_clicked.add([&seen] { seen.push_back("clicked"); });
    ad->on_ad_full_screen_content_closed.add([&seen] { seen.push_back("closed"); });
    ad->show([&seen](eng::Reward) { seen.push_back("reward"); });
    frame();
    drawing->request_capture();
    frame();
    if (std::getenv("RUMBLE_WINDOW_TEST_SHOTS")) drawing->request_screenshot("rewarded-ad.png");
    const Vec2 size = window->drawable_size();
    const eng::AdPanelLayout l = eng::full_screen_ad_layout(size, eng::AdFormat::Rewarded, 0);
    // The panel is light where the scene and the menu were; the button dark.
    Rgb middle = pixel(static_cast<int>(size.x * 0.3f), static_cast<int>(size.y * 0.7f));
    EXPECT_GT(middle.r, 190) << middle.r << "," << middle.g << "," << middle.b;
    EXPECT_GT(middle.b, 190);
    Rgb button = pixel(static_cast<int>(l.close.center().x), static_cast<int>(l.close.center().y + l.close.size.y * 0.3f));
    EXPECT_LT(button.r, 90) << button.r << "," << button.g << "," << button.b;

    // The menu's Play button is under the panel: a click there is the ad's.
    const float s = size.x / 640.0f;
    Vec2 on_play{size.x - 80 * s, size.y - 50 * s};
    ASSERT_TRUE(l.panel.contains(on_play));
    push_mouse(SDL_MOUSEBUTTONDOWN, on_play);
    frame();
    push_mouse(SDL_MOUSEBUTTONUP, on_play);
    frame();
    frame();
    EXPECT_TRUE(menu->calls.empty());
    EXPECT_EQ(seen, std::vector<std::string>{"clicked"});

    push_mouse(SDL_MOUSEBUTTONDOWN, l.close.center());
    frame();
    push_mouse(SDL_MOUSEBUTTONUP, l.close.center());
    frame();
    frame();
    EXPECT_FALSE(eng::AdNetwork::current().showing());
    EXPECT_EQ(seen, (std::vector<std::string>{"clicked", "closed"}));
    for (int i = 0; i < 360; ++i) frame();  // past the watch time
    EXPECT_EQ(seen, (std::vector<std::string>{"clicked", "closed"})) << "closed early: no reward";

    // With the ad gone the menu has its clicks again.
    push_mouse(SDL_MOUSEBUTTONDOWN, on_play);
    frame();
    push_mouse(SDL_MOUSEBUTTONUP, on_play);
    frame();
    frame();
    EXPECT_EQ(menu->calls, std::vector<std::string>{"Play"});

    // A banner anchored at the bottom is drawn there, over the scene.
    auto banner = eng::BannerView::create("window-test-banner", eng::AdSize::banner(), eng::AdPosition::Bottom);
    banner->load_ad(eng::AdRequest{});
    for (int i = 0; i < 12; ++i) frame();
    ASSERT_EQ(eng::AdNetwork::current().banners_on_screen(), 1);
    drawing->request_capture();
    frame();
    if (std::getenv("RUMBLE_WINDOW_TEST_SHOTS")) drawing->request_screenshot("banner-ad.png");
    const eng::UiRect strip = eng::banner_rect(size, eng::AdSize::banner(), eng::AdPosition::Bottom);
    Rgb on_strip = pixel(static_cast<int>(strip.min.x + 3), static_cast<int>(strip.center().y));
    EXPECT_GT(on_strip.r, 200) << on_strip.r << "," << on_strip.g << "," << on_strip.b;
    EXPECT_LT(on_strip.b, 140);
    Rgb above = pixel(static_cast<int>(strip.min.x + 3), static_cast<int>(strip.min.y - 4));
    EXPECT_FALSE(above.r > 200 && above.b < 140) << "the strip keeps to its height: " << above.r << "," << above.b;
    frame();  // the screenshot asked for
}

}  // namespace
