// The quality setting as a player meets it, in the window, in this process:
// a level chosen on the main menu's settings panel is drawn at once (its
// renderer options, its vertical sync, its particles and shadows), is saved, and after a
// restart on the same save is drawn again from the first menu frame. Clicks
// are SDL's own mouse events where the last frame drew the buttons.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/play.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/device/device.h"
#include "platform/particles/particle_effect.h"
#include "platform/render/quality_levels.h"
#include "platform/render/ui_layout.h"
#include "platform/render/window_system.h"
#include "platform/scene/scene_manager.h"
#include "progression/saved_keys.h"
#include "tests/support/daily_gift.h"
#include "tests/support/display.h"
#include "tests/support/sdl_events.h"

namespace {

using eng::Vec2;

class SettingsInWindow : public ::testing::Test {
protected:
    std::unique_ptr<rumble::PlaySession> session;
    std::filesystem::path save;

    void SetUp() override {
        std::string why = rumble::test::ensure_display();
        if (!why.empty()) GTEST_SKIP() << why;
        save = std::filesystem::temp_directory_path() /
               ("rumble-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".db");
        std::filesystem::remove(save);
    }
    void TearDown() override {
        session.reset();
        for (const char* tail : {"", "-journal", "-wal", "-shm"}) std::filesystem::remove(save.string() + tail);
    }
    // `rumble play` on this test's save, to the main menu, as a player who
    // has started before (the first start's name box does not cover it).
    void launch() {
        session.reset();
        rumble::PlayOptions options;
        options.game.prefs_path = save;
        options.game.ads = "nofill";
        options.fixed_frame = true;
        session = std::make_unique<rumble::PlaySession>(options);
        ASSERT_TRUE(session->boot()) << session->game().failure();
        rumble::test::daily_gift_claimed();  // the daily gift box would cover the menu
        rumble::saved::firstTime().set(2);
        auto& scenes = *session->engine().system<eng::SceneManager>();
        for (int i = 0; i < 60 * 30 && scenes.active_index() != 1; ++i) frame();
        ASSERT_EQ(scenes.active_index(), 1);
        frames(2);
    }
    void frame() { session->frame(1.0 / 60); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    std::optional<Vec2> drawn_middle(const std::string& path) {
        const eng::Object* o = session->engine().find(path);
        for (const eng::UiDraw& d : session->drawing().ui_layout().draws)
            if (o && d.object.get() == o) return (d.screen_point(d.rect.min) + d.screen_point(d.rect.max())) * 0.5f;
        return std::nullopt;
    }
    ::testing::AssertionResult click(const std::string& path) {
        auto at = drawn_middle(path);
        if (!at) return ::testing::AssertionFailure() << path << " is not drawn";
        rumble::test::push_mouse_button(SDL_MOUSEBUTTONDOWN, *at);
        frame();
        rumble::test::push_mouse_button(SDL_MOUSEBUTTONUP, *at);
        frames(2);
        return ::testing::AssertionSuccess();
    }
    // What the window draws by now is level `level` in every respect.
    void expect_drawn_at(int level) {
        const eng::QualityLevel& q = eng::quality_level(level);
        EXPECT_EQ(eng::device().quality_level(), level);
        EXPECT_TRUE(session->drawing().render_options() == q.options) << q.name;
        EXPECT_EQ(eng::device().vsync_count(), q.vsync_count) << q.name;
        // A spray of sparks before the camera: drawn, or not, as the level says.
        eng::Object* sparks = session->engine().create_object("TestSparks");
        sparks->transform().set_position({0, 1.2f, -3});
        auto* effect = sparks->add_component<eng::ParticleEffect>();
        effect->looping = true;
        effect->rate = 60;
        frames(20);
        EXPECT_EQ(session->drawing().draw_list().particles.empty(), !q.options.particles) << q.name;
        // And the sun's shadows: a shadow pass, or none.
        session->drawing().set_counting(true);
        frame();
        const eng::DrawCounts& counts = session->drawing().last_counts();
        if (counts.fragments != eng::gl::FragmentCount::None) {
            EXPECT_EQ(counts.shadow_fragments > 0, q.options.shadows) << q.name;
        }
        session->drawing().set_counting(false);
        eng::destroy(sparks);
        frame();
    }
};

// Fresh, the game draws at level 2; a level chosen is drawn at once, and
// again after a restart; another chosen then is drawn at once too.
TEST_F(SettingsInWindow, AChosenQualityIsDrawnAtOnceSavedAndDrawnAgainAfterARestart) {
    launch();
    expect_drawn_at(2);
    auto choose = [&](int level) {
        ASSERT_TRUE(click("Canvas/MainMenuPanel/SettingsBtn"));
        ASSERT_TRUE(click("Canvas/SettingsPanel/Box/Quality/Level" + std::to_string(level)));
        ASSERT_TRUE(click("Canvas/SettingsPanel/Box/CloseBtn"));  // the scene is held under the panel
    };
    choose(0);
    expect_drawn_at(0);
    launch();
    EXPECT_EQ(rumble::saved::Quality().get(), 0);
    expect_drawn_at(0);
    choose(3);
    expect_drawn_at(3);
}

}  // namespace
