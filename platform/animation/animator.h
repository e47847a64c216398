#pragma once
// The animator: plays a controller on a skeleton and moves the body by the
// clips' root motion.
//
// Each frame (the AnimationSystem's animate step, scaled time):
//   1. a pending play() or cross_fade() happens; else the transitions from any
//      state, then those of the current state, are tested with this frame's
//      parameters; the first that holds starts: the old state is left (its
//      behaviours' on_state_exit), the new one becomes current at once (its
//      behaviours' on_state_enter) and the pose cross-fades into it from the
//      pose the skeleton had;
//   2. the current state's normalised time advances (1 = one full play) and
//      the animation events it passed call their methods on the components of
//      the animator's object; on_state_update runs;
//   3. the pose is written to the bones' local transforms;
//   4. root motion: the clips' velocity, turned into the world by the body's
//      rotation, becomes the horizontal velocity of the Rigidbody on the
//      animator's object (gravity keeps the vertical); its turn rate turns the
//      body. A shove physics gave the body (an impulse, a wall: a change of
//      more than `push_threshold` in a frame) stays on top of it and fades by
//      `push_damping` per second. Without a Rigidbody the object's transform
//      moves instead;
//   5. the look-at pass: on_animator_ik(0) of the object's components, where
//      they may call set_look_at_weight / set_look_at_position; the head bone
//      (and the spine by the body weight) then turn towards the point.
//
// The state info reports the current state from the frame a transition into
// it starts: a punch reports its tag "attack" from its first frame on, and a
// state's normalised time 1 is seen before the exit-time transition that
// leaves it (transitions are tested before the time advances).
//
// Bones are the objects under `skeleton` (the animator's own object when empty)
// whose names the controller's clips use; they are looked up on the first
// frame, or again after rebind().
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/blend.h"
#include "platform/animation/controller.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace eng {

class Object;

struct AnimatorStateInfo {
    std::string name;
    std::string tag;
    float normalized_time = 0;  // 1 = one full play; goes on past 1
    float length = 0;           // seconds of one play at speed 1
    float speed = 1;
    bool loop = false;
    bool is_name(std::string_view n) const { return !name.empty() && name == n; }
    bool is_tag(std::string_view t) const { return !tag.empty() && tag == t; }
};

class Animator : public Component {
public:
    std::shared_ptr<const AnimatorController> controller;
    Ref<Object> skeleton;
    bool apply_root_motion = true;
    float speed = 1;
    std::string head_bone = "Head";
    std::string spine_bone = "Spine";
    float push_damping = 4;      // per second: how fast a shove of the body fades
    float push_threshold = 0.75f;  // m/s of change in a frame that counts as a shove
    float look_at_limit = 80;   // degrees the head turns at most

    // Parameters. A name the controller lacks, or of another type, logs an
    // error once per name and is ignored (reads give 0 / false).
    void set_float(std::string_view name, float v);
    float get_float(std::string_view name) const;
    void set_int(std::string_view name, int v);
    int get_int(std::string_view name) const;
    void set_bool(std::string_view name, bool v);
    bool get_bool(std::string_view name) const;
    void set_trigger(std::string_view name);
    void reset_trigger(std::string_view name);

    AnimatorStateInfo current_state_info(int layer = 0) const;
    bool is_in_transition(int layer = 0) const;
    // Jumps to a state at the next animate step (no cross-fade), or fades into it.
    void play(std::string_view state, float normalized_time = 0);
    void cross_fade(std::string_view state, float duration, float normalized_time = 0);

    // Look-at goals for this frame's pass; call them from on_animator_ik.
    void set_look_at_weight(float weight, float body_weight = 0, float head_weight = 1);
    void set_look_at_position(Vec3 world);
    float look_at_weight() const { return look_weight_; }

    // Root motion of the last frame: world velocity (horizontal) and turn rate.
    Vec3 root_velocity() const { return root_world_velocity_; }
    float root_turn_rate() const { return root_turn_; }

    void rebind() { bound_ = false; }
    // One animate step of dt seconds (the AnimationSystem calls it).
    void advance(float dt);

private:
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct Bone {
        std::string name;
        Ref<Object> object;
        Vec3 rest_position{0};
        Quat rest_rotation{1, 0, 0, 0};
    };
    struct Pose {
        std::vector<Quat> rotation;
        std::vector<Vec3> position;
    };

    bool ready();  // controller checked, parameters and bones set up
    void bind_bones();
    void collect_bone_names(const Motion& m, std::set<std::string>& names) const;
    int param(std::string_view name, AnimatorParameterType type) const;
    float numeric(int index) const;
    bool conditions_hold(const AnimatorTransition& t) const;
    bool exit_time_reached(const AnimatorTransition& t) const;
    void start_transition(int target, float duration, float offset);
    void enter(int state, float offset);
    void weighted_clips(const AnimatorState& s, std::vector<WeightedClip>& out) const;
    void step(float dt, std::vector<WeightedClip>& clips);
    float state_length(const std::vector<WeightedClip>& clips) const;
    void fire_events(const std::vector<WeightedClip>& clips, float from, float to, bool include_start);
    void evaluate(const std::vector<WeightedClip>& clips, float t, bool loop, Pose& out);
    void apply_root_motion_step(const std::vector<WeightedClip>& clips, float state_speed, float dt);
    void look_at_pass();
    AnimatorStateInfo info_of(int state) const;
    Object* bone_object(std::string_view name) const;
    std::vector<int>& track_slots(const AnimationClip& clip);

    const AnimatorController* prepared_ = nullptr;
    bool broken_ = false;
    bool bound_ = false;
    std::vector<Value> values_;
    std::vector<std::vector<std::unique_ptr<StateBehaviour>>> behaviours_;  // per state
    std::vector<Bone> bones_;
    std::map<std::string, int, std::less<>> bone_slot_;
    std::map<const AnimationClip*, std::vector<int>> track_slots_;
    mutable std::set<std::string> reported_;

    int current_ = -1;
    float time_ = 0;           // normalised, of the current state
    bool fresh_ = true;        // events at the start time still to fire
    int pending_state_ = -1;   // play() / cross_fade() for the next step
    float pending_time_ = 0;
    float pending_fade_ = 0;

    Pose pose_;                // what the skeleton shows
    Pose fade_from_;           // snapshot the cross-fade starts from
    float fade_elapsed_ = 0;
    float fade_duration_ = 0;
    Vec3 fade_from_velocity_{0};
    float fade_from_turn_ = 0;
    Vec3 local_velocity_{0};   // root motion of the blended pose, body frame
    float local_turn_ = 0;

    Vec3 root_world_velocity_{0};
    float root_turn_ = 0;
    Vec3 applied_velocity_{0};  // horizontal velocity given to the body last frame
    Vec3 push_{0};              // what is left of the shoves the body took
    Vec3 friction_loss_{0};     // what the floor took off last frame's velocity
    std::uint64_t steps_seen_ = 0;  // physics steps counted at the last frame

    float look_weight_ = 0, look_body_ = 0, look_head_ = 1;
    Vec3 look_position_{0};

    // Room kept from frame to frame, so that a steady frame allocates nothing.
    // What is held across calls out to game code (events, behaviours, the
    // look-at hook) is moved out of its member for the call and back after:
    // a call that comes back into this animator finds the member empty and
    // makes its own.
    std::vector<WeightedClip> clips_;               // the current state's clips
    mutable std::vector<WeightedClip> info_clips_;  // those of a state asked about
    mutable std::vector<float> blend_weights_;      // the blend trees' weights on the way down
    Pose target_;                                   // the pose being worked out
    Pose sample_;                                   // one clip's pose
    std::vector<glm::vec4> rotation_sum_;
    std::vector<Vec3> position_sum_;
    struct Due {
        float at;
        const ClipEvent* e;
    };
    std::vector<Due> due_;
    std::vector<Ref<Component>> receivers_;
};

}  // namespace eng
