#pragma once
// CheckTrigger: the fall trigger under and around an arena. A body part of the
// player's fighter ("Player") fails the level; one of a computer fighter
// ("Enemy") takes that fighter out of the match (GameManager::OnDie) and its
// collider is switched off; a cannon ball ("Ball") goes back to its pool.
#include "platform/core/component.h"

namespace eng {
class Collider;
class Registry;
}  // namespace eng

namespace rumble {

class CheckTrigger : public eng::Component {
protected:
    void on_trigger_enter(eng::Collider& other) override;
};

void register_check_trigger(eng::Registry& registry);

}  // namespace rumble
