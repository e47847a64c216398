#pragma once
// Components: behaviour attached to an object. The object owns them; the engine
// calls their hooks in creation order, only while the object is active in the
// hierarchy (and, for the per-frame hooks, while the component is enabled).
//
// Hook order for one component:
//   awake       once, when the object is first active (at creation if it is)
//   on_enable   each time it becomes active and enabled
//   start       once, before its first fixed_update or update
//   fixed_update / update / late_update / on_animator_ik   per step or frame
//   on_collision_enter / on_trigger_enter                  after a physics step
//   on_disable  each time it stops being active and enabled (also before destroy)
//   on_destroy  once, at the end of the frame it was destroyed in
//
// A component that does not override fixed_update, update or late_update costs
// nothing in those passes: the base versions tell the engine, which then stops
// calling them for that component. So an override never calls the base
// Component::update() (or the other two) itself.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/handle.h"
#include "platform/core/sequence.h"

namespace eng {

class Object;
class Transform;
class Engine;
struct Collision;  // physics notices; the physics room defines them
class Collider;

class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object& object() const { return *object_; }
    Transform& transform() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void set_enabled(bool on);
    bool is_active_and_enabled() const;
    // Present until the end of the frame it was destroyed in; true in that window.
    bool destroy_pending() const { return destroy_pending_; }

    // The registered type name ("Loading"), or the C++ name if unregistered.
    std::string type_name() const;

    template <class T> T* get_component() const;

    // Timed sequences owned by this component. Starting one runs it at once up
    // to its first wait. They end when the object is deactivated or destroyed.
    SequenceId start_sequence(Sequence seq);
    void stop_sequence(SequenceId id);
    void stop_all_sequences();

    // Delayed calls of this component's registered methods by name. They run on
    // scaled time, also while the component is disabled, and end with it.
    void invoke(std::string_view method, float delay);
    void invoke_repeating(std::string_view method, float delay, float rate);
    void cancel_invoke(std::string_view method);
    void cancel_invoke();
    bool is_invoking(std::string_view method) const;

    HandleTable::Id handle_id() const { return handle_; }

protected:
    virtual void awake() {}
    virtual void on_enable() {}
    virtual void on_disable() {}
    virtual void start() {}
    virtual void fixed_update() { base_hooks_ |= kFixedUpdateHook; }
    virtual void update() { base_hooks_ |= kUpdateHook; }
    virtual void late_update() { base_hooks_ |= kLateUpdateHook; }
    virtual void on_animator_ik(int /*layer*/) {}
    virtual void on_collision_enter(const Collision&) {}
    virtual void on_trigger_enter(Collider&) {}
    virtual void on_destroy() {}

private:
    friend class Object;
    friend class Engine;
    friend class Hooks;
    friend class Scheduler;

    // The per-frame hooks the engine keeps a list for, and what the base
    // versions set in base_hooks_ when reached (the type does not override it).
    enum : std::uint8_t { kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4 };
    static constexpr int kFrameHooks = 3;

    Object* object_ = nullptr;
    HandleTable::Id handle_{};
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enable_called_ = false;  // on_enable ran and on_disable has not since
    bool destroy_pending_ = false;
    bool scheduled_ = false;  // has started a sequence or a delayed call at some point
    std::uint8_t base_hooks_ = 0;
    std::uint64_t serial_ = 0;    // creation order, from 1
    std::size_t list_index_ = 0;  // its place in the engine's creation-order list
    std::size_t hook_index_[kFrameHooks] = {};  // and in each per-frame hook list
};

}  // namespace eng
