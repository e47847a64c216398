#include "platform/animation/animation_system.h"

#include "platform/animation/animator.h"
#include "platform/core/engine.h"

namespace eng {

void AnimationSystem::animate(float dt) {
    // The engine keeps the animators in creation order; the walk goes by handle,
    // so an animation event that destroys another animator's object stays safe.
    if (!animators_) animators_ = &Engine::current().track<Animator>();
    animators_->for_each_active([dt](Animator& a) { a.advance(dt); });
}

}  // namespace eng
