#include "platform/core/engine.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/log.h"
#include "platform/core/statics.h"

namespace eng {

namespace {
Engine* g_current = nullptr;
// The owed time is a sum of float frame times: a frame of 0.02 s at time scale
// 10 owes 10 steps, not 9 and a remainder a hair short of a step.
constexpr double kStepSlack = 1e-6;
// Destroyed hooks that destroy more run in rounds; a chain longer than this is
// almost surely two objects destroying each other back.
constexpr int kDestroyRounds = 64;
}  // namespace

const char* phase_name(Phase p) {
    switch (p) {
        case Phase::Idle: return "between frames";
        case Phase::Input: return "while reading input";
        case Phase::PhysicsHooks: return "in fixed_update";
        case Phase::PhysicsStep: return "during the physics step";
        case Phase::PhysicsNotices: return "while physics notices are delivered";
        case Phase::PhysicsWaits: return "in sequences waiting for a physics step";
        case Phase::Update: return "in update";
        case Phase::Sequences: return "in sequences and delayed calls";
        case Phase::Animation: return "during animation";
        case Phase::LateUpdate: return "in late_update";
        case Phase::Draw: return "while drawing";
        case Phase::EndOfFrame: return "at the end of the frame";
        case Phase::FrameEnd: return "in a system's frame end";
        case Phase::SceneSwitch: return "during a scene switch";
    }
    return "?";
}

// Sets the phase for a scope, and puts the previous one back also when a
// refusal unwinds through it.
struct Engine::PhaseScope {
    Engine& e;
    Phase before;
    PhaseScope(Engine& engine, Phase p) : e(engine), before(engine.phase_) { e.phase_ = p; }
    ~PhaseScope() { e.phase_ = before; }
    void set(Phase p) { e.phase_ = p; }
};

struct Engine::HookScope {
    Engine& e;
    explicit HookScope(Engine& engine) : e(engine) { ++e.hook_depth_; }
    ~HookScope() { --e.hook_depth_; }
};

void Engine::refuse_in(Phase p, std::string_view what, std::string_view instead) const {
    if (phase_ != p) return;
    std::string message(what);
    message += " is not allowed ";
    message += phase_name(p);
    message += ": ";
    message += instead;
    message += '.';
    throw std::logic_error(message);
}

void Engine::refuse_scene_change(std::string_view what) const {
    refuse_in(Phase::Draw, what,
              "drawing only reads the scene; make the change in update or late_update, or in a sequence");
    // The physics world holds the scene's bodies while it steps; refused here,
    // before anything changed, nothing is left half-done.
    refuse_in(Phase::PhysicsStep, what,
              "make the change in fixed_update (before the step) or in a collision or trigger notice (after it)");
}

Engine::Engine(EngineConfig config) : config_(config), random_(config.seed), scheduler_(time_) {
    if (g_current) throw std::logic_error("Only one engine at a time: destroy the running engine first");
    g_current = this;
    handles_in_use_.emplace(handles_);
    reset_statics();
    log().clear();
    log().set_clock([this] { return time_.time; });
    active_ = std::make_unique<Scene>("Untitled", -1);
    survivors_ = std::make_unique<Scene>("Survivors", -1);
}

Engine::~Engine() {
    shutdown();
    // Objects first (their hooks may still reach systems), then sequences, then systems.
    for (Scene* s : {active_.get(), survivors_.get()})
        while (!s->roots_.empty()) destroy_now(*s->roots_.back());
    scheduler_.clear();
    while (!systems_.empty()) systems_.pop_back();
    reset_statics();
    log().set_clock(nullptr);
    handles_in_use_.reset();
    g_current = nullptr;
}

Engine& Engine::current() {
    if (!g_current) throw std::logic_error("No engine is running: create an eng::Engine first");
    return *g_current;
}

bool Engine::has_current() { return g_current != nullptr; }

// ---- objects and components ----------------------------------------------

Object* Engine::create_object(std::string name, Object* parent) {
    return create_object_in(parent ? *parent->scene() : *active_, std::move(name), parent);
}

Object* Engine::create_object_in(Scene& scene, std::string name, Object* parent) {
    refuse_scene_change("Creating an object");
    std::unique_ptr<Object> o(new Object(*this, std::move(name)));
    Object* raw = o.get();
    register_object(*raw);
    raw->scene_ = &scene;
    if (parent) {
        raw->parent_ = parent;
        raw->scene_ = parent->scene_;
        raw->active_in_hierarchy_ = parent->active_in_hierarchy_;
        parent->children_.push_back(std::move(o));
        Object::note_tree_change();
    } else {
        scene.roots_.push_back(std::move(o));
    }
    return raw;
}

void Engine::register_object(Object& o) { o.handle_ = handles_.add(&o); }
void Engine::unregister_object(Object& o) { handles_.remove(o.handle_); }

void Engine::register_component(Component& c) {
    c.handle_ = handles_.add(static_cast<Component*>(&c));
    c.serial_ = ++next_serial_;
    c.list_index_ = components_.size();
    components_.push_back(&c);
    for (int h = 0; h < Component::kFrameHooks; ++h) {
        c.hook_index_[h] = hook_lists_[h].size();
        hook_lists_[h].push_back(&c);
    }
    for (auto& [type, w] : watches_)
        if (w->wants(c)) w->members_.push_back(c.handle_);
    ++live_components_;
    if (build_depth_ > 0) built_.push_back(c.handle_);
}

void Engine::unregister_component(Component& c) {
    scheduler_.forget(c);
    handles_.remove(c.handle_);
    if (c.list_index_ < components_.size() && components_[c.list_index_] == &c) {
        components_[c.list_index_] = nullptr;
        components_holey_ = true;
    }
    for (int h = 0; h < Component::kFrameHooks; ++h) {
        auto& list = hook_lists_[h];
        if (c.hook_index_[h] < list.size() && list[c.hook_index_[h]] == &c) {
            list[c.hook_index_[h]] = nullptr;
            hook_holey_[h] = true;
        }
    }
    --live_components_;
}

void Engine::begin_build() { ++build_depth_; }

void Engine::end_build() {
    if (build_depth_ == 0 || --build_depth_ > 0) return;
    auto built = std::move(built_);
    built_.clear();
    // Handles, not pointers: an awake may destroy what comes later.
    for (auto id : built)
        if (Component* c = component_at(id)) activate_component(*c);
}

void Engine::activate_component(Component& c) {
    if (build_depth_ > 0 || !c.object_->active_in_hierarchy()) return;
    HookScope hook(*this);
    if (!c.awoken_) {
        c.awoken_ = true;
        c.awake();
    }
    if (c.enabled_ && !c.enable_called_ && c.object_->active_in_hierarchy()) {
        c.enable_called_ = true;
        if (!c.started_) pending_starts_.push_back(c.handle_);
        c.on_enable();
    }
}

void Engine::deactivate_component(Component& c) {
    if (!c.enable_called_) return;
    HookScope hook(*this);
    c.enable_called_ = false;
    c.on_disable();
}

template <class F>
void Engine::for_each_component(int hook, std::uint8_t base_bit, F f) {
    // Components made during the pass are past `n`: they start next pass. Ones
    // enabled or activated during it, or made since the last first-frame hooks
    // (in update, before late_update), have not had their first-frame hook yet:
    // they wait for it too. Nothing is freed during a pass (destroying waits for
    // the end of the frame), so `c` stays valid across its own hook.
    auto& list = hook_lists_[hook];
    for (std::size_t i = 0, n = list.size(); i < n; ++i) {
        Component* c = list[i];
        if (c && c->started_ && c->enable_called_ && c->object_->active_in_hierarchy()) {
            f(*c);
            if (c->base_hooks_ & base_bit) {  // its type does not override the hook
                list[i] = nullptr;
                hook_holey_[hook] = true;
            }
        }
    }
}

void Engine::run_pending_starts() {
    // In creation order, like a walk over every component: while one starts,
    // components made or enabled after it in creation order start in this same
    // pass; earlier ones enabled meanwhile wait for the next.
    if (pending_starts_.empty()) return;
    HookScope hook(*this);
    std::vector<std::pair<std::uint64_t, HandleTable::Id>> queue;  // largest serial first
    std::vector<HandleTable::Id> later;
    auto take_new = [&] {
        for (auto id : pending_starts_)
            if (Component* c = component_at(id)) queue.emplace_back(c->serial_, id);
        pending_starts_.clear();
        std::sort(queue.begin(), queue.end(), [](auto& a, auto& b) { return a.first > b.first; });
    };
    take_new();
    std::uint64_t cursor = 0;
    while (!queue.empty()) {
        auto [serial, id] = queue.back();
        queue.pop_back();
        Component* c = component_at(id);
        if (!c || c->started_) continue;
        if (serial <= cursor) {
            later.push_back(id);
            continue;
        }
        cursor = serial;
        // Disabled since: it comes back here when it is enabled again.
        if (!c->enable_called_ || !c->object_->active_in_hierarchy()) continue;
        c->started_ = true;
        c->start();
        if (!pending_starts_.empty()) take_new();
    }
    pending_starts_.insert(pending_starts_.end(), later.begin(), later.end());
}

void Engine::compact_lists() {
    if (components_holey_) {
        std::erase(components_, nullptr);
        for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->list_index_ = i;
        components_holey_ = false;
    }
    for (int h = 0; h < Component::kFrameHooks; ++h) {
        if (!hook_holey_[h]) continue;
        auto& list = hook_lists_[h];
        std::erase(list, nullptr);
        for (std::size_t i = 0; i < list.size(); ++i) list[i]->hook_index_[h] = i;
        hook_holey_[h] = false;
    }
}

Object* Engine::find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (Scene* s : {active_.get(), survivors_.get()})
        for (auto& r : s->roots_)
            if (r->name() == first)
                if (Object* o = r->find(rest)) return o;
    return nullptr;
}

namespace {
void collect_tagged(Object& o, std::string_view tag, std::vector<Object*>& out, bool first_only) {
    if (!o.active_self()) return;  // like a search by tag: active objects only
    if (o.tag() == tag) {
        out.push_back(&o);
        if (first_only) return;
    }
    for (auto& ch : o.children()) {
        collect_tagged(*ch, tag, out, first_only);
        if (first_only && !out.empty()) return;
    }
}
}  // namespace

Object* Engine::find_with_tag(std::string_view tag) const {
    std::vector<Object*> out;
    for (Scene* s : {active_.get(), survivors_.get()})
        for (auto& r : s->roots_) {
            collect_tagged(*r, tag, out, true);
            if (!out.empty()) return out.front();
        }
    return nullptr;
}

std::vector<Object*> Engine::find_objects_with_tag(std::string_view tag) const {
    std::vector<Object*> out;
    for (Scene* s : {active_.get(), survivors_.get()})
        for (auto& r : s->roots_) collect_tagged(*r, tag, out, false);
    return out;
}

// ---- destroying -------------------------------------------------------------

void Engine::mark_destroy(Object& o) {
    if (o.destroy_pending_) return;
    refuse_scene_change("Destroying an object");
    struct Mark {
        static void run(Object& x) {
            x.destroy_pending_ = true;
            for (auto& c : x.components_) c->destroy_pending_ = true;
            for (auto& ch : x.children_) run(*ch);
        }
    };
    Mark::run(o);
    destroy_queue_.push_back({o.handle_, true});
}

void Engine::mark_destroy(Component& c) {
    if (c.destroy_pending_) return;
    refuse_scene_change("Destroying a component");
    c.destroy_pending_ = true;
    destroy_queue_.push_back({c.handle_, false});
}

void Engine::process_destroys() {
    // A destroyed hook may destroy more; keep going until the queue is empty.
    for (int round = 0; !destroy_queue_.empty(); ++round) {
        if (round == kDestroyRounds) {
            log_error("Destroyed hooks were still destroying more after " + std::to_string(kDestroyRounds) +
                      " rounds; " + std::to_string(destroy_queue_.size()) +
                      " destroys wait for the end of the next frame. Look for on_destroy hooks that destroy "
                      "each other back, and destroy the whole group at once instead.");
            return;
        }
        auto queue = std::move(destroy_queue_);
        destroy_queue_.clear();
        for (auto [id, is_object] : queue) {
            void* target = handles_.get(id);
            if (!target) continue;  // went with its parent already
            if (is_object)
                destroy_now(*static_cast<Object*>(target));
            else
                destroy_component_now(*static_cast<Component*>(target));
        }
    }
}

void Engine::destroy_component_now(Component& c) {
    HookScope hook(*this);
    Ref<Component> ref(&c);
    deactivate_component(c);
    if (!ref) return;
    if (c.awoken_) c.on_destroy();
    if (!ref) return;
    Object& o = *c.object_;
    unregister_component(c);
    auto it = std::find_if(o.components_.begin(), o.components_.end(), [&](auto& p) { return p.get() == &c; });
    if (it != o.components_.end()) {
        auto keep = std::move(*it);
        o.components_.erase(it);
        Object::note_tree_change();
    }
}

void Engine::destroy_now(Object& o) {
    HookScope hook(*this);
    Ref<Object> ref(&o);
    std::vector<Ref<Object>> subtree;
    struct Walk {
        static void run(Object& x, std::vector<Ref<Object>>& out) {
            out.emplace_back(&x);
            for (auto& ch : x.children_) run(*ch, out);
        }
    };
    Walk::run(o, subtree);
    for (auto& r : subtree)
        if (Object* x = r.get()) {
            x->destroy_pending_ = true;
            for (auto& c : x->components_) c->destroy_pending_ = true;
        }
    // Disable hooks for all, then destroyed hooks for all.
    for (auto& r : subtree)
        if (Object* x = r.get())
            for (std::size_t i = 0; i < x->components_.size(); ++i) deactivate_component(*x->components_[i]);
    for (auto& r : subtree)
        if (Object* x = r.get())
            for (std::size_t i = 0; i < x->components_.size(); ++i) {
                Component& c = *x->components_[i];
                scheduler_.forget(c);
                if (c.awoken_) {
                    c.awoken_ = false;  // once
                    c.on_destroy();
                }
            }
    if (!ref) return;
    // Invalidate every handle into the subtree, then free it.
    for (auto& r : subtree)
        if (Object* x = r.get()) {
            for (auto& c : x->components_) unregister_component(*c);
            unregister_object(*x);
        }
    std::unique_ptr<Object> owned;
    auto& from = o.parent_ ? o.parent_->children_ : o.scene_->roots_;
    // From the back: a scene goes newest root first, so this finds it at once.
    auto it = std::find_if(from.rbegin(), from.rend(), [&](auto& p) { return p.get() == &o; });
    if (it != from.rend()) {
        owned = std::move(*it);
        from.erase(std::next(it).base());
        Object::note_tree_change();
    }
    // `owned` frees the subtree here.
}

// ---- scenes --------------------------------------------------------------

void Engine::replace_active_scene(std::unique_ptr<Scene> next, const std::function<void(Scene&)>& build) {
    // Everything of the old scene is freed here: from inside a hook that would
    // free the caller under its own feet, and mid-frame the rest of the frame
    // would run on a half-built scene.
    const char* instead =
        "a scene is replaced between frames or from a system's frame_end; from game code ask the scene "
        "manager to load it (it switches at the end of the frame)";
    if (in_hook()) {
        std::string message = "Replacing the active scene from inside a hook is not allowed: ";
        message += instead;
        message += '.';
        throw std::logic_error(message);
    }
    if (phase_ != Phase::Idle && phase_ != Phase::FrameEnd) refuse_in(phase_, "Replacing the active scene", instead);
    PhaseScope switching(*this, Phase::SceneSwitch);
    for (auto& [type, s] : systems_) s->scene_switching();
    // Newest roots first, so children of later objects go before what they lean on.
    while (!active_->roots_.empty()) destroy_now(*active_->roots_.back());
    active_ = std::move(next);
    // Every scene starts from the run's seed and on a whole physics step, so
    // it plays the same however it was reached and however long the scenes
    // before it ran (a match does not depend on the ads, the menus, or the
    // restart or level that came before it).
    random_.set_seed(config_.seed);
    physics_owed_ = 0;
    if (build) build(*active_);
    scene_activated.raise(*active_);
}

void Engine::keep_across_scenes(Object& o) {
    if (o.scene_ == survivors_.get()) return;
    refuse_scene_change("Keeping an object across scenes");
    if (o.parent_) {
        std::string message = o.path();  // built by appending: GCC 12 misreads "'" + string as overlapping
        message.insert(0, 1, '\'');
        message += "' is not kept across scenes: only root objects can be; keep its root instead";
        log_warning(message);
        return;
    }
    auto& from = o.scene_->roots_;
    for (auto it = from.begin(); it != from.end(); ++it)
        if (it->get() == &o) {
            auto owned = std::move(*it);
            from.erase(it);
            owned->set_scene_recursive(survivors_.get());
            survivors_->roots_.push_back(std::move(owned));
            return;
        }
}

// ---- the frame -----------------------------------------------------------

void Engine::step(float real_dt) {
    if (phase_ != Phase::Idle) refuse_in(phase_, "Stepping the engine", "a frame runs only from the loop, one at a time");
    compact_lists();
    if (real_dt < 0) real_dt = 0;
    PhaseScope phase(*this, Phase::Input);

    ++time_.frame_count;
    time_.unscaled_delta_time = real_dt;
    time_.real_time_since_startup += real_dt;
    const float scaled = real_dt * time_.time_scale;
    time_.delta_time = scaled;
    time_.time += scaled;

    // 1. input
    for (auto& [type, s] : systems_) s->read_input();

    // 2. physics steps
    physics_owed_ = std::min(physics_owed_ + scaled, static_cast<double>(Time::kMaxOwedPhysics));
    while (physics_owed_ + kStepSlack >= time_.fixed_delta_time) {
        physics_owed_ -= time_.fixed_delta_time;
        time_.in_physics_step = true;
        time_.delta_time = time_.fixed_delta_time;
        phase.set(Phase::PhysicsHooks);
        run_pending_starts();
        for_each_component(0, Component::kFixedUpdateHook, [](Component& c) { c.fixed_update(); });
        phase.set(Phase::PhysicsStep);
        for (auto& [type, s] : systems_) s->physics_step(time_.fixed_delta_time);
        ++time_.physics_steps;
        time_.fixed_time += time_.fixed_delta_time;
        phase.set(Phase::PhysicsNotices);
        for (auto& [type, s] : systems_) s->deliver_notices();
        phase.set(Phase::PhysicsWaits);
        scheduler_.resume_physics_step();
        time_.in_physics_step = false;
        time_.delta_time = scaled;
    }

    // 3. first-frame hooks, then updates
    phase.set(Phase::Update);
    run_pending_starts();
    for_each_component(1, Component::kUpdateHook, [](Component& c) { c.update(); });

    // 4. sequences and delayed calls
    phase.set(Phase::Sequences);
    scheduler_.resume_frame_waits();
    scheduler_.run_due_invokes();
    scheduler_.run_due_destroys();

    // 5. animation
    phase.set(Phase::Animation);
    for (auto& [type, s] : systems_) s->animate(scaled);

    // 6. after animation
    phase.set(Phase::LateUpdate);
    for_each_component(2, Component::kLateUpdateHook, [](Component& c) { c.late_update(); });

    // 7. draw
    phase.set(Phase::Draw);
    for (auto& [type, s] : systems_) s->draw();

    // 8. end of frame
    phase.set(Phase::EndOfFrame);
    scheduler_.resume_end_of_frame();
    process_destroys();
    phase.set(Phase::FrameEnd);
    for (auto& [type, s] : systems_) s->frame_end();
    phase.set(Phase::EndOfFrame);
    process_destroys();
}

void Engine::run_frames(int frames, float dt) {
    for (int i = 0; i < frames && !quit_requested_; ++i) step(dt);
}

void Engine::set_paused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    for (auto& [type, s] : systems_) s->pause(paused);
}

void Engine::request_quit() { quit_requested_ = true; }

void Engine::shutdown() {
    if (shut_down_) return;
    shut_down_ = true;
    for (auto& [type, s] : systems_) s->quit();
}

}  // namespace eng
