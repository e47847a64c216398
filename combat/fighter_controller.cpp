#include "combat/fighter_controller.h"

#include <algorithm>
#include <cmath>

#include "combat/enemy_collective_controller.h"
#include "combat/heading.h"
#include "combat/hit_controller.h"
#include "platform/animation/animator.h"
#include "platform/camera/camera.h"
#include "platform/content/reflect.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/input/input_system.h"
#include "platform/physics/rigidbody.h"

namespace rumble {

namespace {
constexpr float kChainFrom = 0.5f;        // share of a punch after which the next one may start
constexpr float kLookAtSmoothing = 2.0f;  // seconds a new look-at point takes to settle
constexpr float kFindTargetEvery = 0.2f;  // seconds between target searches
constexpr float kTurnRate = 10.0f;        // share of the way to the goal heading per second
const eng::Vec3 kLookAhead{0, 0.6f, 1};   // where the head looks with no target, in the fighter's frame
}  // namespace

void FighterController::start() {
    rb = get_component<eng::Rigidbody>();
    animator = get_component<eng::Animator>();
    hitController = get_component<HitController>();
    if (eng::Camera* c = eng::Camera::main()) cam = &c->object();
    for (eng::Object* o : engine().find_objects_with_tag("Enemy")) targets.push_back(o);
}

void FighterController::update() {
    if (Win) return;
    eng::Animator* anim = animator.get();
    if (!anim) return;
    eng::InputSystem* in = eng::find_input_system();
    if (!in) return;  // a world without input (content checks): nobody holds the stick
    eng::TouchControls& touch = in->touch_controls();

    // The stick in the camera's heading: up moves away from the camera.
    eng::Quat heading = cam ? heading_of(cam->transform().rotation()) : eng::identity_quat();
    float h = touch.axis("Horizontal");
    float v = touch.axis("Vertical");
    inputDirection = heading * eng::normalized(eng::Vec3(h, 0, v));
    inputVelocity = std::max(std::fabs(h), std::fabs(v));  // a diagonal is no faster than straight

    anim->set_float("direction", eng::signed_angle(transform().forward(), inputDirection, eng::kUp) / 180);
    anim->set_float("velocity", inputVelocity);
    isRun = v >= 1;
    anim->set_bool("run", isRun);

    eng::AnimatorStateInfo state = anim->current_state_info(0);
    isAttacking = state.is_tag("attack");
    float t = state.normalized_time;

    HitController* hc = hitController.get();
    if (hc && hc->IsDead()) {
        if (touch.button_down("Fire1")) hc->Revive();  // stands up only once the body is at rest
        return;
    }

    if (state.is_name("Default") || (t > kChainFrom && isAttacking)) {
        FindTarget();
        if (touch.button_down("Fire1") && !isRun) {
            anim->set_bool("side", !anim->get_bool("side"));
            anim->set_int("number", eng::random().range(0, 3));
            anim->set_trigger("attack");
            if (hc) hc->Attack();
        }
    }

    eng::Input& keys = in->input();
    if (keys.button_down("Fire3")) {
        isRun = true;
        anim->set_bool("run", true);
    }
    if (keys.button_up("Fire3")) {
        anim->set_bool("run", false);
        isRun = false;
    }

    eng::Vec3 p = target ? target->transform().position() : transform().transform_point(kLookAhead);
    if (lookAtTimer > 0) {
        lookAtTimer -= eng::time().delta_time;
        float f = eng::clamp01((kLookAtSmoothing - lookAtTimer) * 0.5f);
        lookAtPos = eng::lerp(lookAtPos, p, f);
    } else {
        lookAtPos = p;
    }
}

void FighterController::FindTarget() {
    if (isRun) {
        findTargetTimer = 0;
        isFocused = false;
        target.reset();
        lookAtTimer = kLookAtSmoothing;
        return;
    }
    if (findTargetTimer > 0) {
        findTargetTimer -= eng::time().delta_time;
        return;
    }
    if (targets.empty())
        for (eng::Object* o : engine().find_objects_with_tag("Enemy")) targets.push_back(o);
    // The candidates are at hand, but the player's fighter picks none: it
    // faces where the stick sends it and looks ahead, so the player alone
    // decides whom to fight.
    isFocused = false;
    target.reset();
    lookAtTimer = kLookAtSmoothing;
    findTargetTimer = kFindTargetEvery;
}

void FighterController::ChangeTarget(eng::Object* newTarget) {
    target = newTarget;
    lookAtTimer = kLookAtSmoothing;
}

void FighterController::late_update() {
    eng::Rigidbody* body = rb.get();
    if (!body) return;
    eng::Object* t = target.get();
    if (!t && isAttacking) return;  // no turning in the middle of a punch
    eng::Vec3 direction = t                   ? t->transform().position() - body->position()
                          : inputVelocity > 0 ? inputDirection
                                              : transform().forward();
    body->set_rotation(turn_towards(body->rotation(), direction, eng::time().delta_time * kTurnRate));
}

void FighterController::on_animator_ik(int /*layer*/) {
    if (!lookAt) return;
    if (eng::Animator* anim = animator.get()) {
        anim->set_look_at_weight(1, 0.5f);
        anim->set_look_at_position(lookAtPos);
    }
}

void FighterController::WinAnimation() {
    Win = true;
    if (eng::Animator* anim = animator.get()) anim->set_bool("Win", true);
}

void FighterController::Die() {
    if (EnemyCollectiveController* c = EnemyCollectiveController::Instance.get())
        c->NewTargets(hitController ? hitController->head.get() : nullptr);
}

void register_fighter_controller(eng::Registry& registry) {
    eng::reflect<FighterController>(registry, "FighterController")
        .base<CharController>()
        .field<bool>("isAttacking", &FighterController::isAttacking)
        .field<std::int32_t>("TeamNum", &FighterController::TeamNum)
        .field("target", &FighterController::target)
        .field("lookAtPos", &FighterController::lookAtPos)
        .field("lookAtTimer", &FighterController::lookAtTimer)
        .field("lookAt", &FighterController::lookAt)
        .field("targets", &FighterController::targets)
        .field("animator", &FighterController::animator)
        .field("isRun", &FighterController::isRun)
        .method("WinAnimation", &FighterController::WinAnimation);
}

}  // namespace rumble
