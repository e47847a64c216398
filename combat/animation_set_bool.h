#pragma once
// AnimationSetBool: the state behaviour that clears an animator bool when its
// state is entered (which bool is set in the controller content, in
// `m_boolName`). The fighter's controller puts it on the limp state, so the
// "dead" that sent the fighter there is used up on arrival.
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
