// The menus in the window, in this process, under a display of the test's
// own: `rumble play` from the splash, with SDL's own mouse, wheel and key
// events for the player's hand. Where to click comes from the interface's
// layout of the last drawn frame, so a button that is covered, clipped out of
// its scroll view or not drawn cannot be clicked.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "app/play.h"
#include "match/lvl_manager.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/ui_layout.h"
#include "platform/render/window_system.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/scroll_rect.h"
#include "progression/app_controller.h"
#include "progression/saved_keys.h"
#include "tests/support/daily_gift.h"
#include "tests/support/display.h"
#include "tests/support/sdl_events.h"

namespace {

using eng::Vec2;

class MenusInWindow : public ::testing::Test {
protected:
    std::unique_ptr<rumble::PlaySession> session;

    void SetUp() override {
        std::string why = rumble::test::ensure_display();
        if (!why.empty()) GTEST_SKIP() << why;
    }
    void TearDown() override { session.reset(); }

    // `rumble play` on a fresh save without ads (nothing covers the menus),
    // of a player who has started before (the first start's name box does not).
    void start(int width = 1280, int height = 720) {
        rumble::PlayOptions options;
        options.game.prefs_in_memory = true;
        options.game.ads = "nofill";
        options.fixed_frame = true;
        options.width = width;
        options.height = height;
        session = std::make_unique<rumble::PlaySession>(options);
        ASSERT_TRUE(session->boot()) << session->game().failure();
        rumble::saved::firstTime().set(2);
    }
    eng::Engine& engine() { return session->engine(); }
    int scene() { return engine().system<eng::SceneManager>()->active_index(); }
    void frame() {
        session->frame(1.0 / 60);
        ASSERT_TRUE(session->game().failure().empty()) << session->game().failure();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    bool until_scene(int n, double seconds = 30) {
        const double end = engine().time().time + seconds;
        while (scene() != n && engine().time().time < end) frame();
        frames(2);  // the new scene's first frames, drawn
        return scene() == n;
    }
    void shot(const std::string& name) {
        if (!std::getenv("RUMBLE_WINDOW_TEST_SHOTS")) return;
        session->drawing().request_screenshot(name + ".png");
        frame();
    }

    // The middle of an object's own draw in the last frame, inside its clip.
    std::optional<Vec2> drawn_middle(const std::string& path) {
        const eng::Object* o = engine().find(path);
        if (!o) return std::nullopt;
        for (const eng::UiDraw& d : session->drawing().ui_layout().draws)
            if (d.object.get() == o) {
                const Vec2 a = d.screen_point(d.rect.min), b = d.screen_point(d.rect.max());
                const Vec2 mid = (a + b) * 0.5f;
                if (!d.contains_screen(mid)) return std::nullopt;  // clipped away
                return mid;
            }
        return std::nullopt;
    }
    // A click as a hand makes it: down, a frame, up, a frame.
    ::testing::AssertionResult click(const std::string& path) {
        auto at = drawn_middle(path);
        if (!at) return ::testing::AssertionFailure() << path << " is not drawn where it can be clicked";
        rumble::test::push_mouse_button(SDL_MOUSEBUTTONDOWN, *at);
        frame();
        rumble::test::push_mouse_button(SDL_MOUSEBUTTONUP, *at);
        frames(2);
        return ::testing::AssertionSuccess();
    }
    static void wheel(Vec2 at, int notches_y) {
        SDL_Event m{};
        m.type = SDL_MOUSEMOTION;
        m.motion.x = static_cast<Sint32>(at.x);
        m.motion.y = static_cast<Sint32>(at.y);
        SDL_PushEvent(&m);
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = notches_y;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        SDL_PushEvent(&e);
    }
    bool shown(const std::string& path) {
        const eng::Object* o = engine().find(path);
        return o && o->active_in_hierarchy();
    }
};

// Progress 12 on map 0: chapter 1 (from 9) is open and level 12 of it too.
// Menu -> Play -> map 0 -> chapter 2 -> level 12 (on the view's second page,
// only clickable once the chapter has scrolled there) -> Play: the game scene
// plays map 0, level index 11.
TEST_F(MenusInWindow, ClickingThroughMenuMapChapterAndLevelStartsThatLevelInTheGameScene) {
    start();
    rumble::saved::uLevels(0).set(12);
    rumble::test::daily_gift_claimed();
    ASSERT_TRUE(until_scene(1));
    shot("menu");
    ASSERT_TRUE(click("Canvas/MainMenuPanel/PlayBtn"));
    ASSERT_TRUE(until_scene(2));
    shot("maps");
    ASSERT_TRUE(click("Canvas/ModePanel/Map0"));
    EXPECT_TRUE(shown("Canvas/ChapterPanel"));
    shot("chapters");
    ASSERT_TRUE(click("Canvas/ChapterPanel/Chapter1"));
    EXPECT_TRUE(shown("Canvas/LevelsPanel"));
    EXPECT_FALSE(drawn_middle("Canvas/LevelsPanel/LevelView/Content/Level0")) << "chapter 1's page, not the first";
    ASSERT_TRUE(click("Canvas/LevelsPanel/LevelView/Content/Level11"));
    EXPECT_EQ(rumble::AppController::SelectedLevelId, 11);
    shot("levels");
    ASSERT_TRUE(click("Canvas/LevelsPanel/StartBtn"));
    ASSERT_TRUE(until_scene(3));
    EXPECT_EQ(rumble::AppController::SelectedEnvironment, 0);
    EXPECT_EQ(rumble::AppController::SelectedLevelId, 11);
    frames(30);
    EXPECT_TRUE(shown("Maps/Map0/Level11")) << "the chosen level is the one set up";
    EXPECT_FALSE(shown("Maps/Map0/Level12"));
}

// The wheel over the level view scrolls it (map 1 has two pages); Escape goes
// one screen back, then to the main menu.
TEST_F(MenusInWindow, TheWheelScrollsTheLevelViewAndEscapeGoesBackAScreenAtATime) {
    start(720, 1280);
    rumble::saved::uLevels(0).set(4);  // map 1 open
    rumble::test::daily_gift_claimed();
    ASSERT_TRUE(until_scene(1));
    shot("menu-portrait");
    ASSERT_TRUE(click("Canvas/MainMenuPanel/PlayBtn"));
    ASSERT_TRUE(until_scene(2));
    shot("maps-portrait");
    ASSERT_TRUE(click("Canvas/ModePanel/Map1"));
    ASSERT_TRUE(shown("Canvas/LevelsPanel"));
    auto* view = engine().find("Canvas/LevelsPanel/LevelView")->get_component<eng::ScrollRect>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->horizontal_normalized_position(), 0.0f);
    shot("levels-portrait");
    auto middle = drawn_middle("Canvas/LevelsPanel/LevelView");
    ASSERT_TRUE(middle);
    wheel(*middle, -3);  // towards the player: on along the list
    frames(2);
    EXPECT_GT(view->horizontal_normalized_position(), 0.5f);
    wheel(*middle, 1);
    frames(2);
    EXPECT_LT(view->horizontal_normalized_position(), 0.9f);
    EXPECT_GT(view->horizontal_normalized_position(), 0.1f);

    rumble::test::push_key_press(SDL_SCANCODE_ESCAPE);
    frames(2);
    EXPECT_TRUE(shown("Canvas/ModePanel"));
    EXPECT_FALSE(shown("Canvas/LevelsPanel"));
    rumble::test::push_key_press(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(until_scene(1)) << "Escape on the map screen goes to the main menu";
}

}  // namespace
