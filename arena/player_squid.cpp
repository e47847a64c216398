/*
 * Turns the phases of touch 0 into a moving flag and, while that flag is set, pushes the object
 * along its forward axis each frame.
 */
#include "arena/player_squid.h"

#include "platform/content/reflect.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/input/input_system.h"

using namespace eng;

namespace rumble {

void PlayerSquid::update() {
    if (InputSystem* in = find_input_system(); in && in->input().touch_count() > 0) {
        const Touch& first = in->input().touch(0);
        if (first.phase == TouchPhase::Began) isMoving = true;
        if (first.phase == TouchPhase::Ended) isMoving = false;
    }
    // Scaled by frame time: at speed 5, a frame of 0.02 s covers 0.1 units.
    if (isMoving) transform().translate(transform().forward() * (speed * time().delta_time));
}

void register_player_squid(Registry& registry) {
    reflect<PlayerSquid>(registry, "PlayerSquid")
        .field("speed", &PlayerSquid::speed)
        .field("isMoving", &PlayerSquid::isMoving);
}

}  // namespace rumble
