// Feeds one input, split into several files, to the content loader with the
// game's full registration, so scenes reach templates that place and derive
// from one another, and fields of every registered type. Anything but a
// ContentError escaping, a crash or a leak is a bug.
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
// Templates are loaded and copied, every other file is loaded as the asset its
// "type" names. Objects are built inside an open build and torn down before it
// closes: the loader and the builder are under test, not the game's hooks,
// which rely on content the loader has passed.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/registration.h"
#include "platform/content/content.h"
#include "platform/content/template.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace {

constexpr std::string_view kHeader = "=== ";
constexpr const char* kScene = "scenes/fuzz.json";
// Small enough that a template bomb that stays under it still fits the
// fuzzer's memory many times over.
constexpr std::size_t kObjectLimit = 20'000;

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
    // The content goes after the engine, as in the game.
    eng::Content content("/nonexistent-fuzz-content");
    content.set_object_limit(kObjectLimit);
    eng::Installed<eng::Content> content_in_use(content);
    eng::Engine engine;
    for (auto& [path, text] : files) content.add_virtual_file(path, text);
    for (auto& [path, text] : files) {
        try {
            load(engine, content, path, text);
        } catch (const eng::ContentError&) {
        }
    }
    return 0;
}
