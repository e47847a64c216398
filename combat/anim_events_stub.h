#pragma once
// AnimEventsStub: receives the clips' "FootL", "FootR" and "Hit" events on the
// fighter's animated object, so they have somewhere to go. They do nothing.
#include "platform/core/component.h"

namespace eng {
class Registry;
}

namespace rumble {

class AnimEventsStub : public eng::Component {
public:
    void FootL() {}
    void FootR() {}
    void Hit() {}
};

void register_anim_events_stub(eng::Registry& registry);

}  // namespace rumble
