// Every screen of a real match as a player meets it, on a landscape window, a
// phone held upright and a tall phone: the start banner, the fight, the
// camera's slow look, the pause panel over it, the fight after it, the victory
// pose, the win shot, the level-complete panel before and after its stars,
// and the level-failed panel. On each, what is drawn stays inside the window,
// no two things drawn overlap unless one holds the other (a label on its
// button, a star in its slot, the knob in the stick), and each control shows
// only where it does something.
//
// The layout is the window's own (the interface laid out, the controls fitted
// to their images, the window's copies of the rest), worked out without a
// display.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/match_tool.h"
#include "combat/camera_orbit.h"
#include "match/game_manager.h"
#include "match/ui_manager.h"
#include "platform/camera/camera.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/input/input_system.h"
#include "platform/render/touch_overlay.h"
#include "platform/render/ui_layout.h"

namespace {

using eng::Vec2;

// One thing drawn: its object's path (or the window's label for a control
// it draws itself) and the box round all of that object's draws, in pixels.
struct Drawn {
    std::string name;
    glm::vec4 box;  // left, top, right, bottom
};

std::string path_of(const eng::Object* o) {
    std::string path;
    for (; o; o = o->parent()) path = o->name() + (path.empty() ? "" : "/" + path);
    return path;
}

glm::vec4 box_of(const eng::UiDraw& d) {
    Vec2 a = d.screen_point(d.rect.min), b = d.screen_point(d.rect.max());
    Vec2 c = d.screen_point({d.rect.min.x, d.rect.max().y}), e = d.screen_point({d.rect.max().x, d.rect.min.y});
    return {std::min({a.x, b.x, c.x, e.x}), std::min({a.y, b.y, c.y, e.y}), std::max({a.x, b.x, c.x, e.x}),
            std::max({a.y, b.y, c.y, e.y})};
}

// What the window would draw of the interface now, on a window of `window`
// pixels; a backdrop over the whole window (a panel's shade) is left out, as
// it holds everything.
std::vector<Drawn> drawn_on(eng::Engine& engine, Vec2 window) {
    eng::UiLayout layout;
    eng::layout_ui(engine, window, layout);
    // A copy: fitting moves the touch circles, and the game's stay as they were.
    eng::TouchControls controls = eng::find_input_system()->touch_controls();
    auto by_interface = eng::fit_touch_controls_to_interface(layout, window, controls);
    eng::layout_touch_controls(controls, window, layout, by_interface);
    std::vector<Drawn> out;
    for (const eng::UiDraw& d : layout.draws) {
        glm::vec4 b = box_of(d);
        if (b.x <= 0 && b.y <= 0 && b.z >= window.x && b.w >= window.y) continue;
        std::string name = d.object ? path_of(d.object.get()) : "window: " + (d.text.empty() ? "a ring" : d.text);
        auto same = std::find_if(out.begin(), out.end(), [&](const Drawn& o) { return o.name == name && d.object; });
        if (same == out.end()) {
            out.push_back({name, b});
        } else {
            same->box = {std::min(same->box.x, b.x), std::min(same->box.y, b.y), std::max(same->box.z, b.z),
                         std::max(same->box.w, b.w)};
        }
    }
    return out;
}

bool holds(const glm::vec4& a, const glm::vec4& b) {  // a holds b, to half a pixel
    return b.x >= a.x - 0.5f && b.y >= a.y - 0.5f && b.z <= a.z + 0.5f && b.w <= a.w + 0.5f;
}
bool overlap(const glm::vec4& a, const glm::vec4& b) {
    return std::min(a.z, b.z) - std::max(a.x, b.x) > 0.5f && std::min(a.w, b.w) - std::max(a.y, b.y) > 0.5f;
}
std::string text_of(const glm::vec4& b) {
    std::ostringstream s;
    s << "(" << int(b.x) << "," << int(b.y) << ")-(" << int(b.z) << "," << int(b.w) << ")";
    return s.str();
}

// The faults of one screen: a box leaving the window, two boxes overlapping
// with neither holding the other.
std::vector<std::string> faults_of(const std::vector<Drawn>& drawn, Vec2 window) {
    std::vector<std::string> faults;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const glm::vec4& a = drawn[i].box;
        if (a.x < -1 || a.y < -1 || a.z > window.x + 1 || a.w > window.y + 1)
            faults.push_back(drawn[i].name + " " + text_of(a) + " leaves the window");
        for (std::size_t j = i + 1; j < drawn.size(); ++j) {
            const glm::vec4& b = drawn[j].box;
            if (overlap(a, b) && !holds(a, b) && !holds(b, a))
                faults.push_back(drawn[i].name + " " + text_of(a) + " overlaps " + drawn[j].name + " " + text_of(b));
        }
    }
    return faults;
}

const Vec2 kWindows[] = {{1280, 720}, {720, 1280}, {1080, 2340}, {540, 1170}};

// What a screen must show and must not: object paths under the canvas.
struct Expect {
    std::vector<std::string> shown, hidden;
};

const std::vector<std::string> kControls = {"Canvas/ControlsPanel/Joystick", "Canvas/ControlsPanel/hitBtn",
                                            "Canvas/ControlsPanel/SlowMoBtn"};

struct MatchScreens : ::testing::Test {
    std::vector<std::string> faults;

    static rumble::GameOptions options() {
        rumble::GameOptions o;
        o.seed = 3;
        o.prefs_in_memory = true;
        o.offline = true;  // no ad covers a screen
        return o;
    }
    static rumble::MatchRequest request() {
        rumble::MatchRequest r;
        r.map = 1;
        r.level = 2;
        r.idle = true;  // nothing touches the controls but the test
        return r;
    }

    // Looks at the screen now at every size: faults gathered, and what it must
    // and must not show checked.
    void look(rumble::HeadlessMatch& match, const std::string& screen, const Expect& expect) {
        for (Vec2 window : kWindows) {
            const std::string at = screen + " at " + std::to_string(int(window.x)) + "x" + std::to_string(int(window.y));
            SCOPED_TRACE(at);
            std::vector<Drawn> drawn = drawn_on(match.game().engine(), window);
            for (auto& f : faults_of(drawn, window)) faults.push_back(at + ": " + f);
            auto is_drawn = [&](const std::string& path) {
                return std::any_of(drawn.begin(), drawn.end(), [&](const Drawn& d) { return d.name == path; });
            };
            for (auto& p : expect.shown) EXPECT_TRUE(is_drawn(p)) << p << " is not drawn";
            for (auto& p : expect.hidden) EXPECT_FALSE(is_drawn(p)) << p << " is drawn";
        }
    }
    static void run(rumble::HeadlessMatch& match, double seconds) {
        const float dt = match.game().options().frame_time;
        for (int i = 0; i < static_cast<int>(seconds / dt + 0.5); ++i) match.game().step(dt);
    }
    static bool run_until(rumble::HeadlessMatch& match, const std::function<bool()>& done, double seconds) {
        const float dt = match.game().options().frame_time;
        for (int i = 0; i < static_cast<int>(seconds / dt) && !done(); ++i) match.game().step(dt);
        return done();
    }
    static bool active(rumble::HeadlessMatch& match, const char* path) {
        const eng::Object* o = match.game().engine().find(path);
        return o && o->active_in_hierarchy();
    }
    static rumble::CameraOrbit* orbit() {
        eng::Camera* cam = eng::Camera::main();
        return cam ? cam->object().get_component<rumble::CameraOrbit>() : nullptr;
    }
    // The match up to the fight, the start banner looked at on the way.
    void to_the_fight(rumble::HeadlessMatch& match) {
        match.begin();
        ASSERT_TRUE(run_until(match, [&] { return active(match, "Canvas/StartPanel"); }, 5));
        run(match, 0.3);
        look(match, "start banner", {{"Canvas/StartPanel/Banner", "Canvas/UI/LevelBadge"}, kControls});
        ASSERT_TRUE(run_until(match, [&] { return active(match, "Canvas/ControlsPanel"); }, 3));
        run(match, 0.3);
        look(match, "fight",
             {{"Canvas/ControlsPanel/Joystick", "Canvas/ControlsPanel/hitBtn", "Canvas/UI/PauseButton"},
              {"Canvas/ControlsPanel/SlowMoBtn"}});
    }
};

TEST_F(MatchScreens, EveryScreenOfAMatchKeepsItsControlsApartAndInsideTheWindowAndOffersOnlyWhatWorks) {
    const std::vector<std::string> fight_controls = {"Canvas/ControlsPanel/Joystick", "Canvas/ControlsPanel/hitBtn"};
    {
        rumble::HeadlessMatch match(options(), request());
        to_the_fight(match);
        ASSERT_NE(orbit(), nullptr);

        // The camera's slow look (content may start it): then, and only then,
        // the button that ends it.
        orbit()->targetTimeScale = 0.4f;
        run(match, 0.3);
        look(match, "slow look", {kControls, {}});

        rumble::UIManager::Instance->Pausebtn();
        run(match, 0.1);
        look(match, "paused in the slow look",
             {{"Canvas/PausePanel/Title", "Canvas/PausePanel/ResumeButton", "Canvas/UI/LevelBadge"}, kControls});
        rumble::UIManager::Instance->resume();
        run(match, 0.1);
        eng::find_input_system()->touch_controls().press("Jump");
        run(match, 0.2);
        EXPECT_EQ(orbit()->targetTimeScale, 1) << "the press ended the slow look";
        look(match, "fight after the slow look", {fight_controls, {"Canvas/ControlsPanel/SlowMoBtn"}});

        // Won in a slow look: the pose, the win shot, the panel, its stars.
        orbit()->targetTimeScale = 0.4f;
        run(match, 0.2);
        rumble::GameManager::Instance->LvlComplete();
        run(match, 1.5);
        look(match, "victory pose", {{"Canvas/UI/LevelBadge"}, kControls});
        run(match, 2.5);
        look(match, "win shot", {{}, {"Canvas/UI/LevelBadge", "Canvas/UI/PauseButton"}});
        ASSERT_TRUE(run_until(match, [&] { return active(match, "Canvas/LevelCompletePanel"); }, 4));
        run(match, 0.2);
        look(match, "level complete", {{"Canvas/LevelCompletePanel/Title", "Canvas/LevelCompletePanel/NextButton"},
                                       kControls});
        // Waits are in scaled time: a hit's slow motion may stretch them.
        ASSERT_TRUE(run_until(match, [&] { return active(match, "Canvas/LevelCompletePanel/Stars/Star3"); }, 8));
        look(match, "level complete with its stars",
             {{"Canvas/LevelCompletePanel/Stars/Star0", "Canvas/LevelCompletePanel/Stars/Star3"}, kControls});
    }
    {
        rumble::HeadlessMatch match(options(), request());
        to_the_fight(match);
        rumble::UIManager::Instance->Pausebtn();
        run(match, 0.1);
        look(match, "paused", {{"Canvas/PausePanel/Title", "Canvas/UI/LevelBadge"}, kControls});
        rumble::UIManager::Instance->resume();
        rumble::GameManager::Instance->LvlFailed();
        ASSERT_TRUE(run_until(match, [&] { return active(match, "Canvas/LevelFailedPanel"); }, 3));
        run(match, 0.2);
        look(match, "level failed",
             {{"Canvas/LevelFailedPanel/Title", "Canvas/LevelFailedPanel/RestartButton", "Canvas/UI/LevelBadge"},
              kControls});
    }
    for (auto& f : faults) ADD_FAILURE() << f;
}

}  // namespace
