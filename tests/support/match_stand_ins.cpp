// Stand-ins for the controllers and the match components whose own code has not
// reached this branch yet: only what the team coordinator and the fall
// trigger call, behaving as the game describes it. Each goes as soon as the
// real component lands.
#include "combat/enemy_controller.h"
#include "combat/fighter_controller.h"
#include "combat/hit_controller.h"
#include "frontend/audio_manager.h"
#include "match/game_manager.h"
#include "match/lvl_manager.h"
#include "platform/content/reflect.h"
#include "platform/core/object.h"
#include "platform/core/statics.h"

using namespace eng;

namespace rumble {

// ---- match controller and level set-up ----
GameManager::Die GameManager::OnDie;
GameManager::GameEnd GameManager::gameEnd;
Ref<GameManager> GameManager::Instance;
Ref<LvlManager> LvlManager::Instance;

namespace {
const bool reset_registered = on_reset_statics([] {
    GameManager::OnDie.clear();
    GameManager::gameEnd.clear();
    GameManager::Instance.reset();
    LvlManager::Instance.reset();
});
}  // namespace

void GameManager::awake() { (void)reset_registered; }
void GameManager::start() {}
void GameManager::LvlComplete() { _isGamecEnded = true; }
void GameManager::LvlFailed() {
    _isGamecEnded = true;
    if (AudioManager* audio = AudioManager::instance.get()) audio->PlaySound("YouLose");
}
void LvlManager::start() {}

// ---- the fighters' controllers ----
void FighterController::start() {}
void FighterController::update() {}
void FighterController::late_update() {}
void FighterController::on_animator_ik(int) {}
void FighterController::Die() {}

void EnemyController::on_enable() {}
void EnemyController::on_disable() {}
void EnemyController::start() {}
void EnemyController::update() {}
void EnemyController::late_update() {}
void EnemyController::Die() {}
void EnemyController::AddTargets(const MyData& target) {
    if (HitController* hc = target.HitController.get())
        if (auto* ec = hc->object().get_component<EnemyController>(); ec && ec->TeamNum == TeamNum) return;
    for (auto& t : AllTargets)
        if (t.MyId == target.MyId) return;
    AllTargets.push_back(target);
}
void EnemyController::RemoveTarget(int Id) {
    for (auto it = AllTargets.begin(); it != AllTargets.end(); ++it)
        if (it->MyId == Id) {
            AllTargets.erase(it);
            return;
        }
}
void EnemyController::SetCurrentTarget(const MyData& currentTarget, bool hasTarget) {
    haveTarget = hasTarget;
    CurrentTarget = currentTarget;
    moveTargetPosition = currentTarget.Body;
}
void EnemyController::SetEnemyCollectiveController(EnemyCollectiveController* c) { collectiveController = c; }
void register_enemy_controller(Registry& registry) {
    reflect<EnemyController>(registry, "EnemyController").base<CharController>().field("lookAt", &EnemyController::lookAt);
}
void register_fighter_controller(Registry& registry) {
    reflect<FighterController>(registry, "FighterController").base<CharController>();
}

}  // namespace rumble
