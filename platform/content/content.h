#pragma once
// The content cache: reads JSON files under the content root, checks them
// against the registry and keeps what it read, shared and read-only.
//
// File kinds:
//   template  {"name": ..., "components": [...], "children": [...]}, or
//             {"base": "templates/x.json", "overrides": {...}, ...} to derive
//   scene     {"name": "MainMenu", "objects": [ ...objects or placed templates ]}
//   asset     {"type": "AnimatorController", ...fields of that registered type}
// Any failure throws ContentError (file, JSON pointer, what was expected) and
// caches nothing from the failed file.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/decode.h"
#include "platform/content/error.h"
#include "platform/core/service.h"

namespace eng {

class Template;
struct SceneData;

// A content file larger than this is refused before it is read: content is
// hand-written text, and a bigger file is a mistake (or a device, or a link to
// something that is not content).
inline constexpr std::uintmax_t kMaxContentFileBytes = std::uintmax_t{16} << 20;
// The most objects one scene or template may expand to, its placed templates
// counted in full. Templates that place one another multiply quickly; past
// this the content is a mistake, refused before the copies are made.
inline constexpr std::size_t kMaxSceneObjects = 1'000'000;
// The most files read inside one another (a scene, the template it places,
// the one that one derives from...). Each is a level of recursion.
inline constexpr std::size_t kMaxFileNesting = 64;

// Reads and checks one scene in steps; `budget` bounds the object entries and
// components handled by one call. Throws ContentError like the cache does.
class SceneJob {
public:
    SceneJob(Content& content, std::string path);
    ~SceneJob();
    bool step(std::size_t budget);  // true when finished
    float progress() const;         // 0..1, finished work over all known work
    std::shared_ptr<const SceneData> result() const { return result_; }
    const std::string& path() const { return path_; }

private:
    struct State;
    Content& content_;
    std::string path_;
    std::unique_ptr<State> s_;
    std::size_t done_units_ = 0;
    std::shared_ptr<const SceneData> result_;
};

class Content {
public:
    explicit Content(std::filesystem::path root);
    ~Content();

    // The process-wide content the game reads: the one installed
    // (Installed<Content>) by its owner, the game's assembly or a test
    // fixture. current() throws std::logic_error with none installed.
    static Content& current();
    static bool has_current();

    const std::filesystem::path& root() const { return root_; }
    // Paths are relative to the root, with '/' ("templates/fighter.json"). The
    // file they reach, links followed, must be a regular file inside the root:
    // a link may point elsewhere in the content folder, never out of it. A
    // path with a NUL, "..", a backslash or a leading '/' is refused as written.
    // Returns the file's real path; throws ContentError.
    std::filesystem::path resolve(const std::string& path) const;

    // The file's text, at most kMaxContentFileBytes; throws ContentError.
    std::string read_text(const std::string& path) const;
    json read_json(const std::string& path) const;          // throws on bad JSON
    // Parses JSON text as if it came from `path`; for in-memory content and fuzzing.
    static json parse_json(const std::string& path, const std::string& text);

    std::shared_ptr<const Template> load_template(const std::string& path);
    std::shared_ptr<const SceneData> load_scene(const std::string& path);
    std::shared_ptr<const void> load_asset(const std::string& path, const TypeInfo& type);
    template <class A>
    std::shared_ptr<const A> load_asset(const std::string& path) {
        const TypeInfo* t = Registry::global().find<A>();
        if (!t) throw ContentError(path, "", "a registered asset type (register it before loading)");
        return std::static_pointer_cast<const A>(load_asset(path, *t));
    }

    // Files given directly as text (tests, fuzzing) take precedence over disk.
    void add_virtual_file(const std::string& path, std::string text);
    void clear_cache();

    // Objects one scene or template may expand to (kMaxSceneObjects unless
    // lowered, as the fuzzer does to stay within its memory).
    std::size_t object_limit() const { return object_limit_; }
    void set_object_limit(std::size_t n) { object_limit_ = n; }
    // The files being read, outermost first: "scenes/a.json → templates/b.json".
    std::string loading_chain() const;

private:
    std::filesystem::path root_;
    std::map<std::string, std::string> virtual_files_;
    std::map<std::string, std::shared_ptr<const Template>> templates_;
    std::map<std::string, std::shared_ptr<const SceneData>> scenes_;
    struct CachedAsset {
        const TypeInfo* type;
        std::shared_ptr<const void> value;
    };
    std::map<std::string, CachedAsset> assets_;
    std::vector<std::string> loading_;  // files being read, outermost first
    std::size_t object_limit_ = kMaxSceneObjects;
    friend struct ContentLoadGuard;
    friend class SceneJob;
};

template <>
struct ServiceName<Content> {
    static constexpr std::string_view what = "content", accessor = "eng::Content::current()",
                                      install = "make an eng::Content over the content folder and install it with "
                                                "eng::Installed<eng::Content>";
};

}  // namespace eng
