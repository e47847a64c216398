#include "combat/hand.h"

#include "combat/enemy_controller.h"
#include "combat/hit_controller.h"
#include "combat/redirector.h"
#include "platform/content/reflect.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/collision.h"

namespace rumble {

void Hand::start() {
    redirector = RootRedirector(object());
    hitController = redirector ? redirector->hitController : eng::Ref<HitController>();
}

void Hand::fixed_update() {
    const eng::Vec3 now = transform().position();
    const float dt = engine().time().fixed_delta_time;
    // The first step only learns where the fist is: measured from anywhere
    // else (the origin) the first sample would be a huge speed. A step of no
    // length measures nothing.
    if (sampled_ && dt > 0) Velocity((now - oldPos) / dt);
    oldPos = now;
    sampled_ = true;
}

void Hand::on_collision_enter(const eng::Collision& collision) {
    eng::Object* part = collision.object;
    eng::Object* ragdoll = part ? part->parent() : nullptr;
    // Only another fighter's ragdoll counts, not this fighter's own.
    if (!ragdoll || ragdoll->name() != "Ragdoll" || ragdoll == object().parent()) return;
    Redirector* other = RootRedirector(*part);
    if (!other || !other->hitController || !hitController) return;  // not a fighter, or one without hit logic
    HitController* target = other->hitController.get();
    if (!hitController->CanHitThisTarget(target)) return;
    // The player's fighter has no EnemyController: its team is 1.
    const int team = redirector && redirector->enemyController ? redirector->enemyController->TeamNum : 1;
    if (target->TakeHit(part, collision.contact().point, Velocity(), team, &object())) hitController->GiveHit(target);
}

void register_hand(eng::Registry& registry) { eng::reflect<Hand>(registry, "Hand"); }

}  // namespace rumble
