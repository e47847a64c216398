/*
 * Turns scene indexes into loaded scenes and swaps them in for the active one. A load is a job
 * stepped until it is complete, then put through the owner's check, then activated. boot does all
 * of that at once, while the other two entry points leave the load in the single pending slot for
 * frame_end to finish. Content errors from reading or checking end up in fail, so the active scene
 * stays as it was.
 */
#include "platform/scene/scene_manager.h"

#include "platform/content/codecs.h"
#include "platform/content/content.h"
#include "platform/content/template.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace eng {

std::vector<std::string> SceneManager::read_build_list(Content& content, const std::string& path) {
    json j = content.read_json(path);
    DecodeContext ctx(content, path, false);
    if (!j.is_object() || !j.contains("scenes")) ctx.fail("{\"scenes\": [paths of the scenes in build order]}");
    auto s = ctx.at("scenes");
    std::vector<std::string> list;
    Codec<std::vector<std::string>>::decode(j["scenes"], list, ctx);
    if (list.empty()) ctx.fail("at least one scene: the launch scene comes first");
    return list;
}

SceneManager::SceneManager(Engine& engine, Content& content, std::vector<std::string> build_list)
    : engine_(engine), content_(content), build_list_(std::move(build_list)) {}

SceneManager::~SceneManager() = default;

SceneManager& SceneManager::current() {
    auto* s = Engine::current().system<SceneManager>();
    if (!s) throw std::logic_error("No scene manager: add a SceneManager system to the engine");
    return *s;
}

// Guards each index into the build list, so with 4 scenes 0 to 3 pass while -1 and 4 do not.
bool SceneManager::valid(int index) const { return index >= 0 && index < scene_count(); }

// Dropping the job frees the partly read scene even while a caller still holds the load.
void SceneManager::fail(AsyncLoad& load, const std::string& why) {
    load.failed_ = true;
    load.job_.reset();
    last_failure_ = why;
    log_error(why);
}

// Needs the job still in place, for its path. The flag matters because frame_end comes back here
// each frame while activation is held. It is set after the check, so a throw leaves it false.
void SceneManager::check(AsyncLoad& load) {
    if (load.checked_) return;
    if (check_) check_(content_, load.job_->path());
    load.checked_ = true;
}

bool SceneManager::boot(int index) {
    if (!valid(index)) {
        last_failure_ = "Scene " + std::to_string(index) + " is not in the build list (0.." + std::to_string(scene_count() - 1) + ")";
        log_error(last_failure_);
        return false;
    }
    auto load = std::make_shared<AsyncLoad>();
    load->scene_ = index;
    load->job_ = std::make_unique<SceneJob>(content_, build_list_[static_cast<std::size_t>(index)]);
    try {
        while (!load->job_->step(1 << 20)) {
        }
        check(*load);
    } catch (const ContentError& e) {
        fail(*load, std::string("Scene ") + std::to_string(index) + " failed to load: " + e.what());
        return false;
    }
    activate(*load);
    return true;
}

// A bad index fails only the returned load; one already pending carries on.
std::shared_ptr<AsyncLoad> SceneManager::load_scene_async(int index) {
    auto load = std::make_shared<AsyncLoad>();
    load->scene_ = index;
    if (!valid(index)) {
        fail(*load, "Scene " + std::to_string(index) + " is not in the build list (0.." +
                        std::to_string(scene_count() - 1) + "); nothing is loaded");
        return load;
    }
    if (pending_ && !pending_->done_ && !pending_->failed_) {
        log_warning("Scene " + std::to_string(pending_->scene_) + " was still loading; loading scene " +
                    std::to_string(index) + " instead");
        // Set directly rather than through fail, so a replaced load does not show up in
        // last_failure.
        pending_->failed_ = true;
        pending_->job_.reset();
    }
    load->job_ = std::make_unique<SceneJob>(content_, build_list_[static_cast<std::size_t>(index)]);
    pending_ = load;
    return load;
}

void SceneManager::load_scene(int index) {
    auto load = load_scene_async(index);
    if (load->failed_) return;
    try {
        while (!load->job_->step(1 << 20)) {
        }
        check(*load);
    } catch (const ContentError& e) {
        fail(*load, std::string("Scene ") + std::to_string(index) + " failed to load: " + e.what());
    }
}

void SceneManager::frame_end() {
    if (!pending_) return;
    auto load = pending_;  // keeps it alive through the switch
    if (load->failed_) {
        pending_.reset();
        return;
    }
    if (load->job_) {
        try {
            if (!load->job_->step(slice_)) {
                // A job half read (0.5) shows as 0.45.
                load->progress_ = 0.9f * load->job_->progress();
                return;
            }
            check(*load);
        } catch (const ContentError& e) {
            fail(*load, std::string("Scene ") + std::to_string(load->scene_) + " failed to load: " + e.what());
            pending_.reset();
            return;
        }
        load->progress_ = 0.9f;
    }
    // A held load stays pending, so setting the flag later activates it at the next frame end.
    if (!load->allow_scene_activation) return;
    // Emptied before activating, so a load requested while the new scene is being built takes the
    // slot and is not wiped.
    pending_.reset();
    activate(*load);
}

void SceneManager::activate(AsyncLoad& load) {
    auto data = load.job_->result();
    load.job_.reset();
    int index = load.scene_;
    engine_.replace_active_scene(std::make_unique<Scene>(data->name, index), [&](Scene& scene) {
        // Set before the build, so code running during it already sees the new index.
        active_index_ = index;
        build_scene(*data, scene);
    });
    load.progress_ = 1.0f;
    load.done_ = true;
}

}  // namespace eng
