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
//
// The engine knows which phase of the frame it is in (phase()). What the frame
// order forbids at a moment is refused with a std::logic_error that says what to
// do instead: it is a programming error, and it should stop the run where it
// happens rather than leave a half-changed world behind. Refused are:
//   - replacing the active scene from a hook, or anywhere inside a frame but a
//     system's frame_end (and from inside a scene switch);
//   - any change to the scene (create, destroy, activate, enable, reparent, add
//     a component) while drawing;
//   - any change to the scene, and adding or removing bodies, colliders and
//     joints, while the physics world steps (Phase::PhysicsStep, the systems'
//     physics_step): Bullet holds them then. Notices are delivered after the
//     step precisely so that their handlers may change the world (a fall
//     trigger disables what fell in).
// A refusal inside a timed sequence ends that sequence and shows on the error
// channel, like any exception there. The frame's phase is put back as the
// exception leaves the frame, so the engine stays usable.
//
// Per frame the engine walks one list per frame hook, holding only components
// whose type overrides it; systems walk the engine's list of the type they drive
// (track<T>()) instead of searching every component.
#include <algorithm>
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

enum class Phase : std::uint8_t {
    Idle,            // between frames: the caller's code, the loader, tests
    Input,           // 1
    PhysicsHooks,    // 2: first-frame hooks and fixed_update before a step
    PhysicsStep,     // 2: the world steps
    PhysicsNotices,  // 2: collision and trigger notices of the step
    PhysicsWaits,    // 2: sequences waiting for a step
    Update,          // 3
    Sequences,       // 4: sequences, delayed calls and delayed destroys due
    Animation,       // 5
    LateUpdate,      // 6
    Draw,            // 7
    EndOfFrame,      // 8: end-of-frame sequences; destroyed objects go
    FrameEnd,        // 8: systems' frame_end (scene switches, the store's commit)
    SceneSwitch,     // inside replace_active_scene
};
const char* phase_name(Phase p);

// The live components of one type, in creation order, kept by the engine for a
// system that asked (Engine::track<T>()): a component joins when it is attached
// and leaves when it is destroyed, so the system never searches the scene.
class ComponentWatch {
public:
    virtual ~ComponentWatch() = default;
    virtual bool wants(Component& c) const = 0;
    std::size_t size() const { return members_.size(); }

protected:
    friend class Engine;
    std::vector<HandleTable::Id> members_;  // ids: one destroyed in a pass reads empty
};

template <class T>
class Tracked : public ComponentWatch {
public:
    bool wants(Component& c) const override { return dynamic_cast<T*>(&c) != nullptr; }
    // Calls f for each one that is enabled on an active object, in creation
    // order. Ones attached during the walk wait for the next; destroyed ones are
    // skipped and dropped.
    template <class F>
    void for_each_active(F f) {
        bool gone = false;
        for (std::size_t i = 0, n = members_.size(); i < n; ++i) {
            T* t = Ref<T>::from_id(members_[i]).get();
            if (!t) {
                gone = true;
                continue;
            }
            if (t->is_active_and_enabled()) f(*t);
        }
        if (gone) std::erase_if(members_, [](auto id) { return !Ref<T>::from_id(id); });
    }
    // Calls f for each live one, active or not (a system that reads what an
    // inactive object stands for), in creation order.
    template <class F>
    void for_each_live(F f) const {
        for (HandleTable::Id id : members_)
            if (T* t = Ref<T>::from_id(id).get()) f(*t);
    }
};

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

    // Where in the frame the engine is.
    Phase phase() const { return phase_; }
    bool in_phase(Phase p) const { return phase_ == p; }
    // Inside a component's hook, a sequence or a delayed call (also between frames).
    bool in_hook() const { return hook_depth_ > 0; }
    // Throws std::logic_error "<what> is not allowed <phase>: <instead>." in phase p.
    void refuse_in(Phase p, std::string_view what, std::string_view instead) const;
    // Refuses a change to the scene while drawing.
    void refuse_scene_change(std::string_view what) const;

    // The components of type T, kept in creation order for a system.
    template <class T>
    Tracked<T>& track() {
        for (auto& [type, w] : watches_)
            if (type == typeid(T)) return static_cast<Tracked<T>&>(*w);
        auto w = std::make_unique<Tracked<T>>();
        for (Component* c : components_)
            if (c && w->wants(*c)) w->members_.push_back(c->handle_id());
        Tracked<T>& ref = *w;
        watches_.push_back({typeid(T), std::move(w)});
        return ref;
    }

    // One frame of `real_dt` seconds of real time.
    void step(float real_dt);
    // Runs `frames` frames of `dt` each (the headless driver).
    void run_frames(int frames, float dt);
    void set_time_scale(float s) { time_.time_scale = s < 0 ? 0 : s; }
    // How far the frame loop is into the next physics step, 0..1: the window
    // draws bodies that far between their last two steps.
    float physics_fraction() const {
        return static_cast<float>(std::clamp(physics_owed_ / time_.fixed_delta_time, 0.0, 1.0));
    }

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
    // active, the random source goes back to the run's seed and the physics
    // steps start afresh (none owed), `build` fills it, then scene_activated
    // is raised. Survivors stay.
    // Call between frames or from a system's frame_end, never from a hook
    // (refused with a std::logic_error: ask the scene manager to load instead).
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
    template <class F> void for_each_component(int hook, std::uint8_t base_bit, F f);
    void compact_lists();
    struct PhaseScope;
    struct HookScope;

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
    // One list per frame hook (fixed_update, update, late_update), creation
    // order, of the components whose type overrides it (or that have not been
    // called yet). A component found not to override one leaves that list.
    std::vector<Component*> hook_lists_[Component::kFrameHooks];
    bool hook_holey_[Component::kFrameHooks] = {};
    // Enabled components that have not had their first-frame hook.
    std::vector<HandleTable::Id> pending_starts_;
    std::vector<std::pair<std::type_index, std::unique_ptr<ComponentWatch>>> watches_;
    std::uint64_t next_serial_ = 0;
    Phase phase_ = Phase::Idle;
    int hook_depth_ = 0;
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
