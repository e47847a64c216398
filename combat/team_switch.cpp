// The coordinator's two statics, apart from its code: the hit logic raises a
// team switch and the controllers listen to it, and none of them should have
// to bring the whole coordinator (and the match controller it calls) along.
#include "combat/enemy_collective_controller.h"
#include "platform/core/statics.h"

namespace rumble {

EnemyCollectiveController::traitor EnemyCollectiveController::OnTeamSwitch;
eng::Ref<EnemyCollectiveController> EnemyCollectiveController::Instance;

namespace {
// Whoever names either links this file, so the reset comes along with them.
[[maybe_unused]] const bool reset_registered = eng::on_reset_statics([] {
    EnemyCollectiveController::OnTeamSwitch.clear();
    EnemyCollectiveController::Instance.reset();
});
}  // namespace

}  // namespace rumble
