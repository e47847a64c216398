#pragma once
// The engine: owns the scenes and their objects, the handle table, time, the
// random source, the scheduler and the systems, and runs one frame at a time in
// the house order:
//
//   1. read input                     (systems)
//   2. physics steps, while at least one step (0.02 s) of scaled time is owed:
//        first-frame hooks still due, every fixed_update, the step (systems),
//        notices gathered during it (systems), sequences waiting for a step
//   3. first-frame hooks still due, then every update
//   4. sequences and delayed calls that are due
//   5. animation                       (systems)
//   6. every late_update
//   7. draw                            (systems)
//   8. sequences waiting for the end of the frame; destroyed objects go;
//      frame end (systems: scene switches, the preference store's commit)
//
// One engine exists at a time; Engine::current() reaches it from anywhere.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/scheduler.h"
#include "platform/core/system.h"
#include "platform/core/time.h"

namespace eng {

struct EngineConfig {
    std::uint64_t seed = 1;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool has_current();

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    Scheduler& scheduler() { return scheduler_; }
    HandleTable& handles() { return handles_; }

    // One frame of `real_dt` seconds of real time.
    void step(float real_dt);
    // Runs `frames` frames of `dt` each (the headless driver).
    void run_frames(int frames, float dt);
    void set_time_scale(float s) { time_.time_scale = s < 0 ? 0 : s; }

    // The app went to the background or came back; systems hear of it.
    void set_paused(bool paused);
    bool paused() const { return paused_; }
    // Asks the owner of the loop to stop after this frame; systems hear quit().
    void request_quit();
    bool quit_requested() const { return quit_requested_; }
    void shutdown();  // systems' quit(), once

    // Systems: owned, called in the order added.
    template <class S, class... Args>
    S& add_system(Args&&... args) {
        auto s = std::make_unique<S>(std::forward<Args>(args)...);
        S& ref = *s;
        systems_.push_back({typeid(S), std::move(s)});
        return ref;
    }
    template <class S>
    S* system() const {
        for (auto& [type, s] : systems_)
            if (type == typeid(S)) return static_cast<S*>(s.get());
        return nullptr;
    }

    // Scenes. The active scene receives new root objects; the survivors' scene
    // holds objects kept across scene switches.
    Scene& active_scene() { return *active_; }
    Scene& survivors() { return *survivors_; }
    // Replaces the active scene: systems hear scene_switching, every object of
    // the old one is disabled and destroyed (hooks run now), `next` becomes
    // active, `build` fills it, then scene_activated is raised. Survivors stay.
    // Call between frames or from a system's frame_end, never from a hook.
    void replace_active_scene(std::unique_ptr<Scene> next, const std::function<void(Scene&)>& build = {});
    void keep_across_scenes(Object& root_object);
    Event<Scene&> scene_activated;

    // Objects. Created active at the root of the active scene, or under parent.
    Object* create_object(std::string name, Object* parent = nullptr);
    Object* create_object_in(Scene& scene, std::string name, Object* parent = nullptr);

    // While a build is open, creating objects and components runs no hooks;
    // closing the outermost build runs awake and on_enable for everything made
    // since, in creation order. The content loader builds templates this way.
    void begin_build();
    void end_build();
    bool building() const { return build_depth_ > 0; }

    Object* find(std::string_view path) const;  // "Root/Child" over all scenes
    Object* find_with_tag(std::string_view tag) const;
    std::vector<Object*> find_objects_with_tag(std::string_view tag) const;
    template <class T> T* find_object_of_type(bool include_inactive = false) const {
        for (Component* c : components_)
            if (c && (include_inactive || c->object().active_in_hierarchy()))
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> find_objects_of_type(bool include_inactive = false) const {
        std::vector<T*> out;
        for (Component* c : components_)
            if (c && (include_inactive || c->object().active_in_hierarchy()))
                if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }

    std::size_t object_count() const { return handles_.live() - component_count(); }
    std::size_t component_count() const { return live_components_; }

private:
    friend class Object;
    friend class Component;
    friend void destroy(Object*);
    friend void destroy(Component*);
    friend void destroy(Object*, float);

    void register_component(Component& c);
    void unregister_component(Component& c);
    void register_object(Object& o);
    void unregister_object(Object& o);

    // Hook plumbing.
    void activate_component(Component& c);    // awake if needed, then enable
    void deactivate_component(Component& c);  // on_disable if enabled
    void run_pending_starts();
    template <class F> void for_each_component(F f);

    void mark_destroy(Object& o);
    void mark_destroy(Component& c);
    void process_destroys();
    void destroy_now(Object& o);  // hooks, then gone
    void destroy_component_now(Component& c);

    EngineConfig config_;
    HandleTable handles_;
    std::optional<Installed<HandleTable>> handles_in_use_;  // for the engine's lifetime
    Time time_;
    Random random_;
    Scheduler scheduler_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> survivors_;
    std::vector<std::pair<std::type_index, std::unique_ptr<System>>> systems_;
    Component* component_at(HandleTable::Id id) const { return static_cast<Component*>(handles_.get(id)); }

    // Creation order. A destroyed component's entry turns null at once (each
    // component knows its place), and the nulls go at the start of a frame.
    std::vector<Component*> components_;
    bool components_holey_ = false;
    std::vector<HandleTable::Id> built_;  // made during the open build
    std::vector<std::pair<HandleTable::Id, bool>> destroy_queue_;  // (id, is an object)
    std::size_t live_components_ = 0;
    double physics_owed_ = 0;
    int build_depth_ = 0;
    bool paused_ = false;
    bool quit_requested_ = false;
    bool shut_down_ = false;
};

// Calls the protected hooks from engine rooms outside core (physics notices,
// the animator's look-at pass).
class Hooks {
public:
    static void collision_enter(Component& c, const Collision& col) { c.on_collision_enter(col); }
    static void trigger_enter(Component& c, Collider& other) { c.on_trigger_enter(other); }
    static void animator_ik(Component& c, int layer) { c.on_animator_ik(layer); }
};

inline Time& time() { return Engine::current().time(); }

}  // namespace eng
