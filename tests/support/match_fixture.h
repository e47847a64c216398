#pragma once
// A small game scene for the match flow's tests, played through the real frame
// loop: a launch scene with the sound player, the ad service and the wallet
// (all kept across scenes), then a game scene of maps and levels laid out by
// the test, with the match controller, the camera and its win shot, the
// in-match interface, the pause, start, complete and failed panels, a handful
// of arenas and four skies, and if asked the team coordinator. Fighters are
// bare stand-ins: a root with its Redirector and a Body with the hit logic and
// the controller, and nothing that moves them (no animator, no body).
//
//   struct MyTest : ::testing::Test, rumble::test::MatchFixture {};
//   TEST_F(MyTest, X) {
//       MatchLayout layout;
//       layout.maps = {{LevelLayout{}.with_prize(200)}};
//       play(layout);                       // the game scene's first frames ran
//       GameManager::Instance->LvlComplete();
//       auto from = frame();
//       run_seconds(8);
//       EXPECT_EQ(sounds_since(from), ...);
//   }
//
// Sounds are watched as they start ("StarVoice" at 6.6 s), the ad requests as
// the ad service logs them.
#include <cctype>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ads/register_ads.h"
#include "combat/enemy_collective_controller.h"
#include "combat/register_combat.h"
#include "economy/register_economy.h"
#include "frontend/audio_manager.h"
#include "frontend/register_frontend.h"
#include "match/game_manager.h"
#include "match/register_match.h"
#include "match/ui_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/camera/register_camera.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/text.h"
#include "progression/app_controller.h"
#include "progression/register_progression.h"
#include "tests/support/game_fixture.h"

namespace rumble::test {

// A parameterised case's "what" as a test name: letters and digits, "_" between.
inline std::string case_name(std::string what) {
    for (char& ch : what)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return what;
}

// One level object: its mode, spawn points, arena, sky, prize and fixed opponent.
struct LevelLayout {
    std::string mode = "_1v1";
    int spawns = 2;
    std::string arena = "Enviornment1";
    std::string sky = "Skybox1";
    int prize = 0;
    std::string specific;  // empty: the field is left unset

    LevelLayout& with_mode(std::string m) { return mode = std::move(m), *this; }
    LevelLayout& with_spawns(int n) { return spawns = n, *this; }
    LevelLayout& with_arena(std::string a) { return arena = std::move(a), *this; }
    LevelLayout& with_sky(std::string s) { return sky = std::move(s), *this; }
    LevelLayout& with_prize(int p) { return prize = p, *this; }
    LevelLayout& with_specific(std::string e) { return specific = std::move(e), *this; }
};

struct MatchLayout {
    std::vector<std::vector<LevelLayout>> maps{{LevelLayout{}}};  // maps by number, each its levels
    // The level-complete panel carries its star sequence.
    bool panel_stars = true;
    // The team coordinator joins the scene, with a catalogue of one bare
    // computer fighter.
    bool coordinator = false;
    // A component for the "ModeSwitch" object, whose children are A, B and C (a ModeManager).
    std::string mode_manager;
};

// Which named sounds started, frame by frame: a source whose clip began again
// (it was silent, or its time went back) since the last look.
class SoundWatch {
public:
    struct Start {
        std::uint64_t frame;
        std::string name;
    };
    void look(std::uint64_t frame) {
        const auto& all = eng::AudioSource::all();
        if (last_.size() < all.size()) last_.resize(all.size(), {false, 0});
        for (std::size_t i = 0; i < all.size(); ++i) {
            eng::AudioSource* s = all[i];
            bool playing = s->is_playing();
            float t = s->time();
            if (playing && (!last_[i].first || t < last_[i].second)) starts_.push_back({frame, name_of(*s)});
            last_[i] = {playing, t};
        }
    }
    // The starts from `frame` on, as "name@seconds" counted from that frame in
    // frames of `frame_length`, to a tenth.
    std::vector<std::string> since(std::uint64_t frame, float frame_length) const {
        std::vector<std::string> out;
        for (auto& s : starts_)
            if (s.frame >= frame) out.push_back(s.name + "@" + tenths((s.frame - frame) * double(frame_length)));
        return out;
    }
    static std::string tenths(double seconds) {
        long t = std::lround(seconds * 10);
        return std::to_string(t / 10) + "." + std::to_string(t % 10);
    }
    // The sound player names each source's object "Sound<group>_<index>_<name>".
    static std::string name_of(const eng::AudioSource& s) {
        const std::string& n = s.object().name();
        auto second = n.find('_', n.find('_') + 1);
        return second == std::string::npos ? n : n.substr(second + 1);
    }

private:
    std::vector<std::pair<bool, float>> last_;
    std::vector<Start> starts_;
};

struct MatchFixture : GameFixture {
    static constexpr int kGameScene = 3;
    SoundWatch sounds;

    MatchFixture() {
        auto& r = eng::Registry::global();
        eng::register_camera_types(r);
        register_progression_types(r);
        register_economy_types(r);
        register_frontend_types(r);
        register_ads_types(r);
        register_combat_types(r);
        register_enemy_collective_controller(r);  // harmless if the line above has it too
        register_match_types(r);
        offline();  // no ads load: every interstitial request is logged as not ready
        content.add_virtual_file("test-match/player.json", kPlayer);
        content.add_virtual_file("test-match/players.json", kPlayers);
        content.add_virtual_file("test-match/enemy.json", kEnemy);
        content.add_virtual_file("test-match/enemies.json", kEnemies);
        for (int i = 0; i < 4; ++i)
            content.add_virtual_file("test-match/sky" + std::to_string(i) + ".json",
                                     R"({"type": "SkyMaterial", "zenith": [0, 0, )" + std::to_string(i) + "]}");
    }

    // Frames of 1/64 s: exact in binary, so a wait ends in the very frame it is
    // due and times read back as written (0.6 s, 8 s).
    static constexpr float kMatchFrame = 1.0f / 64;

    // Boots the launch scene (whose menu music plays), loads the game scene with
    // this layout and play selection, and runs its first frames.
    void play(const MatchLayout& layout, int map = 0, int level = 0) {
        ASSERT_TRUE(boot({kLaunch, kEmpty, kEmpty, game_scene(layout)}));
        step(1);
        AudioManager::instance->PlaySound("MainMenu");
        AppController::SelectedEnvironment = map;
        AppController::SelectedLevelId = level;
        scenes->load_scene(kGameScene);
        step(3);
        ASSERT_EQ(active_scene(), kGameScene) << scenes->last_failure();
    }
    // Frames, watching the sounds after each.
    void step(int n) {
        for (int i = 0; i < n; ++i) {
            frames(1, kMatchFrame);
            sounds.look(frame());
        }
    }
    void run_seconds(double seconds) { step(static_cast<int>(seconds / kMatchFrame + 0.5)); }
    // Steps (watching) until scene `index` is active, at most `seconds`.
    bool run_until_scene(int index, double seconds = 5) {
        for (int i = 0; i < static_cast<int>(seconds / kMatchFrame) && active_scene() != index; ++i) step(1);
        return active_scene() == index;
    }
    // Seconds from frame `from` to frame `to`, to a tenth ("6.0").
    static std::string seconds_between(std::uint64_t from, std::uint64_t to) {
        return SoundWatch::tenths((to - from) * static_cast<double>(kMatchFrame));
    }

    // Sounds started from frame `from` on, "StarVoice@6.6".
    std::vector<std::string> sounds_since(std::uint64_t from) const { return sounds.since(from, kMatchFrame); }

    // Runs `seconds` of frames and says, in order, when each of the objects was
    // shown or hidden ("Canvas/UI:off@3.0") and when the ad service was asked
    // for an interstitial ("interstitial@6.0"), counted from now. Within one
    // frame the requests come first.
    std::vector<std::string> watch(const std::vector<std::string>& paths, double seconds) {
        std::uint64_t from = frame();
        std::vector<bool> was;
        for (auto& p : paths) was.push_back(shown(p));
        int requests = interstitial_requests();
        std::vector<std::string> out;
        for (int i = 0; i < static_cast<int>(seconds / kMatchFrame + 0.5); ++i) {
            step(1);
            std::string t = seconds_between(from, frame());
            for (int n = interstitial_requests(); requests < n; ++requests) out.push_back("interstitial@" + t);
            for (std::size_t k = 0; k < paths.size(); ++k)
                if (shown(paths[k]) != was[k]) {
                    was[k] = !was[k];
                    out.push_back(paths[k] + (was[k] ? ":on@" : ":off@") + t);
                }
        }
        return out;
    }

    // Interstitial requests the ad service logged (shown or not ready).
    int interstitial_requests() const {
        int n = 0;
        for (auto& l : eng::log().lines())
            n += l.text.find("Interstitial ad is not ready yet.") != std::string::npos ||
                 l.text.find("Showing interstitial ad.") != std::string::npos;
        return n;
    }
    bool playing(const std::string& sound) const {
        for (eng::AudioSource* s : eng::AudioSource::all())
            if (SoundWatch::name_of(*s) == sound && s->is_playing()) return true;
        return false;
    }

    eng::Object& at(const std::string& path) {
        eng::Object* o = engine.find(path);
        if (!o) throw std::runtime_error("no object at " + path);
        return *o;
    }
    bool shown(const std::string& path) { return at(path).active_self(); }
    std::string text(const std::string& path) { return at(path).get_component<eng::Text>()->text; }
    GameManager& game() { return *GameManager::Instance; }
    UIManager& ui() { return *UIManager::Instance; }

    static std::string level_path(int map, int level) {
        return "Maps/Map" + std::to_string(map) + "/Level" + std::to_string(level);
    }

    static std::string game_scene(const MatchLayout& layout) {
        std::string maps, map_refs;
        for (std::size_t m = 0; m < layout.maps.size(); ++m) {
            std::string map = "Maps/Map" + std::to_string(m);
            std::string levels, level_refs;
            for (std::size_t l = 0; l < layout.maps[m].size(); ++l)
                append(levels, level(layout.maps[m][l], static_cast<int>(m), static_cast<int>(l))),
                    append(level_refs, quote(level_path(static_cast<int>(m), static_cast<int>(l))));
            append(maps, R"({"name": "Map)" + std::to_string(m) +
                             R"(", "active": false, "components": [{"type": "Modes", "Levels": [)" + level_refs +
                             R"(]}], "children": [)" + levels + "]}");
            append(map_refs, quote(map));
        }
        std::string arenas;
        for (int a = 1; a <= kArenas; ++a) append(arenas, R"({"name": "Arena)" + std::to_string(a) + R"("})");
        std::string stars, star_refs;
        for (int s = 0; s < 7; ++s) {
            append(stars, R"({"name": "Star)" + std::to_string(s) + R"(", "active": false})");
            append(star_refs, quote("Canvas/Complete/Star" + std::to_string(s)));
        }
        std::string coordinator_ref =
            layout.coordinator ? R"("My_EnemyCollectiveController": "EnemyCollectiveController",)" : "";
        std::string coordinator =
            layout.coordinator ? R"(
  {"name": "EnemyCollectiveController", "active": false,
   "components": [{"type": "EnemyCollectiveController", "TemplateList": "test-match/enemies.json"}]},)"
                               : "";
        std::string panel_co =
            layout.panel_stars
                ? R"({"type": "CompletedPanelCo", "_stars": [)" + star_refs +
                      R"(], "NextBtn": "Canvas/Complete/Next", "_continue": "Canvas/Complete/Continue",
                      "_totalReward": "Canvas/Complete/Reward",
                      "_rewardsBtn": ["Canvas/Complete/RewardA", "Canvas/Complete/RewardB"]})"
                : "";
        return R"({"name": "Game", "objects": [
  {"name": "GameManager", "components": [{"type": "GameManager", "MainCam": "Main Camera",
     "My_PlayerCardList": "test-match/players.json", "_gameModes": [)" + map_refs + R"(],)" + coordinator_ref + R"(
     "vcamera1": "WinShot", "Wincam": "Wincam", "GrafttiParticle": "Graffiti",
     "Joystick": "Canvas/UI/Joystick", "hitBtn": "Canvas/UI/HitBtn"}]},
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 4, -6],
   "components": [{"type": "Camera"}, {"type": "CameraOrbit", "enabled": false},
                  {"type": "CameraBrain", "enabled": false}]},)" + coordinator + R"(
  {"name": "WinShot", "active": false, "components": [{"type": "VirtualCamera"}]},
  {"name": "Wincam", "active": false},
  {"name": "Graffiti", "active": false},
  {"name": "ModeSwitch", "components": [)" + layout.mode_manager + R"(],
   "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}]},
  {"name": "Canvas", "components": [
     {"type": "UIManager", "_pausePanel": "Canvas/Pause", "UI": "Canvas/UI",
      "LevelCompletePanel": "Canvas/Complete", "LevelFailedPanel": "Canvas/Failed",
      "LevelNumber": "Canvas/UI/Level", "_loading": "Canvas", "TotalPrizeText": "Canvas/Complete/Prize",
      "StartPanel": "Canvas/Start", "ControlsPanel": "Canvas/Controls"},
     {"type": "Loading", "loadingPanel": "Canvas/Loading", "sliderBar": "Canvas/Loading/Bar"}],
   "children": [
     {"name": "UI", "children": [{"name": "Joystick"}, {"name": "HitBtn"},
        {"name": "Level", "components": [{"type": "Text"}]}]},
     {"name": "Start", "active": false},
     {"name": "Controls", "active": false},
     {"name": "Pause", "active": false},
     {"name": "Complete", "active": false, "components": [)" + panel_co + R"(],
      "children": [{"name": "Prize", "components": [{"type": "Text"}]}, {"name": "Next"},
        {"name": "Continue", "active": false}, {"name": "Reward", "active": false},
        {"name": "RewardA", "active": false}, {"name": "RewardB", "active": false}, )" + stars + R"(]},
     {"name": "Failed", "active": false},
     {"name": "Loading", "active": false, "children": [
        {"name": "Bar", "components": [{"type": "Image", "image_type": "Filled", "fill_amount": 0}]}]}]},
  {"name": "Arenas", "children": [)" + arenas + R"(]},
  {"name": "Maps", "children": [)" + maps + R"(]}
]})";
    }

    static constexpr int kArenas = 13;

private:
    static std::string quote(const std::string& s) { return "\"" + s + "\""; }
    static void append(std::string& list, const std::string& item) { list += (list.empty() ? "" : ", ") + item; }

    static std::string level(const LevelLayout& l, int map, int index) {
        std::string path = level_path(map, index);
        std::string spawns, spawn_refs;
        for (int s = 0; s < l.spawns; ++s) {
            append(spawns, R"({"name": "Spawn)" + std::to_string(s) + R"(", "position": [)" + std::to_string(2 * s) +
                               ", 0, 0]}");
            append(spawn_refs, quote(path + "/Spawn" + std::to_string(s)));
        }
        std::string arena_refs;
        for (int a = 1; a <= kArenas; ++a) append(arena_refs, quote("Arenas/Arena" + std::to_string(a)));
        std::string specific = l.specific.empty() ? "" : R"(, "SpecificEnemy": ")" + l.specific + "\"";
        return R"({"name": "Level)" + std::to_string(index) + R"(", "active": false, "components": [
            {"type": "LvlManager", "SpawnPos": [)" + spawn_refs + R"(], "Mode": ")" + l.mode +
               R"(", "_enviornments": [)" + arena_refs + R"(],
             "_skyboxes": ["test-match/sky0.json", "test-match/sky1.json", "test-match/sky2.json", "test-match/sky3.json"],
             "SelectEnviornment": ")" + l.arena + R"(", "SelectSkybox": ")" + l.sky +
               R"(", "LevelPrize": )" + std::to_string(l.prize) + specific + R"(}],
            "children": [)" + spawns + "]}";
    }

    static constexpr const char* kPlayer = R"({"name": "Fighter",
        "components": [{"type": "Redirector", "Body": "Body", "hitController": "Body", "fighterController": "Body"}],
        "children": [{"name": "Body", "position": [0, 1, 0],
                      "components": [{"type": "HitController"}, {"type": "FighterController"}]}]})";
    static constexpr const char* kEnemy = R"({"name": "Opponent",
        "components": [{"type": "Redirector", "Body": "Body", "hitController": "Body", "enemyController": "Body"}],
        "children": [{"name": "Body", "tag": "Enemy", "position": [0, 1, 0],
                      "components": [{"type": "HitController"}, {"type": "EnemyController"}]}]})";
    static constexpr const char* kEnemies = R"({"type": "EnemyCardList", "_enemyData": [
        {"Name": "Lobstering", "Template": "test-match/enemy.json"}]})";
    static constexpr const char* kPlayers = R"({"type": "PlayerCardList", "_playerData": [
        {"Name": "Lobstering", "Template": "test-match/player.json"},
        {"Name": "Bluey", "Template": "test-match/player.json"}]})";

    // Every sound the match plays, each on a source of its own; one win sound.
    static constexpr const char* kLaunch = R"({"name": "Launch", "objects": [
  {"name": "Ads", "components": [{"type": "AdsManager"}]},
  {"name": "Wallet", "components": [{"type": "CurrencyManager", "_CoinDefaultValue": 100}]},
  {"name": "Audio", "components": [{"type": "AudioManager", "mixer": "audio/mixer/GameMixer.json",
    "sounds": [
      {"name": "MainMenu", "clip": "audio/MainMenu.json", "mixer": "audio/mixer/Music.json", "loop": true},
      {"name": "Game", "clip": "audio/Game.json", "mixer": "audio/mixer/Music.json", "loop": true},
      {"name": "StarVoice", "clip": "audio/StarVoice.json", "mixer": "audio/mixer/Sfx.json"},
      {"name": "StarVoice2", "clip": "audio/StarVoice2.json", "mixer": "audio/mixer/Sfx.json"},
      {"name": "NextBtn", "clip": "audio/NextBtn.json", "mixer": "audio/mixer/Sfx.json"},
      {"name": "YouWin", "clip": "audio/YouWin.json", "mixer": "audio/mixer/Sfx.json", "loop": true},
      {"name": "YouLose", "clip": "audio/YouLose.json", "mixer": "audio/mixer/Sfx.json", "loop": true},
      {"name": "Btn1Sound", "clip": "audio/Btn1Sound.json", "mixer": "audio/mixer/Sfx.json"},
      {"name": "Btn2Sound", "clip": "audio/Btn2Sound.json", "mixer": "audio/mixer/Sfx.json"},
      {"name": "Btn3Sound", "clip": "audio/Btn3Sound.json", "mixer": "audio/mixer/Sfx.json"}],
    "_onWinSounds": [{"name": "Win", "clip": "audio/YouWin.json", "mixer": "audio/mixer/Sfx.json"}]}]}
]})";
    static constexpr const char* kEmpty = R"({"name": "Elsewhere", "objects": []})";
};

}  // namespace rumble::test
