// The saved quality level reaches the device as the game is made, before any
// scene: the splash, and a match started straight from the command line,
// draw at the level the player chose (within the engine's levels).
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>

#include "app/game.h"
#include "platform/device/device.h"
#include "platform/prefs/prefs.h"

namespace {

TEST(SavedQuality, TheSavesLevelIsOnTheDeviceBeforeTheFirstScene) {
    struct Case {
        int saved;  // INT_MIN: none saved
        int level;
    };
    const auto file = std::filesystem::temp_directory_path() /
                      ("rumble-saved-quality-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                       ".db");
    for (const Case& c : {Case{INT_MIN, 2}, Case{0, 0}, Case{3, 3}, Case{7, 3}, Case{-1, 0}}) {
        SCOPED_TRACE(c.saved);
        std::filesystem::remove(file);
        if (c.saved != INT_MIN) {
            eng::PrefsStore store;
            ASSERT_TRUE(store.open(file));
            store.set_int("Quality", c.saved);
        }
        rumble::GameOptions options;
        options.prefs_path = file;
        options.ads = "nofill";
        rumble::Game game(options);
        EXPECT_EQ(eng::device().quality_level(), c.level);
    }
    for (const char* tail : {"", "-journal"}) std::filesystem::remove(file.string() + tail);
}

}  // namespace
