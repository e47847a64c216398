#pragma once
// A game test's world: a fresh engine (EngineFixture), the game's content
// folder with small scenes of the test's own laid over it, an in-memory save
// file, a clock the test moves by hand, a reachable internet (ServiceFixture:
// all installed for the fixture's lifetime), and a simulated ad network whose
// loads all take `kLoadDelay` seconds, with the tests' own test ad units. Scenes are written as
// JSON and become the build list, scene 0 first; boot() makes scene 0 active.
//
//   struct WalletTest : ::testing::Test, rumble::test::GameFixture {};
//   TEST_F(WalletTest, X) {
//       register_economy_types(eng::Registry::global());
//       boot({R"({"name": "Launch", "objects": [...]})"});
//       frames(10);
//   }
//
// Register the types the scenes use before boot(). The engine rooms the game
// leans on (UI, audio) are registered here.
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ads/ad_network.h"
#include "platform/ads/ads_system.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/register_audio.h"
#include "platform/clock/clock.h"
#include "platform/content/content.h"
#include "platform/core/registry.h"
#include "platform/device/device.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/register_ui.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/services.h"

namespace rumble::test {

inline std::string game_content_root() {
    const char* env = std::getenv("RUMBLE_CONTENT_DIR");
    return env && *env ? env : "content";
}

// The game's content folder, installed as the content game code reads.
struct GameContent {
    eng::Content content{game_content_root()};
    eng::Installed<eng::Content> content_in_use{content};
};

// The services come first among the bases: they outlive the engine, so objects
// still reach them while it tears down.
struct GameFixture : ServiceFixture, GameContent, EngineFixture {
    static constexpr float kLoadDelay = 0.5f;

    eng::SceneManager* scenes = nullptr;
    eng::AudioSystem* audio = nullptr;

    GameFixture() {
        eng::register_ui_types(eng::Registry::global());
        eng::register_audio_types(eng::Registry::global());
        // The engine's start put back a fresh network: hand it the test units.
        eng::AdNetwork::current().set_test_ad_units(test_ad_units());
        network(eng::AdFill::Fill);
    }

    // How the ad network answers from now on; loads take kLoadDelay.
    eng::AdNetwork& network(eng::AdFill fill) {
        eng::AdNetworkSettings s;
        s.fill = fill;
        s.load_delay_min = s.load_delay_max = kLoadDelay;
        eng::AdNetwork::current().configure(s);
        return eng::AdNetwork::current();
    }
    void offline() { device.set_internet_reachability(eng::Reachability::NotReachable); }

    // Adds the ad pump, the scene manager over `scene_texts` and the silent
    // audio device, then makes scene 0 active.
    bool boot(const std::vector<std::string>& scene_texts, std::size_t slice = 64) {
        std::string list;
        for (std::size_t i = 0; i < scene_texts.size(); ++i) {
            std::string path = "test-scenes/" + std::to_string(i) + ".json";
            content.add_virtual_file(path, scene_texts[i]);
            list += (i ? ", \"" : "\"") + path + "\"";
        }
        content.add_virtual_file("test-build.json", "{\"scenes\": [" + list + "]}");
        engine.add_system<eng::AdsSystem>();
        scenes = &engine.add_system<eng::SceneManager>(engine, content,
                                                        eng::SceneManager::read_build_list(content, "test-build.json"));
        scenes->set_slice(slice);
        audio = &engine.add_system<eng::AudioSystem>(eng::AudioConfig{eng::AudioOutput::Silent});
        return scenes->boot(0);
    }
    int active_scene() const { return scenes ? scenes->active_index() : -1; }

    // Steps frames until `done` holds or `seconds` of frames have passed; true if it held.
    template <class F>
    bool run_until(F done, double seconds = 20) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame) && !done(); ++i) frames(1);
        return done();
    }
    void run_seconds(double seconds) { frames(static_cast<int>(seconds / kFrame + 0.5)); }

    std::vector<std::string> infos() const { return eng::log().texts(eng::LogChannel::Info); }
    bool logged(const std::string& text) const { return eng::log().contains(text); }
};

}  // namespace rumble::test
