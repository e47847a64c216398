// The coordinator's two statics, apart from its code: the hit logic raises a
// team switch and the controllers listen to it, and none of them should have
// to bring the whole coordinator (and the match controller it calls) along.
#include "combat/enemy_collective_controller.h"

namespace rumble {

EnemyCollectiveController::traitor EnemyCollectiveController::OnTeamSwitch;
eng::Ref<EnemyCollectiveController> EnemyCollectiveController::Instance;

// Their reset is registered by register_combat_types.

}  // namespace rumble
