#include "combat/enemy_collective_controller.h"

namespace rumble {
EnemyCollectiveController::traitor EnemyCollectiveController::OnTeamSwitch;
}  // namespace rumble
