/*
 * Runs a controller's state machine for one object and turns the result into bone poses, clip
 * events and movement. ready() comes first on each path that changes playback: it copies the
 * parameter defaults, clones the behaviours and binds the bones, and does so again when the
 * controller changes. step() then picks the state, moves its time, fires events, blends and fades
 * the pose, applies root motion and ends with the look-at turn. Handlers and behaviours run in the
 * middle of a step, so working lists are moved out of their members and play requests wait for the
 * next step.
 */
#include "platform/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/math/portable_math.h"
#include "platform/physics/rigidbody.h"

namespace eng {

namespace {
// The word also starts the report key in param(), so asking for one name as two wrong types is
// reported twice.
const char* kind_name(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float: return "float";
        case AnimatorParameterType::Int: return "int";
        case AnimatorParameterType::Bool: return "bool";
        case AnimatorParameterType::Trigger: return "trigger";
    }
    return "?";
}

// Depth first, the root included; when names repeat, the first match in child order wins.
Object* find_in(Object& root, std::string_view name) {
    if (root.name() == name) return &root;
    for (auto& c : root.children())
        if (Object* o = find_in(*c, name)) return o;
    return nullptr;
}

// The shortest turn taking direction a onto b, at most `limit` degrees of it.
Quat turn_between(Vec3 a, Vec3 b, float limit) {
    a = normalized(a);
    b = normalized(b);
    float deg = angle(a, b);
    // Directions this close have no usable cross product to turn about.
    if (deg < 1e-4f) return identity_quat();
    Vec3 axis = normalized(cross(a, b));
    if (axis == Vec3(0)) axis = kUp;  // straight behind: turn about up
    // With a limit of 70, a target 100 degrees away gives a 70 degree turn about the same axis.
    return angle_axis(std::min(deg, limit), axis);
}
}  // namespace

// ---- parameters ---------------------------------------------------------------

int Animator::param(std::string_view name, AnimatorParameterType type) const {
    // Gives the parameter's index, or -1 if it is absent or of another type. Having no controller
    // at all is not an error here and logs nothing.
    if (!controller) return -1;
    int i = controller->parameter_index(name);
    if (i >= 0) {
        auto actual = controller->parameters[static_cast<std::size_t>(i)].type;
        if (actual == type) return i;
    }
    // One report for each type and name: a script that asks every frame would otherwise flood the
    // log. ready() empties the set when it prepares another controller.
    std::string key = std::string(kind_name(type)) + ":" + std::string(name);
    if (reported_.insert(key).second)
        log_error("Animator on '" + object().path() + "' has no " + kind_name(type) + " parameter '" +
                  std::string(name) + "'" +
                  (i >= 0 ? std::string(" (it is a ") +
                                kind_name(controller->parameters[static_cast<std::size_t>(i)].type) + ")"
                          : std::string()) +
                  ": add it to the controller's parameters or fix the name");
    return -1;
}

// Setters prepare the animator first, so a value written before the first frame lands on top of
// the defaults instead of being overwritten by them. Without a playable controller the write is
// dropped.
void Animator::set_float(std::string_view name, float v) {
    if (!ready()) return;
    if (int i = param(name, AnimatorParameterType::Float); i >= 0) values_[static_cast<std::size_t>(i)].f = v;
}
void Animator::set_int(std::string_view name, int v) {
    if (!ready()) return;
    if (int i = param(name, AnimatorParameterType::Int); i >= 0) values_[static_cast<std::size_t>(i)].i = v;
}
void Animator::set_bool(std::string_view name, bool v) {
    if (!ready()) return;
    if (int i = param(name, AnimatorParameterType::Bool); i >= 0) values_[static_cast<std::size_t>(i)].b = v;
}
// A trigger lives in the bool slot and stays raised over frames until a taken transition that
// tests it, or reset_trigger, lowers it.
void Animator::set_trigger(std::string_view name) {
    if (!ready()) return;
    if (int i = param(name, AnimatorParameterType::Trigger); i >= 0) values_[static_cast<std::size_t>(i)].b = true;
}
void Animator::reset_trigger(std::string_view name) {
    if (!ready()) return;
    if (int i = param(name, AnimatorParameterType::Trigger); i >= 0) values_[static_cast<std::size_t>(i)].b = false;
}

// Getters are const and cannot prepare. Until ready() has run for the present controller, values_
// belongs to nothing or to the previous one, so the answer is the parameter's default.
float Animator::get_float(std::string_view name) const {
    int i = param(name, AnimatorParameterType::Float);
    if (i < 0) return 0;
    return prepared_ == controller.get() ? values_[static_cast<std::size_t>(i)].f
                                         : controller->parameters[static_cast<std::size_t>(i)].default_float;
}
int Animator::get_int(std::string_view name) const {
    int i = param(name, AnimatorParameterType::Int);
    if (i < 0) return 0;
    return prepared_ == controller.get() ? values_[static_cast<std::size_t>(i)].i
                                         : controller->parameters[static_cast<std::size_t>(i)].default_int;
}
bool Animator::get_bool(std::string_view name) const {
    int i = param(name, AnimatorParameterType::Bool);
    if (i < 0) return false;
    return prepared_ == controller.get() ? values_[static_cast<std::size_t>(i)].b
                                         : controller->parameters[static_cast<std::size_t>(i)].default_bool;
}

// Blend weights read parameters through this by index, with no type check and no log. A negative
// index reads as 0, and a bool or trigger as 1 or 0.
float Animator::numeric(int index) const {
    if (index < 0 || !controller) return 0;
    auto i = static_cast<std::size_t>(index);
    const AnimatorParameter& p = controller->parameters[i];
    bool live = prepared_ == controller.get();
    switch (p.type) {
        case AnimatorParameterType::Float: return live ? values_[i].f : p.default_float;
        case AnimatorParameterType::Int: return static_cast<float>(live ? values_[i].i : p.default_int);
        default: return (live ? values_[i].b : p.default_bool) ? 1.0f : 0.0f;
    }
}

// ---- set-up -------------------------------------------------------------------

bool Animator::ready() {
    // Set-up is keyed on the controller's address: assigning another controller makes the next
    // call rebuild everything, while the same one costs only the comparison.
    if (!controller) return false;
    if (controller.get() != prepared_) {
        // Noted before resolving, so a controller that fails is logged once and then stays refused
        // through broken_ until another one is assigned.
        prepared_ = controller.get();
        broken_ = false;
        bound_ = false;
        if (!controller->resolved()) {
            std::string problem = controller->resolve();
            if (!problem.empty()) {
                log_error("Animator on '" + object().path() + "' cannot play its controller: at " + problem);
                broken_ = true;
            }
        }
        // values_ runs parallel to the controller's parameters; an index from param() or from a
        // condition serves both.
        values_.assign(controller->parameters.size(), {});
        for (std::size_t i = 0; i < values_.size(); ++i) {
            const AnimatorParameter& p = controller->parameters[i];
            values_[i] = {p.default_float, p.default_int, p.default_bool};
        }
        // One list per state, even an empty one, because behaviours_ is indexed by state number.
        // The behaviours are cloned so that animators sharing a controller do not share their
        // fields.
        behaviours_.clear();
        for (const AnimatorState& s : controller->states) {
            auto& list = behaviours_.emplace_back();
            for (const auto& b : s.behaviours)
                if (b) list.push_back(clone_behaviour(*b));
        }
        // With no current state, the next step enters the requested state or the default one. A
        // request made under the previous controller is dropped, since its index means nothing
        // here.
        current_ = -1;
        time_ = 0;
        pending_state_ = -1;
        fade_duration_ = fade_elapsed_ = 0;
        reported_.clear();
    }
    if (broken_) return false;
    if (!bound_) bind_bones();
    return true;
}

// Goes down through nested blend trees. The set gives a bone moved by several clips a single slot.
void Animator::collect_bone_names(const Motion& m, std::set<std::string>& names) const {
    if (m.clip)
        for (const BoneTrack& t : m.clip->tracks()) names.insert(t.bone);
    if (m.tree)
        for (const BlendChild& c : m.tree->children) collect_bone_names(c.motion, names);
}

void Animator::bind_bones() {
    // Gives each bone name a slot and takes the object's local pose at this moment as its rest
    // pose. Slots follow the set's name order.
    bound_ = true;
    Object* root = skeleton ? skeleton.get() : &object();
    std::set<std::string> names;
    for (const AnimatorState& s : controller->states) collect_bone_names(s.motion, names);
    // The look-at bones are posed every frame too (at rest if no clip moves
    // them), so the pass turns them from the pose, never from last frame's turn.
    for (const std::string* n : {&head_bone, &spine_bone})
        if (!n->empty() && find_in(*root, *n)) names.insert(*n);
    // Cached track slots hold indices into bones_, so they have to go whenever the bones are
    // numbered again.
    bones_.clear();
    bone_slot_.clear();
    track_slots_.clear();
    for (const std::string& n : names) {
        Bone b;
        b.name = n;
        if (Object* o = find_in(*root, n)) {
            b.object = o;
            b.rest_position = o->transform().local_position();
            b.rest_rotation = o->transform().local_rotation();
        } else {
            log_warning("Animator on '" + object().path() + "': the clips move a bone '" + n +
                        "' that the skeleton under '" + root->name() + "' lacks; that bone is left out");
        }
        // A missing bone still gets its slot, with no object, so tracks, poses and bones_ keep the
        // same indices; step() skips it when writing transforms.
        bone_slot_[n] = static_cast<int>(bones_.size());
        bones_.push_back(std::move(b));
    }
    pose_.rotation.clear();
    pose_.position.clear();
    for (const Bone& b : bones_) {
        pose_.rotation.push_back(b.rest_rotation);
        pose_.position.push_back(b.rest_position);
    }
    // Both poses need one entry per bone from the start, as the fade in step() reads them by
    // index.
    fade_from_ = pose_;
}

// Translates a clip's track numbers to bone slots once and remembers the result. With Head in slot
// 0 and Hips in slot 1, a clip whose tracks are Hips, Head gives {1, 0}; -1 marks a track without
// a slot.
std::vector<int>& Animator::track_slots(const AnimationClip& clip) {
    auto it = track_slots_.find(&clip);
    if (it != track_slots_.end()) return it->second;
    std::vector<int> slots;
    for (const BoneTrack& t : clip.tracks()) {
        auto s = bone_slot_.find(t.bone);
        slots.push_back(s == bone_slot_.end() ? -1 : s->second);
    }
    return track_slots_[&clip] = std::move(slots);
}

// Bound bones answer from their handle, which gives null if the skeleton lacked the bone. Other
// names cost a walk of the tree on each call.
Object* Animator::bone_object(std::string_view name) const {
    if (name.empty()) return nullptr;
    auto it = bone_slot_.find(name);
    if (it != bone_slot_.end()) return bones_[static_cast<std::size_t>(it->second)].object.get();
    Object* root = skeleton ? skeleton.get() : &object();
    return find_in(*root, name);
}

// ---- state machine --------------------------------------------------------------

void Animator::weighted_clips(const AnimatorState& s, std::vector<WeightedClip>& out) const {
    // Worked out from the parameters as they are now, so two calls in one step can differ if a
    // handler changed a blend parameter between them.
    out.clear();
    collect_clips(s.motion, 1.0f, 1.0f, [this](int i) { return numeric(i); }, out, blend_weights_);
}

float Animator::state_length(const std::vector<WeightedClip>& clips) const {
    float len = 0, w = 0;
    for (const WeightedClip& c : clips) {
        len += c.weight * c.clip->length / (c.speed > 0 ? c.speed : 1.0f);
        w += c.weight;
    }
    return w > 0 ? len / w : 1.0f;  // a state without a clip lasts one second
}

AnimatorStateInfo Animator::info_of(int state) const {
    AnimatorStateInfo info;
    if (!controller || state < 0) return info;
    const AnimatorState& s = controller->states[static_cast<std::size_t>(state)];
    // Uses its own scratch list, so a behaviour or handler that asks for state information during
    // a step leaves the clips being played alone.
    weighted_clips(s, info_clips_);
    info.name = s.name;
    info.tag = s.tag;
    // Only the current state has a running time; any other is described at its start.
    info.normalized_time = state == current_ ? time_ : 0;
    info.length = state_length(info_clips_);
    info.speed = s.speed * speed;
    info.loop = s.loop;
    return info;
}

AnimatorStateInfo Animator::current_state_info(int) const {
    if (!controller) return {};
    if (current_ >= 0 && prepared_ == controller.get()) return info_of(current_);
    return info_of(controller->default_state_index());  // before the first frame: the default state at its start
}

// A zero duration is never a transition, which is how play() switches at once.
bool Animator::is_in_transition(int) const { return fade_duration_ > 0 && fade_elapsed_ < fade_duration_; }

void Animator::play(std::string_view state, float normalized_time) { cross_fade(state, 0, normalized_time); }

// Only records the request; the switch happens in the next step. A later request before then
// replaces this one, while an unknown state name leaves an earlier request standing.
void Animator::cross_fade(std::string_view state, float duration, float normalized_time) {
    if (!ready()) return;
    int s = controller->state_index(state);
    if (s < 0) {
        log_error("Animator on '" + object().path() + "' has no state '" + std::string(state) +
                  "': play a state its controller lists");
        return;
    }
    pending_state_ = s;
    pending_time_ = normalized_time;
    pending_fade_ = std::max(0.0f, duration);
}

// All conditions must hold. An empty list holds at once, so such a transition depends on its exit
// time alone.
bool Animator::conditions_hold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const Value& v = values_[static_cast<std::size_t>(c.parameter_index)];
        auto type = controller->parameters[static_cast<std::size_t>(c.parameter_index)].type;
        float x = type == AnimatorParameterType::Float ? v.f : static_cast<float>(v.i);
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If: ok = v.b; break;
            case ConditionMode::IfNot: ok = !v.b; break;
            case ConditionMode::Greater: ok = x > c.threshold; break;
            case ConditionMode::Less: ok = x < c.threshold; break;
            case ConditionMode::Equals: ok = v.i == static_cast<int>(std::lround(c.threshold)); break;
            case ConditionMode::NotEqual: ok = v.i != static_cast<int>(std::lround(c.threshold)); break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::exit_time_reached(const AnimatorTransition& t) const {
    // Times count in plays of the state. In a looping state an exit time below 1 is tested in
    // every round: with 0.9, a time of 2.95 passes and 3.1 does not. An exit time of 2 is compared
    // with the whole time and passes from the second full round on.
    if (!t.has_exit_time) return true;
    const AnimatorState& s = controller->states[static_cast<std::size_t>(current_)];
    if (s.loop && t.exit_time < 1) return time_ - std::floor(time_) >= t.exit_time;
    return time_ >= t.exit_time;
}

void Animator::enter(int state, float offset) {
    // State and time are set before the hooks run, so a behaviour that asks for the current state
    // sees the new one.
    current_ = state;
    time_ = offset;
    // Lets the next event pass include events lying exactly on the start offset, which the
    // half-open time window would otherwise miss.
    fresh_ = true;
    AnimatorStateInfo info = info_of(state);
    for (auto& b : behaviours_[static_cast<std::size_t>(state)]) b->on_state_enter(*this, info, 0);
}

void Animator::start_transition(int target, float duration, float offset) {
    // The exit hooks run while the old state is still current, so their information carries its
    // real time.
    AnimatorStateInfo old = info_of(current_);
    for (auto& b : behaviours_[static_cast<std::size_t>(current_)]) b->on_state_exit(*this, old, 0);
    // The fade starts from a snapshot of the last blended pose, not from the old state, which
    // stops playing here. A transition that interrupts another fade therefore starts from the
    // mixture already reached and does not jump.
    fade_from_ = pose_;
    fade_from_velocity_ = local_velocity_;
    fade_from_turn_ = local_turn_;
    fade_elapsed_ = 0;
    fade_duration_ = duration;
    enter(target, offset);
}

// ---- one step ---------------------------------------------------------------------

void Animator::advance(float dt) {
    if (!ready()) return;
    // Moved out for the length of the step, so a callback that comes back into the animator cannot
    // overwrite the clips in use; handing the list back keeps its room for the next frame.
    std::vector<WeightedClip> clips = std::move(clips_);
    step(dt, clips);
    clips_ = std::move(clips);
}

void Animator::step(float dt, std::vector<WeightedClip>& clips) {
    const std::shared_ptr<const AnimatorController> hold = controller;  // alive through this step
    const auto& states = hold->states;

    // The first step after set-up. A requested state takes the place of the default one, and its
    // fade time is not used because no state was playing before it.
    if (current_ < 0) {
        int s = pending_state_ >= 0 ? pending_state_ : controller->default_state_index();
        float off = pending_state_ >= 0 ? pending_time_ : 0;
        pending_state_ = -1;
        fade_duration_ = 0;
        enter(s, off);
    } else if (pending_state_ >= 0) {
        int s = pending_state_;
        // Cleared before the hooks run, so that a play() made inside one is kept for the next
        // step.
        pending_state_ = -1;
        start_transition(s, pending_fade_, pending_time_);
    } else {
        // At most one transition is taken per step. Those from any state are tried before the
        // current state's own, each list in its order, and the first that passes wins.
        const AnimatorTransition* taken = nullptr;
        for (const AnimatorTransition& t : controller->any_state_transitions) {
            // Without this, a condition that stays true would restart the state it leads to on
            // every step.
            if (t.target == current_ && !t.can_transition_to_self) continue;
            if (exit_time_reached(t) && conditions_hold(t)) {
                taken = &t;
                break;
            }
        }
        if (!taken)
            for (const AnimatorTransition& t : states[static_cast<std::size_t>(current_)].transitions)
                if (exit_time_reached(t) && conditions_hold(t)) {
                    taken = &t;
                    break;
                }
        if (taken) {
            // Only the triggers this transition tested are used up; others stay raised. They are
            // lowered before the hooks run, so a behaviour that raises one again is not undone.
            for (const AnimatorCondition& c : taken->conditions)
                if (controller->parameters[static_cast<std::size_t>(c.parameter_index)].type ==
                    AnimatorParameterType::Trigger)
                    values_[static_cast<std::size_t>(c.parameter_index)].b = false;
            start_transition(taken->target, taken->duration, taken->offset);
        }
    }

    // Read after the transitions, so a state entered in this step already plays for this dt.
    const AnimatorState& st = states[static_cast<std::size_t>(current_)];
    // The clips as the parameters are now: events and behaviours may set
    // parameters, and this frame still plays what it started with.
    weighted_clips(st, clips);
    const float len = state_length(clips);
    const float state_speed = st.speed * speed;
    const float from = time_;
    // Time is in plays, not seconds: 0.1 s at speed 1 in a state of 0.5 s adds 0.2. It is not
    // wrapped, because exit times and the event windows need the full count.
    if (dt > 0 && len > 0) time_ += dt * state_speed / len;
    // A held frame has equal ends to its window, so only a newly entered state can fire then, with
    // events exactly at its offset.
    fire_events(clips, from, time_, fresh_);
    fresh_ = false;
    // If the handler also set a parameter, ready() has already prepared the new controller and the
    // pointers match again; then only the missing current state shows the change.
    if (controller.get() != prepared_ || current_ < 0) return;  // an event gave it another controller
    if (auto& list = behaviours_[static_cast<std::size_t>(current_)]; !list.empty()) {
        AnimatorStateInfo info = info_of(current_);
        for (auto& b : list) b->on_state_update(*this, info, 0);
    }

    // Pose: the state's clips blended, then the cross-fade from the snapshot.
    Pose& target = target_;
    // At a time of 2.3 a looping state samples 0.3, while one that does not loop holds its end at
    // 1.
    const float t = st.loop ? time_ - std::floor(time_) : std::clamp(time_, 0.0f, 1.0f);
    evaluate(clips, t, st.loop, target);
    Vec3 vel{0};
    float turn = 0;
    for (const WeightedClip& c : clips) {
        // Blended in the object's own space and scaled by clip speed only; the state's speed comes
        // in with apply_root_motion_step().
        vel += c.weight * c.speed * c.clip->root_velocity;
        turn += c.weight * c.speed * c.clip->root_turn;
    }
    if (is_in_transition()) {
        // Counted before blending, so the first frame already moves: with a fade of 0.2 s and a dt
        // of 0.05 s, f is 0.25. The step that reaches the duration blends with f = 1, purely the
        // new state.
        fade_elapsed_ += dt;
        float f = clamp01(fade_elapsed_ / fade_duration_);
        for (std::size_t i = 0; i < target.rotation.size(); ++i) {
            target.rotation[i] = slerp(fade_from_.rotation[i], target.rotation[i], f);
            target.position[i] = lerp(fade_from_.position[i], target.position[i], f);
        }
        vel = lerp(fade_from_velocity_, vel, f);
        turn = fade_from_turn_ + (turn - fade_from_turn_) * f;
    }
    std::swap(pose_, target);  // the old pose's room is the next frame's target
    local_velocity_ = vel;
    local_turn_ = turn;
    for (std::size_t i = 0; i < bones_.size(); ++i)
        if (Object* o = bones_[i].object.get()) {
            o->transform().set_local_rotation(pose_.rotation[i]);
            o->transform().set_local_position(pose_.position[i]);
        }

    // Root motion goes first because the look-at pass measures from the head's world position,
    // which depends on both the new pose and the object's new place.
    apply_root_motion_step(clips, state_speed, dt);
    look_at_pass();
}

void Animator::evaluate(const std::vector<WeightedClip>& clips, float t, bool loop, Pose& out) {
    const std::size_t n = bones_.size();
    out.rotation.resize(n);
    out.position.resize(n);
    // A state without clips leaves this rest pose as its result.
    for (std::size_t i = 0; i < n; ++i) {
        out.rotation[i] = bones_[i].rest_rotation;
        out.position[i] = bones_[i].rest_position;
    }
    if (clips.empty() || n == 0) return;
    std::vector<Quat>& rot = sample_.rotation;
    std::vector<Vec3>& pos = sample_.position;
    rot.resize(n);
    pos.resize(n);
    std::vector<glm::vec4>& qsum = rotation_sum_;
    std::vector<Vec3>& psum = position_sum_;
    qsum.assign(n, glm::vec4(0));
    psum.assign(n, Vec3(0));
    float wsum = 0;
    for (const WeightedClip& c : clips) {
        // Reset for each clip, so a bone the clip has no track for adds its rest pose at that
        // clip's weight, rather than what the clip before it left there.
        for (std::size_t i = 0; i < n; ++i) {
            rot[i] = bones_[i].rest_rotation;
            pos[i] = bones_[i].rest_position;
        }
        const std::vector<int>& slots = track_slots(*c.clip);
        for (std::size_t k = 0; k < slots.size(); ++k) {
            if (slots[k] < 0) continue;
            auto s = static_cast<std::size_t>(slots[k]);
            BoneSample b = c.clip->sample(k, t, loop);
            if (b.has_rotation) rot[s] = b.rotation;
            if (b.has_position) pos[s] = b.position;
        }
        for (std::size_t i = 0; i < n; ++i) {
            Quat q = rot[i];
            if (glm::dot(q, bones_[i].rest_rotation) < 0) q = -q;  // the same hemisphere, so sums blend
            qsum[i] += c.weight * glm::vec4(q.x, q.y, q.z, q.w);
            psum[i] += c.weight * pos[i];
        }
        wsum += c.weight;
    }
    for (std::size_t i = 0; i < n; ++i) {
        float l = glm::length(qsum[i]);
        // The weighted sum is scaled back to unit length. If the rotations cancel out there is no
        // direction to keep, and the bone stays at rest. The sum holds w last, while Quat takes it
        // first.
        if (l > 1e-6f) out.rotation[i] = Quat(qsum[i].w / l, qsum[i].x / l, qsum[i].y / l, qsum[i].z / l);
        if (wsum > 0) out.position[i] = psum[i] / wsum;
    }
}

void Animator::fire_events(const std::vector<WeightedClip>& clips, float from, float to, bool include_start) {
    // Events come from the clip that weighs most, so a blend of walks does not
    // step twice.
    const WeightedClip* top = nullptr;
    // On equal weights the earlier clip keeps its place, so the choice does not waver between
    // frames.
    for (const WeightedClip& c : clips)
        if (!top || c.weight > top->weight) top = &c;
    if (!top || top->clip->events.empty()) return;
    const AnimationClip& clip = *top->clip;
    const bool loop = controller->states[static_cast<std::size_t>(current_)].loop;
    std::vector<Due> due = std::move(due_);  // the handlers below may come back here
    due.clear();
    for (const ClipEvent& e : clip.events) {
        if (!loop) {
            // The window excludes its start and includes its end, so an event on the border
            // between two frames fires once.
            if ((e.time > from || (include_start && e.time == from)) && e.time <= to) due.push_back({e.time, &e});
            continue;
        }
        // Starts at the event's last occurrence up to the window's start and goes on round by
        // round. For an event at 0.1 and a window from 0.9 to 1.2, k starts at 0: 0.1 is already
        // past, 1.1 is due, and 2.1 ends the search. The guard bounds the work when one step
        // covers a great many rounds.
        double k = std::floor(static_cast<double>(from) - e.time);
        for (int guard = 0; guard < 64; ++guard, k += 1) {
            double at = k + e.time;
            if (at > to) break;
            if (at > from || (include_start && at == from)) due.push_back({static_cast<float>(at), &e});
        }
    }
    // Occurrences were gathered event by event, so they are put in time order here; events at the
    // same time keep the clip's order.
    std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.at < b.at; });
    std::vector<Ref<Component>> receivers = std::move(receivers_);
    for (const Due& d : due) {
        // Gathered afresh for each event, since an earlier handler may have added or removed
        // components. Handles are checked again before each call, because one receiver may destroy
        // the next.
        receivers.clear();
        for (auto& c : object().components())
            if (Registry::global().method_of(*c, d.e->function)) receivers.push_back(Ref<Component>(c.get()));
        if (receivers.empty()) {
            log_error("Animation event '" + d.e->function + "' of clip '" + clip.name + "' has no receiver on '" +
                      object().path() + "': add a component with a registered method of that name");
            continue;
        }
        MethodArg arg;
        if (d.e->has_int_parameter) {
            arg.kind = MethodArgKind::Int;
            arg.i = d.e->int_parameter;
        }
        for (auto& r : receivers)
            if (Component* c = r.get()) call_method(*c, d.e->function, arg);
    }
    due_ = std::move(due);
    receivers_ = std::move(receivers);
}

void Animator::apply_root_motion_step(const std::vector<WeightedClip>&, float state_speed, float dt) {
    const Vec3 local = local_velocity_ * state_speed;
    const float turn = local_turn_ * state_speed;
    // The turn is published even when root motion is off, whereas the world velocity then reads as
    // zero.
    root_turn_ = turn;
    if (!apply_root_motion) {
        root_world_velocity_ = Vec3(0);
        return;
    }
    Rigidbody* rb = get_component<Rigidbody>();
    // A disabled body counts as none, and the transform is moved directly.
    if (rb && !rb->enabled()) rb = nullptr;
    const Quat rot = rb ? rb->rotation() : transform().rotation();
    Vec3 world = rot * local;
    // Root motion is horizontal only; height is left to physics or to whoever else moves the
    // object.
    world.y = 0;
    root_world_velocity_ = world;
    // The turn is a rate in degrees per second about the world's up axis.
    const Quat turned = angle_axis(turn * dt, kUp) * rot;
    if (rb && !rb->is_kinematic()) {
        // A shove physics gave the body since last frame (a hit, a wall) stays on
        // top of the root motion and fades. Small changes are the floor's
        // friction: they are made up in the next frame, so the body keeps the
        // clip's speed instead of braking a little every step.
        Vec3 v = rb->velocity();
        // The difference between the body's velocity now and the one set last frame is what
        // physics did in between.
        Vec3 change{v.x - applied_velocity_.x, 0, v.z - applied_velocity_.z};
        if (length(change) > push_threshold) push_ += change;
        else if (eng::time().physics_steps != steps_seen_) friction_loss_ = -change;  // a frame without a step tells nothing
        steps_seen_ = eng::time().physics_steps;
        // Exponential decay fades a shove equally over the same time at any frame rate: with a
        // damping of 5, about 61 percent is left after 0.1 s.
        push_ *= eng::exp(-push_damping * dt);
        // Made up only along the walk and never more than its speed: a body
        // standing still, or sliding from a shove, feels the floor as it is.
        const Vec3 along = normalized(world);
        // If a walk at 2 was braked to 1.9, a change below the push threshold, 0.1 is added back
        // and the body is given 2.1.
        const Vec3 makeup = along * std::clamp(dot(friction_loss_, along), 0.0f, length(world));
        Vec3 set{world.x + push_.x + makeup.x, v.y, world.z + push_.z + makeup.z};
        // The body's own vertical speed is passed through, so falls and jumps carry on.
        rb->set_velocity(set);
        // Remembers the whole velocity given, push and makeup included; otherwise the next frame
        // would mistake them for a new shove.
        applied_velocity_ = {set.x, 0, set.z};
        if (turn != 0 && dt > 0) rb->set_rotation(turned);
    } else if (rb) {
        // A kinematic body is given a target place instead of a velocity, and a held frame asks
        // for no move.
        if (dt > 0) {
            rb->move_position(rb->position() + world * dt);
            if (turn != 0) rb->move_rotation(turned);
        }
    } else if (dt > 0) {
        transform().set_position(transform().position() + world * dt);
        if (turn != 0) transform().set_rotation(turned);
    }
}

// Meant to be called from the animator_ik hook: look_at_pass() clears the overall weight before
// calling the hooks, so a weight set elsewhere is lost. The body and head shares keep their last
// values.
void Animator::set_look_at_weight(float weight, float body_weight, float head_weight) {
    look_weight_ = clamp01(weight);
    look_body_ = clamp01(body_weight);
    look_head_ = clamp01(head_weight);
}

void Animator::set_look_at_position(Vec3 world) { look_position_ = world; }

void Animator::look_at_pass() {
    look_weight_ = 0;  // goals last one pass: the hook sets them again each frame
    // Held by handle: a hook may add or destroy components. The room is the
    // events' receivers', moved out while in use as there.
    std::vector<Ref<Component>> listeners = std::move(receivers_);
    listeners.clear();
    for (auto& c : object().components()) listeners.push_back(Ref<Component>(c.get()));
    for (auto& r : listeners)
        if (Component* c = r.get(); c && c->is_active_and_enabled()) Hooks::animator_ik(*c, 0);
    receivers_ = std::move(listeners);
    // No hook asked for a look this frame, so the animated pose stands.
    if (look_weight_ <= 0) return;
    Object* head = bone_object(head_bone);
    if (!head) return;
    Transform& h = head->transform();
    Vec3 dir = look_position_ - h.position();
    // A target exactly at the head gives no direction to turn to.
    if (normalized(dir) == Vec3(0)) return;
    // One turn about one axis, limited as a whole: the spine takes its share
    // (half of it at full body weight), the head ends at its own weight of it.
    const Quat total = turn_between(h.forward(), dir, look_at_limit);
    // Taken before the spine turns, since a head below the spine is carried along and would
    // otherwise receive the spine's share on top of its own.
    const Quat head_from = h.rotation();
    if (Object* spine = bone_object(spine_bone); spine && look_body_ > 0) {
        Transform& s = spine->transform();
        // For a total of 60 degrees at full look and body weight, the spine turns by 30.
        s.set_rotation(slerp(identity_quat(), total, look_weight_ * look_body_ * 0.5f) * s.rotation());
    }
    // Set from the saved rotation, so a head weight of 1 turns the full 60 degrees and 0.5 turns
    // 30, whatever the spine did.
    h.set_rotation(slerp(identity_quat(), total, look_weight_ * look_head_) * head_from);
}

}  // namespace eng
