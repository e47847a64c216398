// Feeds one input, split into several files, to the content loader with the
// game's full registration, so scenes reach templates that place and derive
// from one another, and fields of every registered type; then, when the scene
// passes the game's own scene check, plays it as the game scene for a few
// seconds of game time: the match controller's start, the level's set-up, the
// fighters' spawns and first blows. Anything but a ContentError escaping, a
// crash or a leak is a bug.
//
// Input: the text up to the first header line is the scene "scenes/fuzz.json";
// each line "=== <path>" starts another file at that path:
//
//   {"name": "S", "objects": [{"template": "templates/a.json"}]}
//   === templates/a.json
//   {"name": "A", "children": [{"template": "templates/b.json"}]}
//   === templates/b.json
//   {"name": "B", "components": [{"type": "Rigidbody", "mass": 2}]}
//
// The files lie over the game's own content folder, so an input may place the
// shipped fighters and arenas or replace a shipped file (a catalogue, say).
// Templates are loaded and copied, every other file is loaded as the asset its
// "type" names; objects built then are torn down inside an open build, so only
// the loader and the builder run. The scene played is built as a scene
// switch builds it, hooks and all.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/registration.h"
#include "match/content_check.h"
#include "platform/animation/animation_system.h"
#include "platform/audio/audio_system.h"
#include "platform/clock/clock.h"
#include "platform/content/content.h"
#include "platform/content/template.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/device/device.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"

namespace {

constexpr std::string_view kHeader = "=== ";
constexpr const char* kScene = "scenes/fuzz.json";
// Small enough that a template bomb that stays under it still fits the
// fuzzer's memory many times over.
constexpr std::size_t kObjectLimit = 20'000;
// The game time a scene that passes the scene check is played for: the match
// controller's first frame, the level's set-up, the spawns (one every half
// second), the targeting that begins 1.5 s after the last, and the first blows
// and knock-outs of a small level.
constexpr int kPlayedFrames = 300;
constexpr float kPlayedFrame = 1.0f / 30.0f;

std::vector<std::pair<std::string, std::string>> split(std::string_view input) {
    std::vector<std::pair<std::string, std::string>> files{{kScene, {}}};
    std::size_t at = 0;
    while (at <= input.size()) {
        std::size_t end = input.find('\n', at);
        if (end == std::string_view::npos) end = input.size();
        std::string_view line = input.substr(at, end - at);
        if (line.substr(0, kHeader.size()) == kHeader)
            files.emplace_back(std::string(line.substr(kHeader.size())), std::string());
        else
            files.back().second.append(line).append(end < input.size() ? "\n" : "");
        at = end + 1;
    }
    return files;
}

// Builds inside an open build, then tears the scene down before the build
// closes, so no hook of the built components runs.
template <class F>
void build_and_tear_down(eng::Engine& engine, F&& build) {
    engine.begin_build();
    try {
        build();
    } catch (...) {
        engine.replace_active_scene(std::make_unique<eng::Scene>("Fuzz", -1));
        engine.end_build();
        throw;
    }
    engine.replace_active_scene(std::make_unique<eng::Scene>("Fuzz", -1));
    engine.end_build();
}

// The scene as the game scene: checked by the game's rules, built as a scene
// switch builds it, then stepped with the systems of a headless game.
void play(eng::Engine& engine, eng::Content& content, const std::shared_ptr<const eng::SceneData>& data) {
    if (rumble::check_game_scene(content, kScene) == 0) return;  // no match controller: no game scene
    engine.replace_active_scene(std::make_unique<eng::Scene>("Fuzz", 3),
                                [&](eng::Scene& scene) { eng::build_scene(*data, scene); });
    for (int i = 0; i < kPlayedFrames && !engine.quit_requested(); ++i) engine.step(kPlayedFrame);
}

void load(eng::Engine& engine, eng::Content& content, const std::string& path, const std::string& text) {
    if (path == kScene) {
        auto data = content.load_scene(path);
        build_and_tear_down(engine, [&] { eng::build_scene(*data, engine.active_scene()); });
    } else if (path.rfind("templates/", 0) == 0) {
        auto t = content.load_template(path);
        build_and_tear_down(engine, [&] { eng::instantiate(*t); });
    } else {
        eng::json j = eng::Content::parse_json(path, text);
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) return;
        const eng::TypeInfo* t = eng::Registry::global().find(j["type"].get<std::string>());
        if (t && t->kind == eng::TypeKind::Asset) content.load_asset(path, *t);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = [] {
        rumble::register_all_types(eng::Registry::global());
        return true;
    }();
    (void)registered;

    auto files = split(std::string_view(reinterpret_cast<const char*>(data), size));
    // The services and the content go after the engine, as in the game.
    eng::PrefsStore prefs;  // never opened: memory only
    eng::FixedClock clock{*eng::DateTime::make(2024, 5, 1, 12)};
    eng::Device device{"com.example.rumble-fuzz"};
    eng::Installed<eng::PrefsStore> prefs_in_use(prefs);
    eng::Installed<eng::Clock> clock_in_use(clock);
    eng::Installed<eng::Device> device_in_use(device);
    eng::Content content(RUMBLE_FUZZ_CONTENT);
    content.set_object_limit(kObjectLimit);
    eng::Installed<eng::Content> content_in_use(content);
    eng::Engine engine;
    engine.add_system<eng::InputSystem>();
    engine.add_system<eng::PhysicsWorld>();
    engine.add_system<eng::AnimationSystem>();
    engine.add_system<eng::AudioSystem>(eng::AudioConfig{eng::AudioOutput::Silent});
    // The shipped build list, read before the input's files lie over it: a
    // button of the played scene may switch to a shipped scene.
    std::vector<std::string> build_list;
    try {
        build_list = eng::SceneManager::read_build_list(content);
    } catch (const eng::ContentError&) {
    }
    auto& scenes = engine.add_system<eng::SceneManager>(engine, content, build_list);
    scenes.set_scene_check(rumble::check_game_scene);
    for (auto& [path, text] : files) content.add_virtual_file(path, text);
    for (auto& [path, text] : files) {
        try {
            load(engine, content, path, text);
        } catch (const eng::ContentError&) {
        }
    }
    try {
        play(engine, content, content.load_scene(kScene));
    } catch (const eng::ContentError&) {
    }
    engine.shutdown();
    return 0;
}
