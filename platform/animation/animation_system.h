#pragma once
// The animation room's system: in the frame's animation step it advances every
// enabled animator on an active object, in creation order, by the frame's
// scaled time (a time scale of 0.1 plays ten times slower, 0 holds the pose).
//
//   engine.add_system<eng::AnimationSystem>();
#include "platform/core/system.h"

namespace eng {

class Animator;
template <class T> class Tracked;

class AnimationSystem : public System {
public:
    void animate(float dt) override;

private:
    Tracked<Animator>* animators_ = nullptr;  // the engine's list, asked for at the first frame
};

}  // namespace eng
