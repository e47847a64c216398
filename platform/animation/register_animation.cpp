/*
 * Tells the registry which content names map to which members of the animation types, and attaches
 * checks to the two asset types. Clips and controllers are assets, conditions, transitions and
 * states are records nested in a controller, and Animator is registered through plain reflect. The
 * strings are the keys used in content, so changing one breaks the content that uses it, while a
 * member can be renamed freely.
 */
#include "platform/animation/register_animation.h"

#include "platform/animation/animator.h"
#include "platform/content/reflect.h"

namespace eng {

void register_animation_types(Registry& r) {
    reflect_asset<AnimationClip>(r, "AnimationClip")
        .field("name", &AnimationClip::name)
        .field("length", &AnimationClip::length)
        .field("root_velocity", &AnimationClip::root_velocity)
        .field("root_turn", &AnimationClip::root_turn)
        .field("keys", &AnimationClip::keys)
        .field("events", &AnimationClip::events)
        .check([](const AnimationClip& c, DecodeContext& ctx) {
            // problem() looks at keys, events and length together, so it suits a check on the
            // whole clip rather than on a single field. Its text becomes the decode error.
            if (std::string p = c.problem(); !p.empty()) ctx.fail(p);
        });
    // parameter_index is left out on purpose of the fields: resolve() computes it, as it does the
    // target of a transition.
    reflect_record<AnimatorCondition>(r, "AnimatorCondition")
        .field("parameter", &AnimatorCondition::parameter)
        .field("mode", &AnimatorCondition::mode)
        .field("threshold", &AnimatorCondition::threshold);
    reflect_record<AnimatorTransition>(r, "AnimatorTransition")
        .field("to", &AnimatorTransition::to)
        .field("conditions", &AnimatorTransition::conditions)
        .field("has_exit_time", &AnimatorTransition::has_exit_time)
        .field("exit_time", &AnimatorTransition::exit_time)
        .field("duration", &AnimatorTransition::duration)
        .field("offset", &AnimatorTransition::offset)
        .field("can_transition_to_self", &AnimatorTransition::can_transition_to_self);
    reflect_record<AnimatorState>(r, "AnimatorState")
        .field("name", &AnimatorState::name)
        .field("tag", &AnimatorState::tag)
        .field("motion", &AnimatorState::motion)
        .field("speed", &AnimatorState::speed)
        .field("loop", &AnimatorState::loop)
        .field("behaviours", &AnimatorState::behaviours)
        .field("transitions", &AnimatorState::transitions);
    // Parameters and motions need no record here, because they have codecs of their own in
    // controller.cpp.
    reflect_asset<AnimatorController>(r, "AnimatorController")
        .field("parameters", &AnimatorController::parameters)
        .field("states", &AnimatorController::states)
        .field("default_state", &AnimatorController::default_state)
        .field("any_state_transitions", &AnimatorController::any_state_transitions)
        .check([](const AnimatorController& c, DecodeContext& ctx) {
            // Besides checking, this call fills in the indices, which works on a const controller
            // because those fields are mutable.
            if (std::string p = c.resolve(); !p.empty()) ctx.fail(p);
        });
    reflect<Animator>(r, "Animator")
        .field("controller", &Animator::controller)
        .field("skeleton", &Animator::skeleton)
        .field("apply_root_motion", &Animator::apply_root_motion)
        .field("speed", &Animator::speed)
        .field("head_bone", &Animator::head_bone)
        .field("spine_bone", &Animator::spine_bone)
        .field("push_damping", &Animator::push_damping)
        .field("push_threshold", &Animator::push_threshold)
        .field("look_at_limit", &Animator::look_at_limit);
}

}  // namespace eng
