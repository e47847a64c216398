#include "combat/enemy_controller.h"

#include <algorithm>
#include <string>

#include "combat/heading.h"
#include "combat/hit_controller.h"
#include "platform/animation/animator.h"
#include "platform/content/reflect.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/physics/rigidbody.h"

namespace rumble {

namespace {
constexpr float kAttackRange = 0.6f;   // punches start this close
constexpr float kRunFrom = 5.0f;       // running is raised beyond this...
constexpr float kRunUntil = 6.0f;      // ...and lowered again this close, so it runs beyond 6
constexpr float kAttackPause = 0.4f;   // seconds without decisions after a punch starts
constexpr float kTurnRate = 10.0f;     // share of the way to the goal heading per second

bool listed(const std::vector<EnemyController::MyData>& list, int id) {
    return std::any_of(list.begin(), list.end(), [id](const auto& t) { return t.MyId == id; });
}
}  // namespace

bool EnemyController::IsDead() const {
    if (!hitController) hitController = get_component<HitController>();
    return hitController && hitController->IsDead();
}

HitController* EnemyController::GetCurrentHitController() const {
    if (!hitController) hitController = get_component<HitController>();
    return hitController.get();
}

EnemyCollectiveController* EnemyController::roster() const {
    if (EnemyCollectiveController* c = EnemyCollectiveController::Instance.get()) return c;
    return collectiveController.get();
}

// --- The target list ---

void EnemyController::AddTargets(const MyData& target) {
    // A record without hit logic (the empty record among them) is nobody to
    // fight. The team test reads the target's EnemyController itself, which
    // the coordinator filled in the frame it made the fighter: the target
    // need not have had its first frame yet.
    HitController* hc = target.HitController.get();
    if (!hc) return;
    if (auto* ec = hc->object().get_component<EnemyController>(); ec && ec->TeamNum == TeamNum) return;
    if (listed(AllTargets, target.MyId)) return;
    AllTargets.push_back(target);
}

void EnemyController::AddTargets(int Id) {
    if (listed(AllTargets, Id)) return;
    EnemyCollectiveController* c = roster();
    if (!c) return;
    for (const auto& entry : c->Enemies)
        if (entry.myData.MyId == Id) {
            AllTargets.push_back(entry.myData);
            return;
        }
}

void EnemyController::RemoveTarget(int Id) {
    auto it = std::find_if(AllTargets.begin(), AllTargets.end(), [Id](const auto& t) { return t.MyId == Id; });
    if (it != AllTargets.end()) AllTargets.erase(it);
}

void EnemyController::ReNewTargets(int teamNum, int Id) {
    AllTargets.clear();
    EnemyCollectiveController* c = roster();
    if (!c) return;
    if (teamNum != 1) AddTargets(c->Player.myData);
    // A copy: adding targets never changes the roster, but a log sink might.
    const std::vector<EnemyCollectiveController::Enemy> entries = c->Enemies;
    for (const auto& entry : entries) {
        const EnemyController* ec = entry.EC.get();
        if (!ec) continue;  // a fighter already gone: nothing to list or report
        eng::log_warning("aaaaaaaaaaaaaTeamNumEN " + std::to_string(ec->TeamNum) + " TeamNum " +
                         std::to_string(teamNum) + " MyIdEC " + std::to_string(ec->myData.MyId) + " Id " +
                         std::to_string(Id));
        if (ec->TeamNum != teamNum && ec->myData.MyId != Id) AddTargets(entry.myData);
    }
}

void EnemyController::UpdateTargetList(int NewTeamNum, int Id) {
    if (Id == myData.MyId) {
        TeamNum = NewTeamNum;
        ReNewTargets(NewTeamNum, Id);
    } else if (TeamNum == 0) {
        // A neutral fighter chases nobody, whoever changes side.
    } else if (NewTeamNum == TeamNum) {
        RemoveTarget(Id);  // a new teammate
    } else {
        AddTargets(Id);  // a new opponent
    }
}

void EnemyController::SetCurrentTarget(const MyData& currentTarget, bool hasTarget) {
    haveTarget = hasTarget;
    CurrentTarget = currentTarget;
    moveTargetPosition = currentTarget.Body;
}

void EnemyController::SetMoveTarget(eng::Object* pos, bool /*attack*/) { moveTargetPosition = pos; }

void EnemyController::SetEnemyCollectiveController(EnemyCollectiveController* c) { collectiveController = c; }

void EnemyController::Die() {
    isAttackState = false;
    if (EnemyCollectiveController* c = collectiveController.get())
        c->NewTargets(hitController ? hitController->head.get() : nullptr);
}

// --- Lifecycle ---

void EnemyController::on_enable() { EnemyCollectiveController::OnTeamSwitch.add(this, &EnemyController::UpdateTargetList); }

void EnemyController::on_disable() {
    EnemyCollectiveController::OnTeamSwitch.remove(this, &EnemyController::UpdateTargetList);
}

void EnemyController::start() {
    rb = get_component<eng::Rigidbody>();
    animator = get_component<eng::Animator>();
    hitController = get_component<HitController>();
}

// --- The decision, every frame ---

void EnemyController::update() {
    eng::Animator* anim = animator.get();
    eng::Rigidbody* body = rb.get();
    if (!anim || !body) return;
    if (IsDead() || !CanAttack) return;  // the animator keeps what it was last told

    // A target whose body is gone (it fell out of the arena) is no target.
    eng::Object* chase = haveTarget ? moveTargetPosition.get() : nullptr;
    inputDirection = chase ? chase->transform().position() - body->position() : eng::Vec3(0);

    float v = std::min(2 * eng::length(inputDirection), 1.0f);
    inputVelocity = v;
    float a = eng::signed_angle(transform().forward(), eng::normalized(v * inputDirection), eng::kUp);
    anim->set_float("direction", a / 180);
    anim->set_float("velocity", inputVelocity);

    eng::AnimatorStateInfo state = anim->current_state_info(0);
    isAttacking = state.is_tag("attack");

    eng::Object* target = haveTarget ? CurrentTarget.Body.get() : nullptr;
    if (!target) {
        // Nobody to chase: stand, do not run on the spot.
        if (isRun) {
            isRun = false;
            anim->set_bool("run", false);
        }
        return;
    }

    float d = eng::distance(target->transform().position(), body->position());
    if (d <= kAttackRange && !isRun && state.is_name("Default")) {
        anim->set_bool("side", !anim->get_bool("side"));
        anim->set_int("number", eng::random().range(0, 3));
        anim->set_trigger("attack");
        CanAttack = false;
        start_sequence(AttackWait());
    }
    if (d > kRunFrom && !isRun) {
        isRun = true;
        anim->set_bool("run", true);
    }
    if (d <= kRunUntil && isRun) {
        anim->set_bool("run", false);
        isRun = false;
    }
}

eng::Sequence EnemyController::AttackWait() {
    co_await eng::seconds(kAttackPause);
    CanAttack = true;
    if (HitController* hc = hitController.get()) hc->Attack();  // a new punch: everyone may be struck again
}

// --- Turning, after animation (also knocked out or pausing after a punch) ---

void EnemyController::late_update() {
    eng::Rigidbody* body = rb.get();
    if (!body) return;
    eng::Object* target = CurrentTarget.Body.get();
    if (!target && isAttacking) return;
    eng::Vec3 direction = target ? target->transform().position() - body->position() : transform().forward();
    body->set_rotation(turn_towards(body->rotation(), direction, eng::time().delta_time * kTurnRate));
}

void register_enemy_controller(eng::Registry& registry) {
    eng::reflect<EnemyController>(registry, "EnemyController")
        .base<CharController>()
        .field<bool>("isAttacking", &EnemyController::isAttacking)
        .field<std::int32_t>("TeamNum", &EnemyController::TeamNum)
        .field("myData", &EnemyController::myData)
        .field("AllTargets", &EnemyController::AllTargets)
        .field("lookAt", &EnemyController::lookAt)
        .field("isAttackState", &EnemyController::isAttackState);
}

}  // namespace rumble
