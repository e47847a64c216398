// The game hands its identity to the engine's services it owns, and takes them
// away again when it goes: the save goes under the identity's folder, the
// device carries its application identifier, the ad network its test units.
#include "app/identity.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/game.h"
#include "platform/ads/ad_network.h"
#include "platform/clock/clock.h"
#include "platform/content/content.h"
#include "platform/device/device.h"
#include "platform/prefs/prefs.h"

namespace fs = std::filesystem;

namespace {

// XDG_DATA_HOME pointed at a fresh folder for the test's length.
struct DataHome {
    fs::path dir = fs::temp_directory_path() / ("rumble-identity-test-" + std::to_string(::getpid()));
    std::optional<std::string> saved;
    DataHome() {
        if (const char* old = std::getenv("XDG_DATA_HOME")) saved = old;
        fs::remove_all(dir);
        setenv("XDG_DATA_HOME", dir.c_str(), 1);
    }
    ~DataHome() {
        if (saved)
            setenv("XDG_DATA_HOME", saved->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        fs::remove_all(dir);
    }
};

TEST(GameIdentity, TheGameHandsItsIdentityToTheServicesItInstalls) {
    DataHome home;
    const rumble::GameIdentity identity{"another-game",
                                        "com.example.another",
                                        {"b-unit", "i-unit", "r-unit", "ri-unit", "ao-unit"},
                                        {"another.ads", "another.ads.Adapter"},
                                        "Another Game",
                                        "another-shot"};
    {
        rumble::Game game(rumble::GameOptions{}, identity);  // no --prefs: the user's data folder
        EXPECT_EQ(eng::prefs().path(), home.dir / "another-game" / "prefs.db");
        EXPECT_TRUE(eng::prefs().is_open());
        EXPECT_EQ(eng::device().application_identifier(), "com.example.another");
        EXPECT_EQ(eng::AdNetwork::current().test_ad_units(), identity.test_ad_units);
        EXPECT_EQ(eng::AdNetwork::current().names(), identity.ad_names);
        EXPECT_NO_THROW(eng::clock().now());
        EXPECT_NO_THROW(eng::Content::current());
    }
    EXPECT_TRUE(fs::exists(home.dir / "another-game" / "prefs.db"));
    // Gone with the game: nothing is left installed for the next owner.
    EXPECT_THROW(eng::prefs(), std::logic_error);
    EXPECT_THROW(eng::device(), std::logic_error);
    EXPECT_THROW(eng::clock(), std::logic_error);
    EXPECT_THROW(eng::Content::current(), std::logic_error);
}

// Earlier versions saved under this folder: moving it would lose every
// player's progress.
TEST(GameIdentity, TheSaveStaysWhereThePlayersSavesAre) {
    DataHome home;
    EXPECT_EQ(eng::default_prefs_path(rumble::game_identity().data_folder), home.dir / "rumble" / "prefs.db");
}

}  // namespace
