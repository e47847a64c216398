#pragma once
// The shipped menus through the whole game: `rumble run` as a test holds it,
// on a save in memory and without ads (nothing covers the menus, no
// interstitial waits). The save can be set before a scene loads, as a player
// who has played comes back to it; buttons are pressed by their content
// bindings (Button::click), so a handler bound under a wrong name fails here.
//
//   struct MyTest : ::testing::Test, rumble::test::MenusFixture {};
//   TEST_F(MyTest, X) {
//       boot_to_menu();
//       rumble::saved::uLevels(1).set(4);
//       to_selection();
//       EXPECT_FALSE(component<rumble::MapSelectBtn>("Canvas/ModePanel/Map2").is_locked());
//   }
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/game.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/button.h"
#include "tests/support/object_lookup.h"

namespace rumble::test {

class MenusFixture {
public:
    MenusFixture() { new_game(); }
    ~MenusFixture() {
        eng::log().remove_sink(sink_);
        game.reset();
    }
    // A game of its own with a fresh save (each row of a table of saves).
    void new_game() {
        if (game) eng::log().remove_sink(sink_);
        game.reset();
        GameOptions o;
        o.prefs_in_memory = true;
        o.ads = "nofill";
        game = std::make_unique<Game>(o);
        log.clear();
        sink_ = eng::log().add_sink([this](const eng::LogLine& l) { log.push_back(l.text); });
    }

    std::unique_ptr<Game> game;
    std::vector<std::string> log;

    eng::Engine& engine() { return game->engine(); }
    int scene() { return eng::SceneManager::current().active_index(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            game->step(1.0f / 60);
            if (!game->failure().empty()) throw std::runtime_error(game->failure());
        }
    }
    bool until_scene(int n, double seconds = 30) {
        for (int i = 0; i < int(seconds * 60) && scene() != n; ++i) frames(1);
        frames(2);  // its first frames
        return scene() == n;
    }
    void boot_to_menu() {
        if (!game->boot() || !until_scene(1)) throw std::runtime_error("the main menu never came up");
    }
    // The selection scene, as the menu's Play button loads it.
    void to_selection() {
        press("Canvas/MainMenuPanel/PlayBtn");
        if (!until_scene(2)) throw std::runtime_error("the selection scene never came up");
    }

    eng::Object& at(const std::string& path) { return object_at(engine(), path); }
    template <class T>
    T& component(const std::string& path) {
        return component_at<T>(engine(), path);
    }
    bool shown(const std::string& path) { return at(path).active_in_hierarchy(); }
    bool pressable(const std::string& path) { return component<eng::Button>(path).is_interactable(); }
    // A press: the button's bindings run as a click runs them, then a frame.
    bool press(const std::string& path) {
        bool ran = component<eng::Button>(path).click();
        frames(1);
        return ran;
    }
    // The named sounds playing now (the sound player's sources, "Sound_<i>_<name>").
    std::vector<std::string> playing() {
        std::vector<std::string> out;
        for (eng::AudioSource* s : eng::AudioSource::all())
            if (s->is_playing()) {
                const std::string& n = s->object().name();
                const auto second = n.find('_', n.find('_') + 1);
                out.push_back(second == std::string::npos ? n : n.substr(second + 1));
            }
        return out;
    }
    bool logged(const std::string& text) {
        for (auto& l : log)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }

private:
    int sink_ = 0;
};

}  // namespace rumble::test
