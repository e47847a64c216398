#pragma once
// The scene list (build order 0..3) and scene switches. A background load reads
// and checks the new scene in slices, a few objects per frame, so a loading bar
// moves; while activation is held its progress stops at 0.9 and it is not done.
// Once allowed, the new scene replaces the active one at the end of that frame:
// every object of the old scene goes, the survivors stay.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/system.h"

namespace eng {

class Content;
class SceneJob;
class Engine;

class AsyncLoad {
public:
    int scene() const { return scene_; }
    // 0..0.9 while loading or held; 1 once the scene is active.
    float progress() const { return progress_; }
    bool is_done() const { return done_; }
    bool failed() const { return failed_; }
    // While false, a finished load waits at 0.9 instead of replacing the scene.
    bool allow_scene_activation = true;

private:
    friend class SceneManager;
    int scene_ = -1;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
    bool checked_ = false;  // the owner's scene check has passed
    std::unique_ptr<SceneJob> job_;
};

class SceneManager : public System {
public:
    // Reads the build list from "build.json" of the content:
    //   {"scenes": ["scenes/launch.json", "scenes/menu.json", ...]}
    static std::vector<std::string> read_build_list(Content& content, const std::string& path = "build.json");

    SceneManager(Engine& engine, Content& content, std::vector<std::string> build_list);
    ~SceneManager() override;

    // The scene manager of the running engine.
    static SceneManager& current();

    const std::vector<std::string>& build_list() const { return build_list_; }
    int scene_count() const { return static_cast<int>(build_list_.size()); }
    int active_index() const { return active_index_; }

    // Loads and activates a scene now, before the first frame (the launch scene).
    bool boot(int index);
    // Starts a background load; a later request replaces an unfinished one.
    std::shared_ptr<AsyncLoad> load_scene_async(int index);
    // Loads in one go and switches at the end of this frame.
    void load_scene(int index);

    // Why the latest failed load failed (logged at the time); empty while none
    // has. A headless run ends on it: the game would sit on the old scene.
    const std::string& last_failure() const { return last_failure_; }

    // A check of a whole scene on top of the content's own (the game's rules
    // that take several files together). It runs once the scene is read and
    // before it replaces the active one; a ContentError it throws fails the
    // load like one of the content's.
    using SceneCheck = std::function<void(Content& content, const std::string& path)>;
    void set_scene_check(SceneCheck check) { check_ = std::move(check); }

    // How many object entries or components one frame reads.
    void set_slice(std::size_t units) { slice_ = units ? units : 1; }

    void frame_end() override;

private:
    bool valid(int index) const;
    void activate(AsyncLoad& load);
    void fail(AsyncLoad& load, const std::string& why);
    void check(AsyncLoad& load);  // the owner's scene check, once per load; throws ContentError

    Engine& engine_;
    Content& content_;
    std::vector<std::string> build_list_;
    std::shared_ptr<AsyncLoad> pending_;
    int active_index_ = -1;
    std::size_t slice_ = 64;
    std::string last_failure_;
    SceneCheck check_;
};

}  // namespace eng
