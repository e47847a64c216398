/*
 * Sets up an engine with the animation system and an in-memory content store, so that tests can
 * play clips on real objects without asset files. The constructor registers the reflected types
 * and then stores each clip and the controller under the paths by which the controller refers to
 * them. A test then builds a skeleton, puts an animator on its body, sets parameters and runs
 * frames. Clips find their bones by name, so the names in the JSON and those given to the objects
 * have to stay the same. Many expected numbers in the tests are worked out from the values here,
 * so changing a clip or a bone offset changes those too.
 */
#pragma once
// A small skeleton built in code, clips and a controller held in memory, and
// an engine with the animation system: what the animator tests play with.
//
// Skeleton:  Body (the animator) / Hips / Spine / Head
//                                /       / Arm
//                                / Leg
// Clips (1 s unless said): idle; walk 1.2 m/s ahead with the leg swinging and
// events FootL at 0.25, FootR at 0.75; strafe right / left 1 m/s; back 0.8 m/s;
// punch 0.8 s, not looping, arm out to -90 degrees at the middle.
#include <string>

#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"
#include "platform/animation/register_animation.h"
#include "platform/animation/state_behaviour.h"
#include "platform/content/content.h"
#include "tests/support/engine_fixture.h"

namespace animtest {

// A state behaviour of the tests' own: clears an animator bool on entering its state.
class ClearBool : public eng::StateBehaviour {
public:
    // Filled from the field of the same name in the controller's JSON through the reflection set
    // up in the fixture; the Limp state sets it to "Win".
    std::string bool_name;
    void on_state_enter(eng::Animator& a, const eng::AnimatorStateInfo&, int) override { a.set_bool(bool_name, false); }
};

// Hips is left out on purpose of this pose: when idle follows walk, the hips have to return to
// their rest position instead of keeping the last walk key.
inline const char* kIdle = R"({"type": "AnimationClip", "name": "idle", "length": 1,
  "keys": [{"time": 0, "bones": {"Arm": {"rotation": [0, 0, 0]}, "Leg": {"rotation": [0, 0, 0]}}}]})";
// There is no key at the end: the second half of the cycle blends from the key at 0.5 back to the
// first. The leg goes from -30 to 30 degrees and back, so at 0.04 of the way to the second key it
// stands at -27.6.
inline const char* kWalk = R"({"type": "AnimationClip", "name": "walk", "length": 1, "root_velocity": [0, 0, 1.2],
  "keys": [{"time": 0, "bones": {"Leg": {"rotation": [-30, 0, 0]}, "Hips": {"position": [0, 0.5, 0]}}},
           {"time": 0.5, "bones": {"Leg": {"rotation": [30, 0, 0]}, "Hips": {"position": [0, 0.45, 0]}}}],
  "events": [{"time": 0.25, "function": "FootL"}, {"time": 0.75, "function": "FootR"}]})";
inline const char* kStrafeRight = R"({"type": "AnimationClip", "name": "strafe_right", "length": 1,
  "root_velocity": [1, 0, 0], "keys": [{"time": 0, "bones": {"Leg": {"rotation": [0, 0, 20]}}}]})";
inline const char* kStrafeLeft = R"({"type": "AnimationClip", "name": "strafe_left", "length": 1,
  "root_velocity": [-1, 0, 0], "keys": [{"time": 0, "bones": {"Leg": {"rotation": [0, 0, -20]}}}]})";
inline const char* kBack = R"({"type": "AnimationClip", "name": "back", "length": 1,
  "root_velocity": [0, 0, -0.8], "keys": [{"time": 0, "bones": {"Leg": {"rotation": [10, 0, 0]}}}]})";
// Key times are fractions of the length, not seconds: the key at 0.5 is reached after 0.4 s at
// normal speed and after 0.2 s in Punch1, which plays at speed 2. Looping is turned off by the
// states that play it, not by the clip.
inline const char* kPunch = R"({"type": "AnimationClip", "name": "punch", "length": 0.8,
  "keys": [{"time": 0, "bones": {"Arm": {"rotation": [0, 0, 0]}}},
           {"time": 0.5, "bones": {"Arm": {"rotation": [-90, 0, 0]}}},
           {"time": 1, "bones": {"Arm": {"rotation": [0, 0, 0]}}}],
  "events": [{"time": 0.5, "function": "Hit"}]})";
inline const char* kTurn = R"({"type": "AnimationClip", "name": "turn", "length": 1, "root_turn": 90,
  "keys": [{"time": 0, "bones": {"Leg": {"rotation": [0, 0, 0]}}}]})";

// Blend positions are direction first, then velocity, so direction 0.5 with velocity 1 is exactly
// strafe right. The attack trigger alone starts nothing: number picks the punch, and values other
// than 0 and 1 match no transition. An exit time of 1 is one full play. Limp can be entered from
// any state while dead is set, and is left only once it is cleared.
inline const char* kController = R"({
  "type": "AnimatorController",
  "parameters": [
    {"name": "velocity", "type": "Float"}, {"name": "direction", "type": "Float"},
    {"name": "number", "type": "Int"}, {"name": "attack", "type": "Trigger"},
    {"name": "dead", "type": "Bool"}, {"name": "spin", "type": "Bool"}, {"name": "Win", "type": "Bool", "default": true}
  ],
  "default_state": "Default",
  "states": [
    {"name": "Default", "motion": {"blend": "2D", "parameter": "direction", "parameter_y": "velocity", "children": [
        {"position": [0, 0], "motion": "clips/idle.json"},
        {"position": [0, 1], "motion": "clips/walk.json"},
        {"position": [0.5, 1], "motion": "clips/strafe_right.json"},
        {"position": [-0.5, 1], "motion": "clips/strafe_left.json"},
        {"position": [1, 1], "motion": "clips/back.json"},
        {"position": [-1, 1], "motion": "clips/back.json"}]},
     "transitions": [
        {"to": "Punch0", "conditions": [{"parameter": "attack", "mode": "If"}, {"parameter": "number", "mode": "Equals", "threshold": 0}], "duration": 0.1},
        {"to": "Punch1", "conditions": [{"parameter": "attack", "mode": "If"}, {"parameter": "number", "mode": "Equals", "threshold": 1}], "duration": 0.1},
        {"to": "Spin", "conditions": [{"parameter": "spin", "mode": "If"}], "duration": 0}]},
    {"name": "Punch0", "tag": "attack", "loop": false, "motion": "clips/punch.json",
     "transitions": [{"to": "Default", "has_exit_time": true, "exit_time": 1, "duration": 0.2}]},
    {"name": "Punch1", "tag": "attack", "loop": false, "speed": 2, "motion": "clips/punch.json",
     "transitions": [{"to": "Default", "has_exit_time": true, "exit_time": 1, "duration": 0.2}]},
    {"name": "Spin", "motion": "clips/turn.json",
     "transitions": [{"to": "Default", "conditions": [{"parameter": "spin", "mode": "IfNot"}], "duration": 0}]},
    {"name": "Limp", "tag": "dead", "motion": "clips/idle.json",
     "behaviours": [{"type": "AnimTestClearBool", "bool_name": "Win"}],
     "transitions": [{"to": "Default", "conditions": [{"parameter": "dead", "mode": "IfNot"}], "duration": 0.3}]}
  ],
  "any_state_transitions": [
    {"to": "Limp", "conditions": [{"parameter": "dead", "mode": "If"}], "duration": 0.1}
  ]
})";

// Plain pointers for reaching the bones; the struct owns none of the objects and does not notice
// when they are destroyed.
struct Skeleton {
    eng::Object* body;
    eng::Object* hips;
    eng::Object* spine;
    eng::Object* head;
    eng::Object* arm;
    eng::Object* leg;
};

struct AnimationFixture : rumble::test::EngineFixture {
    // The root is a path that should not exist, so an asset that was not added as a virtual file
    // is not picked up from disk by chance.
    eng::Content content{"/nonexistent-content-root"};
    eng::Installed<eng::Content> content_in_use{content};

    AnimationFixture() {
        eng::register_animation_types(eng::Registry::global());
        // The name has to equal the behaviour's type in the controller JSON and be known before a
        // test loads that controller.
        eng::reflect_state_behaviour<ClearBool>(eng::Registry::global(), "AnimTestClearBool")
            .field("bool_name", &ClearBool::bool_name);
        file("clips/idle.json", kIdle);
        file("clips/walk.json", kWalk);
        file("clips/strafe_right.json", kStrafeRight);
        file("clips/strafe_left.json", kStrafeLeft);
        file("clips/back.json", kBack);
        file("clips/punch.json", kPunch);
        file("clips/turn.json", kTurn);
        file("fighter.controller.json", kController);
        engine.add_system<eng::AnimationSystem>();
        // Emptied last, so that tests counting errors see only what they caused themselves and
        // nothing from the setup.
        eng::log().clear();
    }

    void file(const std::string& path, const std::string& text) { content.add_virtual_file(path, text); }

    // Offsets are local to the parent. With the body at the origin the hips are at height 0.5, the
    // spine at 0.7 and the head at 1.0. The head sits straight above the spine, so turning the
    // spine about the vertical does not move it.
    Skeleton skeleton(const char* name = "Body") {
        Skeleton s;
        s.body = object(name);
        s.hips = object("Hips", s.body);
        s.hips->transform().set_local_position({0, 0.5f, 0});
        s.spine = object("Spine", s.hips);
        s.spine->transform().set_local_position({0, 0.2f, 0});
        s.head = object("Head", s.spine);
        s.head->transform().set_local_position({0, 0.3f, 0});
        s.arm = object("Arm", s.spine);
        s.arm->transform().set_local_position({0.2f, 0.2f, 0});
        s.leg = object("Leg", s.hips);
        s.leg->transform().set_local_position({0.1f, -0.1f, 0});
        return s;
    }

    // The controller is assigned after the component is added, and before any frame runs if the
    // caller has not stepped the engine in between. The object owns the component; the returned
    // pointer is for setting parameters and reading state.
    eng::Animator* animator(eng::Object* o, const char* controller = "fighter.controller.json") {
        auto* a = o->add_component<eng::Animator>();
        a->controller = content.load_asset<eng::AnimatorController>(controller);
        return a;
    }
};

}  // namespace animtest
