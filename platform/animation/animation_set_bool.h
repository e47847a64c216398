#pragma once
// AnimationSetBool: the game's state behaviour that clears an animator bool
// when its state is entered (which bool is set in the controller content, in
// `m_boolName`). The fighters' controllers use it; it lives here, next to the
// behaviour mechanism, because content configures it and no game code calls it.
#include <string>

#include "platform/animation/animator.h"
#include "platform/animation/state_behaviour.h"

class AnimationSetBool : public eng::StateBehaviour {
public:
    void on_state_enter(eng::Animator& animator, const eng::AnimatorStateInfo&, int) override {
        animator.set_bool(m_boolName, false);
    }

private:
    friend void register_animation_set_bool(eng::Registry& r);
    std::string m_boolName;
};

void register_animation_set_bool(eng::Registry& r);
