/*
 * Carries a component's requests to its object and to the engine, which does the actual work.
 * Enabling runs the engine's hook calls at once, while sequences and delayed calls go to its
 * scheduler, filed under this component. Most of this needs an owning object, since engine()
 * dereferences object_ unchecked.
 */
#include "platform/core/component.h"

#include <typeinfo>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"

namespace eng {

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
Engine& Component::engine() const { return object_->engine(); }

bool Component::is_active_and_enabled() const { return enabled_ && object_ && object_->active_in_hierarchy(); }

void Component::set_enabled(bool on) {
    if (enabled_ == on) return;
    // Throws while drawing or in the physics step, before enabled_ changes, so flag and hooks stay
    // in step.
    if (object_) engine().refuse_scene_change(on ? "Enabling a component" : "Disabling a component");
    // Set before activate_component, which reads it to decide whether on_enable runs.
    enabled_ = on;
    if (!object_) return;
    if (on)
        engine().activate_component(*this);
    else
        engine().deactivate_component(*this);
}

std::string Component::type_name() const {
    if (const TypeInfo* t = Registry::global().find(typeid(*this))) return t->name;
    return typeid(*this).name();
}

SequenceId Component::start_sequence(Sequence seq) {
    // Only the object's state counts: a disabled component on an active object can still start
    // one.
    if (!object_ || !object_->active_in_hierarchy()) {
        log_error("Cannot start a sequence on " + type_name() + " of '" + (object_ ? object_->name() : "") +
                  "': its object is inactive. Activate the object first.");
        return 0;
    }
    return engine().scheduler().start(*this, std::move(seq));
}

void Component::stop_sequence(SequenceId id) { engine().scheduler().stop(id); }
void Component::stop_all_sequences() { engine().scheduler().stop_all(*this); }

void Component::invoke(std::string_view method, float delay) { invoke_repeating(method, delay, -1.0f); }

void Component::invoke_repeating(std::string_view method, float delay, float rate) {
    if (!Registry::global().method_of(*this, method)) {
        log_error("Cannot invoke '" + std::string(method) + "' on " + type_name() +
                  ": no such registered method. Register it, or fix the name.");
        return;
    }
    engine().scheduler().invoke(*this, std::string(method), delay, rate);
}

void Component::cancel_invoke(std::string_view method) {
    // An empty name would make the same scheduler call as the overload without arguments, so it is
    // ignored here.
    if (!method.empty()) engine().scheduler().cancel_invoke(*this, method);
}
void Component::cancel_invoke() { engine().scheduler().cancel_invoke(*this, ""); }
bool Component::is_invoking(std::string_view method) const { return engine().scheduler().is_invoking(*this, method); }

}  // namespace eng
