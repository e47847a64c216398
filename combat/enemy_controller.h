#pragma once
// EnemyController: drives a computer fighter through its animator. It keeps
// the list of fighters it may attack, walks (runs beyond 6 m) towards the
// target the coordinator gives it, turns towards it and punches within 0.6 m
// from the "Default" state, then pauses its decisions for 0.4 s.
#include <vector>

#include "combat/char_controller.h"
#include "combat/enemy_collective_controller.h"
#include "combat/my_data.h"
#include "platform/core/handle.h"
#include "platform/core/sequence.h"
#include "platform/math/math.h"

namespace eng {
class Animator;
class Object;
class Registry;
class Rigidbody;
}  // namespace eng

namespace rumble {

class HitController;

class EnemyController : public CharController {
public:
    using MyData = rumble::MyData;

    MyData myData;
    std::vector<MyData> AllTargets;
    bool lookAt = false;      // not read
    bool isAttackState = false;  // cleared at a knock-out; not read

    bool IsDead() const;

    void AddTargets(const MyData& target);
    void AddTargets(int Id);
    void RemoveTarget(int Id);
    void ReNewTargets(int teamNum, int Id);
    void SetCurrentTarget(const MyData& currentTarget, bool hasTarget);
    MyData GetCurrentTarget() const { return CurrentTarget; }
    bool HasTarget() const { return haveTarget; }
    bool IsRunning() const { return isRun; }
    // False during the pause after a punch starts, when no decision is made.
    bool CanAttackNow() const { return CanAttack; }
    void SetMoveTarget(eng::Object* pos, bool attack);
    void SetEnemyCollectiveController(EnemyCollectiveController* collectiveController);
    HitController* GetCurrentHitController() const;
    void Die() override;

protected:
    void on_enable() override;
    void on_disable() override;
    void start() override;
    void update() override;
    void late_update() override;

private:
    friend void register_enemy_controller(eng::Registry& registry);
    void UpdateTargetList(int NewTeamNum, int Id);
    eng::Sequence AttackWait();
    // The live coordinator whose roster the target list is built from.
    EnemyCollectiveController* roster() const;

    MyData CurrentTarget;
    bool haveTarget = false;
    eng::Ref<eng::Object> moveTargetPosition;
    eng::Vec3 inputDirection{0};
    float inputVelocity = 0;
    eng::Ref<eng::Rigidbody> rb;
    eng::Ref<eng::Animator> animator;
    mutable eng::Ref<HitController> hitController;
    eng::Ref<EnemyCollectiveController> collectiveController;
    bool isRun = false;
    bool CanAttack = true;
};

void register_enemy_controller(eng::Registry& registry);

}  // namespace rumble
