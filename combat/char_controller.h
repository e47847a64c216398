#pragma once
// CharController: what the hit logic and the team coordinator know of either
// fighter controller (the computer's EnemyController or the player's
// FighterController). Both write isAttacking every frame from their animator
// and react to a knock-out in Die().
#include <cstdint>

#include "platform/core/component.h"

namespace rumble {

class CharController : public eng::Component {
public:
    bool isAttacking = false;     // the animator is in a state tagged "attack"
    std::int32_t TeamNum = 0;     // 0 neutral, 1 the player's team, 2 and up opponents

    virtual void Die() = 0;       // called by HitController::Die at a knock-out
};

}  // namespace rumble
