#pragma once
// An animator controller: the parameters the game sets, one layer of states,
// and the transitions between them. A content asset:
//
//   {
//     "type": "AnimatorController",
//     "parameters": [
//       {"name": "velocity", "type": "Float"},
//       {"name": "dead", "type": "Bool", "default": false},
//       {"name": "number", "type": "Int"},
//       {"name": "attack", "type": "Trigger"}
//     ],
//     "default_state": "Default",            // else the first state
//     "states": [
//       {"name": "Default", "tag": "", "speed": 1, "loop": true,
//        "motion": {"blend": "2D", "parameter": "direction", "parameter_y": "velocity",
//                   "children": [{"position": [0, 0], "motion": "animation/clips/idle.json"}, ...]},
//        "behaviours": [{"type": "AnimationSetBool", "m_boolName": "dead"}],
//        "transitions": [
//          {"to": "Punch", "conditions": [{"parameter": "attack", "mode": "If"}], "duration": 0.1}
//        ]},
//       {"name": "Punch", "tag": "attack", "loop": false, "motion": "animation/clips/punch.json",
//        "transitions": [{"to": "Default", "has_exit_time": true, "exit_time": 1, "duration": 0.15}]}
//     ],
//     "any_state_transitions": [
//       {"to": "Limp", "conditions": [{"parameter": "dead", "mode": "If"}], "duration": 0.1}
//     ]
//   }
//
// A motion is a clip (its asset path) or a blend tree: "1D" by one parameter
// (children at "threshold"s, blended between the two around the value), or
// "2D" by two (children at "position"s [x, y], freeform cartesian gradient
// bands). Children may be blend trees in turn. Bool and Int parameters can
// drive a blend as 0/1 and whole numbers.
//
// Condition modes: "If" (bool true, trigger set), "IfNot" (bool false),
// "Greater" / "Less" (float or int against "threshold"), "Equals" / "NotEqual"
// (int against "threshold"). A transition fires when all its conditions hold
// and, with "has_exit_time", once the state's normalised time reached
// "exit_time"; it consumes the triggers it tested. "duration" is the cross-fade
// in seconds, "offset" the normalised time the next state starts at. Transitions
// from any state are tested first, and skip the current state unless
// "can_transition_to_self".
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/clip.h"
#include "platform/animation/state_behaviour.h"
#include "platform/content/codecs.h"

namespace eng {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
template <>
struct EnumNames<AnimatorParameterType> {
    static constexpr std::array names{"Float", "Int", "Bool", "Trigger"};
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
template <>
struct EnumNames<ConditionMode> {
    static constexpr std::array names{"If", "IfNot", "Greater", "Less", "Equals", "NotEqual"};
};

enum class BlendKind { OneD, TwoD };
template <>
struct EnumNames<BlendKind> {
    static constexpr std::array names{"1D", "2D"};
};

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float default_float = 0;
    int default_int = 0;
    bool default_bool = false;
};

struct BlendTree;

// A clip or a blend tree.
struct Motion {
    std::shared_ptr<const AnimationClip> clip;
    std::shared_ptr<const BlendTree> tree;
    bool empty() const { return !clip && !tree; }
};

struct BlendChild {
    Motion motion;
    float threshold = 0;  // 1D
    Vec2 position{0};     // 2D
    float speed = 1;      // time scale of this child's clip relative to the state
};

struct BlendTree {
    BlendKind kind = BlendKind::OneD;
    std::string parameter;
    std::string parameter_y;  // 2D
    std::vector<BlendChild> children;
    // Resolved by AnimatorController::resolve().
    mutable int parameter_index = -1;
    mutable int parameter_y_index = -1;
};

struct AnimatorCondition {
    using IsRecord = std::true_type;
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
    mutable int parameter_index = -1;
};

struct AnimatorTransition {
    using IsRecord = std::true_type;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool has_exit_time = false;
    float exit_time = 1;  // normalised
    float duration = 0.1f;  // seconds of cross-fade
    float offset = 0;       // normalised start time in the next state
    bool can_transition_to_self = false;
    mutable int target = -1;
};

struct AnimatorState {
    using IsRecord = std::true_type;
    std::string name;
    std::string tag;
    Motion motion;
    float speed = 1;
    bool loop = true;
    std::vector<StateBehaviourPtr> behaviours;
    std::vector<AnimatorTransition> transitions;
};

class AnimatorController {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::string default_state;
    std::vector<AnimatorTransition> any_state_transitions;

    int state_index(std::string_view name) const;      // -1 when none
    int parameter_index(std::string_view name) const;  // -1 when none
    int default_state_index() const;                   // -1 without states

    // Checks names and kinds and resolves them to indices. Returns what is
    // wrong ("states/2/transitions/0/to: ..."), or empty when the controller
    // can play. Content runs it on load; code that builds a controller by hand
    // calls it before use (the animator does, and logs the problem).
    std::string resolve() const;
    bool resolved() const { return resolved_; }

private:
    mutable bool resolved_ = false;
};

template <>
struct Codec<AnimatorParameter> {
    static std::string expected() { return "a parameter {\"name\", \"type\": Float/Int/Bool/Trigger, \"default\"}"; }
    static void decode(const json& j, AnimatorParameter& out, DecodeContext& ctx);
};
template <>
struct Codec<Motion> {
    static std::string expected() { return "a motion: the path of a clip, or a blend tree {\"blend\": \"1D\" or \"2D\", ...}"; }
    static void decode(const json& j, Motion& out, DecodeContext& ctx);
};

}  // namespace eng
