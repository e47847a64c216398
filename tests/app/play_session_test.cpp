// A real match in the window, in this process, under a display of the
// test's own: `rumble play --map 0 --level 0` as its loop runs it (one fixed
// frame at a time), with SDL's own mouse events for the player's hand. What a
// frame shows is read back from the drawn pixels; where things should be
// comes from the scene (the interface's layout, the fighters' paint, the sky).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/play.h"
#include "combat/paint.h"
#include "combat/fighter_controller.h"
#include "combat/redirector.h"
#include "platform/camera/camera.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/collider.h"
#include "platform/render/draw_list.h"
#include "platform/render/view.h"
#include "platform/render/window.h"
#include "platform/render/window_system.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/support/display.h"
#include "tests/support/sdl_events.h"

namespace {

using eng::Vec2;
using eng::Vec3;

struct Rgb {
    float r = 0, g = 0, b = 0;  // 0..1
};
Rgb rgb_of(eng::Color c) { return {c.r, c.g, c.b}; }
float distance(Rgb a, Rgb b) { return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b)); }
// How far a lit pixel's hue is from a paint's: light and shade scale a colour,
// so the two are compared as directions (0 the same hue, 1 a right angle).
float hue_gap(Rgb pixel, Rgb paint) {
    float lp = std::sqrt(pixel.r * pixel.r + pixel.g * pixel.g + pixel.b * pixel.b);
    float lc = std::sqrt(paint.r * paint.r + paint.g * paint.g + paint.b * paint.b);
    if (lp < 1e-3f || lc < 1e-3f) return 1;
    return 1 - (pixel.r * paint.r + pixel.g * paint.g + pixel.b * paint.b) / (lp * lc);
}
std::string text_of(Rgb c) {
    return "(" + std::to_string(int(c.r * 255)) + "," + std::to_string(int(c.g * 255)) + "," +
           std::to_string(int(c.b * 255)) + ")";
}

struct Frame {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;  // top row first
    Rgb at(int x, int y) const {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
        return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f};
    }
    // Pixels within `radius` of (x, y) whose hue is within `gap` of `paint`.
    int matching(Vec2 p, int radius, Rgb paint, float gap) const {
        int n = 0;
        for (int y = int(p.y) - radius; y <= int(p.y) + radius; ++y)
            for (int x = int(p.x) - radius; x <= int(p.x) + radius; ++x) n += hue_gap(at(x, y), paint) < gap;
        return n;
    }
};

class MatchInWindow : public ::testing::Test {
protected:
    std::unique_ptr<rumble::PlaySession> session;

    void SetUp() override {
        std::string why = rumble::test::ensure_display();
        if (!why.empty()) GTEST_SKIP() << why;
    }
    // `rumble play --map M --level L`, on a fresh save, without the app-open ad over the match.
    void start(int map, int level) {
        rumble::PlayOptions options;
        options.game.prefs_in_memory = true;
        options.game.ads = "nofill";
        options.map = map;
        options.level = level;
        options.fixed_frame = true;
        session = std::make_unique<rumble::PlaySession>(options);
        ASSERT_TRUE(session->boot()) << session->game().failure();
    }
    void TearDown() override { session.reset(); }

    eng::Engine& engine() { return session->engine(); }
    void frame() {
        session->frame(1.0 / 60);
        ASSERT_TRUE(session->game().failure().empty()) << session->game().failure();
    }
    void play_until(double game_seconds) {
        for (int i = 0; i < 10000 && engine().time().time < game_seconds; ++i) frame();
    }
    void play_frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    Frame capture() {
        session->drawing().request_capture();
        if (std::getenv("RUMBLE_WINDOW_TEST_SHOTS"))
            session->drawing().request_screenshot(std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".png");
        frame();
        Frame f;
        f.w = static_cast<int>(session->drawing().captured_size().x);
        f.h = static_cast<int>(session->drawing().captured_size().y);
        f.rgba = session->drawing().captured();
        return f;
    }
    Vec2 window_size() { return session->window().drawable_size(); }

    // The screen rectangle (left, top, right, bottom) of an object's first draw in the last frame.
    std::optional<glm::vec4> drawn_box(std::string_view name) {
        for (const eng::UiDraw& d : session->drawing().ui_layout().draws)
            if (d.object && d.object->name() == name) {
                Vec2 a = d.screen_point(d.rect.min), b = d.screen_point(d.rect.max());
                return glm::vec4{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
            }
        return std::nullopt;
    }
    // Where a world point lands in the window (top left origin), through the main camera.
    Vec2 on_screen(Vec3 p) {
        Vec2 size = window_size();
        eng::SceneView v = eng::scene_view(engine(), size.x / size.y);
        glm::vec4 c = v.projection * v.view * glm::vec4(p, 1);
        if (c.w <= 0) return Vec2(-1e6f);  // behind the camera
        return {(c.x / c.w * 0.5f + 0.5f) * size.x, (0.5f - c.y / c.w * 0.5f) * size.y};
    }
    const rumble::Redirector* player() {
        const rumble::Redirector* me = nullptr;
        engine().track<rumble::Redirector>().for_each_active([&](rumble::Redirector& r) {
            if (r.fighterController && !me) me = &r;
        });
        return me;
    }

    // SDL's own mouse events, as a player's hand makes them.
    static void mouse_button(Uint32 type, Vec2 at) { rumble::test::push_mouse_button(type, at); }
    static void mouse_motion(Vec2 at, Vec2 by) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.x = static_cast<Sint32>(at.x);
        e.motion.y = static_cast<Sint32>(at.y);
        e.motion.xrel = static_cast<Sint32>(by.x);
        e.motion.yrel = static_cast<Sint32>(by.y);
        SDL_PushEvent(&e);
    }
};

// A 2 v 2 (map 1, level 3), three seconds in.
TEST_F(MatchInWindow, AfterThreeSecondsTheFrameShowsTheSkyTheArenaTheFightersThePauseButtonAndTheLevel) {
    start(1, 2);
    play_until(3);
    ASSERT_NE(eng::Camera::main(), nullptr) << "the match's camera is up";
    Frame f = capture();
    ASSERT_EQ(f.w, 1280);
    ASSERT_EQ(f.h, 720);

    // The level's sky at the top, clear of the interface: on its gradient from
    // the ground below the horizon up to its zenith (the fight camera looks
    // down on the arena, so beyond the floor it may see only the sky's ground).
    eng::SceneView view = eng::scene_view(engine(), 1280.0f / 720.0f);
    const Rgb zenith = rgb_of(view.sky.zenith), horizon = rgb_of(view.sky.horizon), sky_ground = rgb_of(view.sky.ground);
    for (int x : {300, 1000, 1270}) {
        SCOPED_TRACE(x);
        Rgb top = f.at(x, 2);
        float best = 1e9f;
        for (auto [from, to] : {std::pair{horizon, zenith}, std::pair{sky_ground, horizon}})
            for (float t = 0; t <= 1.001f; t += 0.02f)
                best = std::min(best, distance(top, {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                                                     from.b + (to.b - from.b) * t}));
        EXPECT_LT(best, 0.08f) << text_of(top) << " is not on the sky from its ground " << text_of(sky_ground)
                               << " through the horizon " << text_of(horizon) << " to the zenith " << text_of(zenith);
    }

    // The fighters, where the camera sees their heads, in their characters'
    // paint; and between them the arena's floor, in its own.
    std::vector<Rgb> paints_seen;
    std::string looked;  // what was where, for the failure message
    int fighters = 0;
    engine().track<rumble::Redirector>().for_each_active([&](rumble::Redirector& r) {
        const eng::Object* head = r.Head.get();
        const auto* paint = r.object().get_component<rumble::Paint>();
        if (!head || !paint) return;
        ++fighters;
        Vec2 p = on_screen(head->transform().position());
        SCOPED_TRACE(r.object().name());
        const int n = f.matching(p, 8, rgb_of(paint->colour), 0.004f);
        looked += "\n  " + r.object().name() + " paint " + text_of(rgb_of(paint->colour)) + " head at " +
                  std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + " shows " + text_of(f.at(int(p.x), int(p.y))) +
                  ", " + std::to_string(n) + " pixels of its hue";
        if (p.x < 200 || p.x > 1080 || p.y < 150 || p.y > 650) return;  // not in the middle
        if (n > 20) paints_seen.push_back(rgb_of(paint->colour));
    });
    EXPECT_GE(fighters, 4);
    EXPECT_GE(paints_seen.size(), 2u) << "fighters' paint where their heads are:" << looked;
    // The arena's floor a little nearer the camera than the player's fighter, seen from
    // the camera: in the arena's own paint, lit from above.
    const rumble::Redirector* me = player();
    ASSERT_NE(me, nullptr);
    Vec3 fwd = eng::Camera::main()->transform().forward();
    fwd.y = 0;
    const Vec3 probe = me->Body->transform().position() - glm::normalize(fwd) * 1.5f + Vec3(0, 3, 0);
    eng::RaycastHit ground;
    ASSERT_TRUE(eng::Physics::raycast(probe, {0, -1, 0}, 10, &ground, ~((1u << 8) | (1u << 9))))
        << "floor before the fighter";
    std::optional<Rgb> floor_paint;
    for (const eng::Object* o = &ground.collider->object(); o && !floor_paint; o = o->parent())
        if (const auto* p = o->get_component<rumble::Paint>()) floor_paint = rgb_of(p->colour);
    if (!floor_paint) {  // no paint of the game's: the window's own colour for a still shape
        const eng::Object& o = ground.collider->object();
        floor_paint = rgb_of(eng::default_collider_color(o.tag(), o.layer(), false));
    }
    const Vec2 at = on_screen(ground.point);
    const Rgb seen = f.at(int(at.x), int(at.y));
    EXPECT_LT(hue_gap(seen, *floor_paint), 0.003f) << text_of(seen) << " is not the floor's " << text_of(*floor_paint);
    const float light = (seen.r + seen.g + seen.b) / (floor_paint->r + floor_paint->g + floor_paint->b);
    EXPECT_GT(light, 0.6f) << text_of(seen) << " is not the floor's " << text_of(*floor_paint) << " in the sun";
    EXPECT_LT(light, 1.4f) << text_of(seen) << " is not the floor's " << text_of(*floor_paint) << " in the sun";
    EXPECT_GT(f.matching(at, 6, *floor_paint, 0.003f), 120) << "the floor round that point";

    // The pause button in the top left corner, in its colour round its icon;
    // the level badge's number, "3" for the third level, in the top middle.
    auto pause = drawn_box("PauseButton");
    ASSERT_TRUE(pause);
    EXPECT_LT(pause->z, 0.15f * 1280);
    EXPECT_LT(pause->w, 0.2f * 720);
    ASSERT_NE(engine().find("Canvas/UI/PauseButton"), nullptr);
    auto* pause_image = engine().find("Canvas/UI/PauseButton")->get_component<eng::Image>();
    Rgb edge = f.at(int(pause->x + 0.15f * (pause->z - pause->x)), int((pause->y + pause->w) / 2));
    EXPECT_LT(distance(edge, rgb_of(pause_image->color)), 0.08f) << text_of(edge);
    auto number = drawn_box("LevelNumber");
    ASSERT_TRUE(number);
    EXPECT_NEAR((number->x + number->z) / 2, 640, 200);
    EXPECT_LT(number->w, 0.2f * 720);
    ASSERT_NE(engine().find("Canvas/UI/LevelBadge/LevelNumber"), nullptr);
    auto* number_text = engine().find("Canvas/UI/LevelBadge/LevelNumber")->get_component<eng::Text>();
    EXPECT_EQ(number_text->text, "3");
    int lettered = 0;
    for (int y = int(number->y); y < int(number->w); ++y)
        for (int x = int(number->x); x < int(number->z); ++x)
            lettered += distance(f.at(x, y), rgb_of(number_text->color)) < 0.15f;
    EXPECT_GT(lettered, 60) << "the number's letters in its colour inside its rectangle";
}

TEST_F(MatchInWindow, ClickingThePauseButtonStopsTimeAndDrawsThePausePanel) {
    start(0, 0);
    play_until(3);
    Frame before = capture();
    auto pause = drawn_box("PauseButton");
    ASSERT_TRUE(pause);
    Vec2 at{(pause->x + pause->z) / 2, (pause->y + pause->w) / 2};
    mouse_button(SDL_MOUSEBUTTONDOWN, at);
    frame();
    mouse_button(SDL_MOUSEBUTTONUP, at);
    frame();
    EXPECT_EQ(engine().time().time_scale, 0.0f);
    const double stopped = engine().time().time;
    Frame after = capture();
    play_frames(10);
    EXPECT_EQ(engine().time().time, stopped) << "game time stands still";

    // The panel's shade darkens the whole game behind it, and its buttons are laid out.
    const eng::Object* panel = engine().find("Canvas/PausePanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->active_in_hierarchy());
    EXPECT_TRUE(drawn_box("Shade"));
    int darker = 0, samples = 0;
    for (int y = 150; y < 700; y += 50)
        for (int x = 200; x < 1100; x += 100, ++samples) {
            Rgb a = before.at(x, y), b = after.at(x, y);
            darker += b.r + b.g + b.b < 0.6f * (a.r + a.g + a.b);
        }
    EXPECT_GT(darker, samples * 3 / 4) << "the shade over the game";
    // The controls under the panel read nothing: the stick is not drawn (its
    // image is under the shade, the panel covers it).
    EXPECT_TRUE(eng::find_input_system()->touch_controls().blocked());
}

TEST_F(MatchInWindow, DraggingTheStickMovesThePlayersFighterTheWayItIsPushedSeenFromTheCamera) {
    start(0, 0);
    play_until(3);
    ASSERT_NE(player(), nullptr);
    const eng::TouchControls& tc = eng::find_input_system()->touch_controls();
    ASSERT_TRUE(tc.stick.shown);
    const Vec2 size = window_size();
    const Vec2 centre{tc.stick.centre.x * size.x, tc.stick.centre.y * size.y};
    const float radius = tc.stick.radius * size.y;
    struct Case {
        const char* push;
        Vec2 screen;  // the thumb's way on screen (y down)
        float right, forward;  // the way the fighter should go, in the camera's frame
    };
    // Up last: the opponent starts ahead of the player and comes to meet it.
    for (Case c : {Case{"right", {1, 0}, 1, 0}, Case{"left", {-1, 0}, -1, 0}, Case{"up", {0, -1}, 0, 1}}) {
        SCOPED_TRACE(c.push);
        const eng::Camera* cam = eng::Camera::main();
        ASSERT_NE(cam, nullptr);
        Vec3 fwd = cam->transform().forward(), right = cam->transform().right();
        fwd.y = right.y = 0;
        fwd = glm::normalize(fwd);
        right = glm::normalize(right);
        const Vec3 start = player()->Body->transform().position();

        mouse_button(SDL_MOUSEBUTTONDOWN, centre);
        frame();
        Vec2 thumb = centre;
        for (int i = 1; i <= 4; ++i) {  // the thumb slides out to the rim
            Vec2 next = centre + c.screen * (radius * i / 4);
            mouse_motion(next, next - thumb);
            thumb = next;
            frame();
        }
        EXPECT_NEAR(tc.axis("Horizontal"), c.right, 0.05f);
        EXPECT_NEAR(tc.axis("Vertical"), c.forward, 0.05f);
        // The interface's knob is drawn under the thumb, on the ring's rim.
        frame();
        auto knob = drawn_box("Knob");
        ASSERT_TRUE(knob);
        const Vec2 knob_at{(knob->x + knob->z) / 2, (knob->y + knob->w) / 2};
        EXPECT_LT(glm::length(knob_at - thumb), 2.0f) << knob_at.x << ", " << knob_at.y;
        play_frames(60);
        mouse_button(SDL_MOUSEBUTTONUP, thumb);
        frame();
        play_frames(20);  // standing again

        Vec3 moved = player()->Body->transform().position() - start;
        moved.y = 0;
        const float along = glm::dot(moved, right * c.right + fwd * c.forward);
        const float across = glm::dot(moved, right * c.forward - fwd * c.right);
        EXPECT_GT(along, 0.5f) << "moved " << moved.x << ", " << moved.z;
        EXPECT_LT(std::fabs(across), 0.5f * along) << "moved " << moved.x << ", " << moved.z;
    }
}

TEST(ShotMoment, ReadsAGameTimeOrAnEventWithItsDelayAndRefusesAnythingElse) {
    using Kind = rumble::ShotMoment::Kind;
    struct Case {
        const char* text;
        bool ok;
        Kind kind;
        double seconds;
        const char* path;
    };
    const Case cases[] = {
        {"8.5", true, Kind::Time, 8.5, ""},
        {"0", true, Kind::Time, 0, ""},
        {"hit", true, Kind::Hit, 0, ""},
        {"hit+0.1", true, Kind::Hit, 0.1, ""},
        {"knockout+0.5", true, Kind::Knockout, 0.5, ""},
        {"shown:Canvas/LevelCompletePanel+3", true, Kind::Shown, 3, "Canvas/LevelCompletePanel"},
        {"shown:Canvas/StartPanel", true, Kind::Shown, 0, "Canvas/StartPanel"},
        {"8+1", false, Kind::Time, 0, ""},
        {"-1", false, Kind::Time, 0, ""},
        {"hit+", false, Kind::Time, 0, ""},
        {"hit+-1", false, Kind::Time, 0, ""},
        {"shown:", false, Kind::Time, 0, ""},
        {"punch", false, Kind::Time, 0, ""},
        {"", false, Kind::Time, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string why;
        auto m = rumble::parse_shot_moment(c.text, &why);
        ASSERT_EQ(m.has_value(), c.ok) << why;
        if (!m) {
            EXPECT_NE(why.find("shown:PATH"), std::string::npos) << why;
            continue;
        }
        EXPECT_EQ(m->kind, c.kind);
        EXPECT_DOUBLE_EQ(m->seconds, c.seconds);
        EXPECT_EQ(m->path, c.path);
    }
}

}  // namespace
