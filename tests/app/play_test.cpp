// `rumble play` as a player starts it, under a display of the test's own: the
// launch plays into the main menu, and a screenshot after some game time shows
// the sky at the top and the menu's title where the menu's layout puts it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <stb_image.h>

#include "platform/clock/clock.h"
#include "platform/prefs/prefs.h"
#include "tests/support/display.h"

namespace fs = std::filesystem;

namespace {

struct Png {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    int r(int x, int y) const { return rgb[(static_cast<std::size_t>(y) * w + x) * 3]; }
    int g(int x, int y) const { return rgb[(static_cast<std::size_t>(y) * w + x) * 3 + 1]; }
    int b(int x, int y) const { return rgb[(static_cast<std::size_t>(y) * w + x) * 3 + 2]; }
    int dark_in(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += r(x, y) + g(x, y) + b(x, y) < 150;
        return n;
    }
};

struct PlayTest : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("rumble-play-" + std::to_string(::getpid()));
    void SetUp() override {
        std::string why = rumble::test::ensure_display();
        if (!why.empty()) GTEST_SKIP() << why;
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override { fs::remove_all(dir); }

    int play(const std::string& args, std::string& output) {
        std::string line = "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy XDG_DATA_HOME='" + (dir / "data").string() +
                           "' '" RUMBLE_BINARY "' play " + args + " 2>&1";
        FILE* p = ::popen(line.c_str(), "r");
        if (!p) return -1;
        char buf[4096];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) output.append(buf, n);
        int status = ::pclose(p);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The save of a player who has started before: the first start's name
    // box does not stand over the menu.
    bool returning_player() {
        const std::string seed = "'" RUMBLE_BINARY "' prefs set firstTime 2 --prefs '" + (dir / "save.db").string() +
                                 "' > /dev/null 2>&1";
        return std::system(seed.c_str()) == 0;
    }
};

TEST_F(PlayTest, AScreenshotOfTheMainMenuShowsTheSkyTheTitleAndPlayWhereTheLayoutPutsThem) {
    fs::path shot = dir / "menu.png";
    {
        // Today's gift claimed: the menu shows uncovered by the daily reward box.
        eng::PrefsStore save;
        ASSERT_TRUE(save.open(dir / "save.db"));
        save.set_int("lastReward", 0);
        save.set_string("lastRewardTime", eng::SystemClock().now().format(eng::date_pattern));
        ASSERT_TRUE(save.save());
    }
    std::string out;
    ASSERT_TRUE(returning_player());
    int code = play("--log --prefs '" + (dir / "save.db").string() + "' --screenshot-at 6 --screenshot '" +
                        shot.string() + "'",
                    out);
    ASSERT_EQ(code, 0) << out;
    EXPECT_NE(out.find("[scene] 1 MainMenu active"), std::string::npos) << out;
    Png png;
    int n = 0;
    unsigned char* data = stbi_load(shot.c_str(), &png.w, &png.h, &n, 3);
    ASSERT_NE(data, nullptr) << "no screenshot at " << shot;
    png.rgb.assign(data, data + static_cast<std::size_t>(png.w) * png.h * 3);
    stbi_image_free(data);
    ASSERT_EQ(png.w, 1280);
    ASSERT_EQ(png.h, 720);
    // The menu's camera looks at the stand under the sky: blue over red at the top.
    for (int x : {300, 640, 980}) {
        SCOPED_TRACE(x);
        EXPECT_GT(png.b(x, 3), png.r(x, 3) + 30);
    }
    // The title's dark band over the sky, 210 canvas units below the top; the
    // canvas scale on 1280 x 720 is sqrt(1280/1080 * 720/1920) = 2/3, so
    // y = 140, 87 high: darker than the sky beside it at x = 200.
    int band = 0;
    for (int x = 420; x < 860; x += 20) band += png.r(x, 105) + png.g(x, 105) + png.b(x, 105) <
                                                (png.r(200, 105) + png.g(200, 105) + png.b(200, 105)) / 2;
    EXPECT_GE(band, 20);
    // The Play button, orange, 300 units above the bottom (y = 520), below its label.
    for (int x : {520, 640, 760}) {
        SCOPED_TRACE(x);
        EXPECT_GT(png.r(x, 566), 200);
        EXPECT_LT(png.b(x, 566), 80);
    }
}

TEST_F(PlayTest, AScreenshotItCannotWriteEndsTheRunWithAnError) {
    std::string out;
    int code = play("--prefs '" + (dir / "save.db").string() +
                        "' --screenshot-at 0.5 --screenshot '" + (dir / "no-such-folder" / "x.png").string() + "'",
                    out);
    EXPECT_EQ(code, 1) << out;
    EXPECT_NE(out.find("screenshot could not be written"), std::string::npos) << out;
}

// The window with a fixed frame and the autopilot plays the match `rumble
// match` plays for the same map, level and seed, from launch straight into
// the game scene where the headless run goes through the menu: one hash.
TEST_F(PlayTest, FixedFrameAndTheAutopilotPlayTheMatchRumbleMatchPlays) {
    const std::string match = "--map 2 --level 0 --seed 1";
    std::string out;
    int code = play("--prefs '" + (dir / "save.db").string() + "' " + match +
                        " --fixed-frame --autopilot --hash --size 160x120",
                    out);
    ASSERT_EQ(code, 0) << out;
    auto hash_in = [](const std::string& text) {
        auto at = text.rfind("\nhash ");
        if (at == std::string::npos) return std::string("(none)");
        at = text.find_first_not_of(' ', at + 6);
        return text.substr(at, 16);
    };
    std::string headless;
    FILE* p = ::popen(("ASAN_OPTIONS=detect_leaks=0 XDG_DATA_HOME='" + (dir / "data").string() + "' '" RUMBLE_BINARY
                       "' match --no-save " + match + " 2>&1")
                          .c_str(),
                      "r");
    ASSERT_NE(p, nullptr);
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) headless.append(buf, n);
    ASSERT_EQ(::pclose(p), 0) << headless;
    EXPECT_NE(hash_in(headless), "(none)") << headless;
    EXPECT_EQ(hash_in(out), hash_in(headless)) << out.substr(out.size() > 2000 ? out.size() - 2000 : 0);
}

}  // namespace

// `play --script`: the same script language against the window's frames and
// pointer; the run quits once the script has passed, and ends with exit 1
// and the failing line when an expectation cannot hold.
TEST_F(PlayTest, AScriptPlaysInTheWindowAndEndsWithTheLineThatFailed) {
    struct Case {
        const char* script;
        int code;
        const char* said;  // "@" is the script's path
    };
    const Case cases[] = {
        {"wait-scene 1 30\nwait-shown Canvas/DailyRewardBox\npress Canvas/DailyRewardBox/Box/CloseBtn\n"
         "press Canvas/MainMenuPanel/PlayBtn\nwait-scene 2\nwait-shown Canvas/ModePanel/Map0\n",
         0, "[scene] 2 Selection active"},
        // The daily reward box, open on a fresh save (the first gift waits),
        // lies over the menu until it is closed.
        {"wait-scene 1 30\nwait-shown Canvas/DailyRewardBox\npress Canvas/MainMenuPanel/PlayBtn\n", 1,
         "script @:3: press Canvas/MainMenuPanel/PlayBtn: Canvas/MainMenuPanel/PlayBtn is covered by "
         "Canvas/DailyRewardBox"},
    };
    for (const Case& c : cases) {
        const fs::path road = dir / "road.txt";
        fs::remove(dir / "save.db");
        ASSERT_TRUE(returning_player());
        {
            std::ofstream(road) << c.script;
        }
        std::string out;
        int code = play("--log --fixed-frame --prefs '" + (dir / "save.db").string() + "' --script '" + road.string() + "'",
                        out);
        std::string said = c.said;
        if (auto at = said.find('@'); at != std::string::npos) said.replace(at, 1, road.string());
        EXPECT_EQ(code, c.code) << out;
        EXPECT_NE(out.find(said), std::string::npos) << out;
    }
}
