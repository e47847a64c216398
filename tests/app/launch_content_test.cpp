// The real launch scene: the three services it makes survive into the main
// menu, the wallet's first-run values, and a sound record for every name the
// game plays, each with a clip and the right mixer group.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <unistd.h>

#include "ads/ads_manager.h"
#include "app/game.h"
#include "economy/currency_manager.h"
#include "frontend/audio_manager.h"
#include "platform/audio/mixer.h"
#include "platform/core/engine.h"
#include "platform/scene/scene_manager.h"

using namespace rumble;

namespace {

struct LaunchContent : ::testing::Test {
    // Both tests use this same path when they share a process, so the second finds a fresh save
    // only because the first one's was deleted.
    std::filesystem::path prefs =
        std::filesystem::temp_directory_path() / ("rumble-launch-content-" + std::to_string(::getpid()) + ".db");
    GameOptions options() {
        GameOptions o;
        o.prefs_path = prefs;
        return o;
    }
    // The `Game` is a local of the test body, so it is already destroyed when this deletes its
    // save.
    void TearDown() override { std::filesystem::remove(prefs); }
};

TEST_F(LaunchContent, TheThreeServicesComeFromTheLaunchSceneAndSurviveIntoTheMenu) {
    Game game(options());
    ASSERT_TRUE(game.boot());
    game.step(1.0f / 60);
    EXPECT_FALSE(AdsManager::instance->canStartGame);
    EXPECT_EQ(CurrencyManager::instance->_CoinDefaultValue, 500);
    EXPECT_EQ(CurrencyManager::instance->_GemsDefaultValue, 10);
    // With no save on disk the balance equals the default just checked, 500 coins; an old save
    // could hold any other amount.
    EXPECT_EQ(CurrencyManager::instance->GetCoins(), 500);  // the first-run grant
    EXPECT_EQ(CurrencyManager::instance->GetGems(), 10);
    // Plain addresses are kept to compare after the scene change: a service made anew by the menu
    // would sit at a different one.
    AdsManager* ads = AdsManager::instance.get();
    AudioManager* audio = AudioManager::instance.get();
    CurrencyManager* wallet = CurrencyManager::instance.get();

    game.run_headless(5);
    // Fatal, because the comparisons below prove nothing unless the menu has replaced the launch
    // scene.
    ASSERT_EQ(eng::SceneManager::current().active_index(), 1);
    EXPECT_EQ(AdsManager::instance.get(), ads);
    EXPECT_EQ(AudioManager::instance.get(), audio);
    EXPECT_EQ(CurrencyManager::instance.get(), wallet);
    // An exact count, so a fourth root object carried over fails as well.
    EXPECT_EQ(game.engine().survivors().roots().size(), 3u);
}

TEST_F(LaunchContent, EverySoundTheGamePlaysHasARecordWithAClip) {
    Game game(options());
    ASSERT_TRUE(game.boot());
    const AudioManager& audio = *AudioManager::instance;
    std::set<std::string> names;
    for (const Sound& s : audio.sounds) {
        names.insert(s.name);
        // These two stop the test at once, since `s.mixer` is dereferenced further down.
        ASSERT_NE(s.clip, nullptr) << s.name;
        ASSERT_NE(s.mixer, nullptr) << s.name;
        // The two tunes must loop in the Music group. Every other record, such as "Back", must
        // play once in Effects.
        bool tune = s.name == "MainMenu" || s.name == "Game";
        EXPECT_EQ(s.loop, tune) << s.name;
        EXPECT_EQ(s.mixer->group, tune ? eng::MixerGroupKind::Music : eng::MixerGroupKind::Effects) << s.name;
    }
    for (const char* n : {"MainMenu", "Game", "Btn1Sound", "Btn2Sound", "Btn3Sound", "Back", "Purchased", "Buywarning",
                          "StarVoice", "StarVoice2", "NextBtn", "YouLose", "YouWin", "Falling", "Hits", "Pits"})
        EXPECT_EQ(names.count(n), 1u) << n;
    EXPECT_FALSE(audio._onWinSounds.empty());  // the victory plays one of them
    EXPECT_NE(audio.mixer, nullptr);
}

}  // namespace
