// The assembled game boots the launch scene from the real content and reaches
// the main menu in a headless run; the same seed plays the same frames.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/game.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/scene/scene_manager.h"

namespace {

// The process id in the name keeps test processes that run at once off each other's file. Any file
// left there is removed, so every run starts without a save.
std::filesystem::path temp_prefs(const char* name) {
    auto p = std::filesystem::temp_directory_path() / ("rumble-app-test-" + std::to_string(::getpid()) + name);
    std::filesystem::remove(p);
    return p;
}

std::vector<std::string> run_launch(std::uint64_t seed, double seconds) {
    rumble::GameOptions o;
    o.seed = seed;
    o.prefs_path = temp_prefs("launch.db");
    std::vector<std::string> lines;
    // The sink holds `lines` by reference, so it has to be removed before this function returns.
    int sink = eng::log().add_sink([&](const eng::LogLine& l) { lines.push_back(rumble::format_log_line(l)); });
    {
        // The game lives in its own block, so lines it logs while closing still reach the sink,
        // and its save is deleted only after it has gone.
        rumble::Game game(o);
        game.engine().scene_activated.add([&](eng::Scene& s) {
            lines.push_back(rumble::format_scene_line(game.engine().time().time, s.build_index(), s.name()));
        });
        EXPECT_TRUE(game.boot());
        game.run_headless(seconds);
        EXPECT_EQ(eng::SceneManager::current().active_index(), 1);
    }
    eng::log().remove_sink(sink);
    std::filesystem::remove(*o.prefs_path);
    return lines;
}

}  // namespace

TEST(Game, HeadlessLaunchReachesTheMainMenuTheSameWayEachTime) {
    auto first = run_launch(7, 5);
    auto second = run_launch(7, 5);
    // Whole lists are compared, game times to the millisecond included, so one extra, missing or
    // late line fails.
    EXPECT_EQ(first, second);
    bool menu = false;
    for (auto& l : first) menu = menu || l.find("[scene] 1 MainMenu active") != std::string::npos;
    EXPECT_TRUE(menu);
}

TEST(Game, LogLinesShowGameTimeChannelAndTextUnchanged) {
    // 12.3456 rounds to 12.346 and is padded to nine columns. The `$$` and the double space must
    // come through as they are.
    eng::LogLine l{12.3456, eng::LogChannel::Warning, "$$ text with  spaces"};
    EXPECT_EQ(rumble::format_log_line(l), "   12.346 [warning] $$ text with  spaces");
    EXPECT_EQ(rumble::format_scene_line(1.05, 1, "MainMenu"), "    1.050 [scene] 1 MainMenu active");
}
