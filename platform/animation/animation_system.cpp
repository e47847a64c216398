#include "platform/animation/animation_system.h"

#include "platform/animation/animator.h"
#include "platform/core/engine.h"

namespace eng {

void AnimationSystem::animate(float dt) {
    // Handles, not pointers: an animation event may destroy another animator's
    // object (destruction waits for the end of the frame, but stay safe).
    std::vector<Ref<Animator>> animators;
    for (Animator* a : Engine::current().find_objects_of_type<Animator>()) animators.emplace_back(a);
    for (auto& r : animators)
        if (Animator* a = r.get(); a && a->is_active_and_enabled()) a->advance(dt);
}

}  // namespace eng
