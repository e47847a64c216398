#pragma once
// Content names of the animation room: the assets "AnimationClip" and
// "AnimatorController" (checked on load: every name a transition, a condition
// or a blend tree uses must exist) and the component "Animator". State
// behaviours are the game's: each game folder registers its own.
namespace eng {
class Registry;
void register_animation_types(Registry& r);
}  // namespace eng
