#pragma once
// PlayerSquid: a touch-driven prop that swims forward while a finger is down.
// The first touch starting sets it moving, that touch ending stops it; a touch
// the system cancels changes nothing, so the prop swims on until a new touch
// begins and ends. With no input at all (a headless world without the input
// room) it stays where it is.
#include "platform/core/component.h"

namespace eng {
class Registry;
}

namespace rumble {

class PlayerSquid : public eng::Component {
public:
    float speed = 5;  // units a second along its own forward axis
    bool isMoving = false;

protected:
    void update() override;
};

void register_player_squid(eng::Registry& registry);

}  // namespace rumble
