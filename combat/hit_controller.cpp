#include "combat/hit_controller.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "combat/char_controller.h"
#include "combat/enemy_collective_controller.h"
#include "combat/enemy_controller.h"
#include "combat/fighter_layers.h"
#include "combat/lookatcamera.h"
#include "combat/match_face.h"
#include "combat/match_log.h"
#include "combat/match_stats.h"
#include "combat/redirector.h"
#include "frontend/audio_manager.h"
#include "platform/animation/animator.h"
#include "platform/content/reflect.h"
#include "platform/content/template.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/particles/particle_effect.h"
#include "platform/physics/rigidbody.h"
#include "platform/ragdoll/ragdoll_mixer.h"
#include "progression/app_controller.h"

namespace rumble {

bool HitController::hit = false;

namespace {

constexpr float kPlayerPartImpulse = 300;    // a punch on the player's fighter
constexpr float kComputerPartImpulse = 500;  // on a computer fighter: it flies further
constexpr float kBodyImpulse = 350;          // the whole fighter, sideways
constexpr float kRestSpeed = 0.4f;           // m/s of the root bone still counted as lying still
constexpr float kRestTurn = 2.0f;            // rad/s
constexpr float kFlatHeading = 0.1f;         // horizontal length below which the root bone points up or down
constexpr int kMarkerMap = 4;                // the map whose fighters wear their team's colour
constexpr float kEffectFallback = 2;         // seconds an effect without a ParticleEffect is kept
constexpr std::uint64_t kNotInAStep = ~std::uint64_t{0};  // a knock-out between steps
// How far under a lying pelvis's middle the main body may wait (metres): a
// lying pelvis is about its radius, 0.09, above the floor.
constexpr float kBodyBelowLyingPelvis = 0.3f;

// The match is decided: sounds stop, the fight goes on. A fighter handed no
// match (a fight outside the game scene) fights in one never decided.
bool match_decided(const eng::Ref<MatchFace>& match) {
    const MatchFace* m = match.get();
    return m && m->Decided();
}

// The identity number of a computer fighter (0 for the player's, who has no EnemyController).
int identity_number(const Redirector* fighter) {
    return fighter && fighter->enemyController ? fighter->enemyController->myData.MyId : 0;
}

void play(const char* sound) {
    if (AudioManager::instance) AudioManager::instance->PlaySound(sound);
}

bool moving(const eng::Rigidbody& root) {
    return eng::length(root.velocity()) > kRestSpeed || eng::length(root.angular_velocity()) > kRestTurn;
}

}  // namespace

void HitController::awake() {
    apply_fighter_collisions();
    if (AppController::SelectedEnvironment != kMarkerMap || !ColourCanvasTemplate) return;
    // The marker hangs under this object, so it finds this HitController (and
    // its head) among its parents; it goes with the fighter.
    eng::Object* marker = eng::instantiate(*ColourCanvasTemplate, &object());
    My_Canvas = marker->get_component_in_children<lookatcamera>(true);
}

void HitController::fetch() {
    if (!charController) charController = get_component<CharController>();
    if (!animator) animator = get_component<eng::Animator>();
    if (!rb) rb = get_component<eng::Rigidbody>();
    if (!ragdollMixer) ragdollMixer = get_component<eng::RagdollMixer>();
}

void HitController::start() {
    fetch();
    if (AppController::SelectedEnvironment == kMarkerMap && My_Canvas && charController)
        My_Canvas->UpdateTeamColour(charController->TeamNum);
}

void HitController::on_disable() {
    // A fighter that goes (a restart, a fall that takes it away) in the middle
    // of its slow motion must not leave the whole game slowed down.
    if (slowing_ > 0) {
        stop_all_sequences();
        slowing_ = 0;
        engine().set_time_scale(1);
    }
}

CharController* HitController::controller() const {
    if (charController) return charController.get();
    return get_component<CharController>();
}

eng::RagdollMixer* HitController::mixer() const {
    if (ragdollMixer) return ragdollMixer.get();
    return get_component<eng::RagdollMixer>();
}

bool HitController::TakeHit(eng::Object* go, eng::Vec3 point, eng::Vec3 impulse, int TeamNum1,
                            const eng::Object* striker) {
    if (dead) return false;
    hit = go && std::find(hitBodyParts.begin(), hitBodyParts.end(), eng::Ref<eng::Object>(go)) != hitBodyParts.end();
    if (!hit) return false;
    fetch();
    const float part_impulse = IsPlayer ? kPlayerPartImpulse : kComputerPartImpulse;
    {
        char speed[32];
        std::snprintf(speed, sizeof speed, "%.2f", static_cast<double>(eng::length(impulse)));
        match_log("hit: " + (striker ? fighter_name(*striker) : std::string("nobody")) + " strikes " +
                  fighter_name(object()) + " on " + go->name() + ", impulse " +
                  std::to_string(static_cast<int>(part_impulse)) + " (at " + speed + " m/s)");
    }
    if (canDie) Die();  // limp first: the part below takes its push as a free body
    if (isNeutral && TeamNum1 != -1) {
        const int id = identity_number(RootRedirector(object()));
        eng::log_warning("ssssssssssssssssssTeamNum " + std::to_string(TeamNum1) + " sss " + std::to_string(id));
        EnemyCollectiveController::OnTeamSwitch.raise(TeamNum1, id);
    }
    if (auto* part = go->get_component<eng::Rigidbody>())
        part->add_force_at_position(eng::normalized(impulse) * part_impulse,
                                    point, eng::ForceMode::Impulse);
    if (rb)
        rb->add_force(eng::normalized(eng::Vec3(impulse.x, 0, impulse.z)) * kBodyImpulse, eng::ForceMode::Impulse);
    if (hitParticle) {
        // The effect is on its own at the point of the hit; it goes once it has played.
        eng::Object* fx = eng::instantiate(*hitParticle, point, eng::identity_quat());
        const auto* p = fx->get_component<eng::ParticleEffect>();
        eng::destroy(fx, p && !p->looping ? p->duration + p->lifetime : kEffectFallback);
    }
    if (!match_decided(match)) play("Pits");
    if (!IsPlayer) start_sequence(TimeScaleCo());
    ++MatchStats::hits;
    return true;
}

bool HitController::CanHitThisTarget(const HitController* targetHitController) const {
    const CharController* own = controller();
    const CharController* other = targetHitController ? targetHitController->controller() : nullptr;
    if (!own || !other || !own->isAttacking || DownBeforeThisStep()) return false;
    if (own->TeamNum == other->TeamNum) return false;
    return std::none_of(hitTargets.begin(), hitTargets.end(),
                        [&](const eng::Ref<HitController>& t) { return t == targetHitController; });
}

void HitController::GiveHit(HitController* targetRedirector) {
    hitTargets.emplace_back(targetRedirector);
    if (!match_decided(match)) play("Hits");
}

void HitController::Attack() { hitTargets.clear(); }

bool HitController::DownBeforeThisStep() const {
    // The step's count goes up before its notices: a knock-out in this step's
    // notices carries the count they read. One outside a step's notices (a
    // knock-out by hand, between steps) is before any blow still to come.
    const eng::Time& t = engine().time();
    return dead && !(t.in_physics_step && downStep_ == t.physics_steps);
}

void HitController::Die() {
    fetch();
    dead = true;
    downStep_ = engine().time().in_physics_step ? engine().time().physics_steps : kNotInAStep;
    CanHitMe = false;
    deadTimer = deadTime;
    if (rb) downHeight_ = rb->position().y;
    if (ragdollMixer) ragdollMixer->begin_transition("dead");
    if (animator) animator->set_bool("dead", true);
    ++MatchStats::knockouts;
    if (charController && charController->TeamNum == 1) ++MatchStats::player_team_knockouts;
    match_log("knock-out: " + fighter_name(object()));
    if (charController) charController->Die();
}

void HitController::late_update() {
    if (!dead || !ragdollMixer) return;
    eng::Rigidbody* root = ragdollMixer->root_bone_rigidbody();
    if (!root) return;
    deadTimer -= engine().time().delta_time;
    if (moving(*root)) deadTimer = deadTime;  // still rolling: the count starts again
    // The main body waits under the ragdoll, so the fighter stands up where it
    // lies. It goes down only as far as the ragdoll does: a pelvis at a
    // floor's edge puts the body's middle past it, and a body left to drop
    // there would fall out of the arena alone and, at the stand-up, pull the
    // ragdoll after it far below the fall trigger, where no fall is ever
    // counted. A ragdoll that falls takes the body down with it; one thrown
    // up leaves it where it is.
    if (rb) {
        const eng::Vec3 at = root->position();
        const float lowest = std::min(downHeight_, at.y - kBodyBelowLyingPelvis);
        const bool held = rb->position().y < lowest;
        rb->set_position({at.x, held ? lowest : rb->position().y, at.z});
        const eng::Vec3 v = rb->velocity();
        if (held && v.y < 0) rb->set_velocity({v.x, 0, v.z});
    }
    if (deadTimer <= 0) Revive();
}

void HitController::Revive() {
    // Only a knocked-out fighter stands up: a stray "reviveUp" would otherwise
    // wait in the animator and cut the next knock-out short.
    if (!dead) return;
    fetch();
    eng::Rigidbody* root = ragdollMixer ? ragdollMixer->root_bone_rigidbody() : nullptr;
    if (!root || moving(*root)) return;
    // Stand up facing away from where the pelvis points, turned about the
    // vertical only. Lying on its back or front the pelvis points up or down
    // and gives no heading: then the fighter keeps the one it had.
    const eng::Vec3 forward = root->rotation() * eng::kForward;
    const eng::Vec3 flat(forward.x, 0, forward.z);
    if (rb && eng::length(flat) > kFlatHeading) rb->set_rotation(eng::look_rotation(-eng::normalized(flat), eng::kUp));
    if (animator) {
        animator->set_trigger("reviveUp");
        animator->set_bool("dead", false);
    }
    dead = false;
    match_log("stand-up: " + fighter_name(object()));
    if (ragdollMixer) ragdollMixer->begin_transition("default");
    // Not cancelled by a knock-out within the second, as the fighters expect.
    invoke("UpdateCanHit", 1);
}

void HitController::UpdateCanHit() { CanHitMe = true; }

void HitController::UpdateTeamColour(int x) {
    if (My_Canvas) My_Canvas->UpdateTeamColour(x);
}

eng::Sequence HitController::TimeScaleCo() {
    // One punch in three on a computer fighter plays in slow motion.
    const int a = eng::random().range(1, 4);
    const int b = eng::random().range(1, 4);
    if (a != b) co_return;
    eng::log_info("Slow");
    engine().set_time_scale(0.1f);
    ++slowing_;
    co_await eng::seconds(0.1f);
    --slowing_;
    eng::log_info("fast");
    engine().set_time_scale(1);
}

void register_hit_controller(eng::Registry& registry) {
    eng::reflect<HitController>(registry, "HitController")
        .field("IsPlayer", &HitController::IsPlayer)
        .field("hitBodyParts", &HitController::hitBodyParts)
        .field("head", &HitController::head)
        .field("hitParticle", &HitController::hitParticle)
        .field("ColourCanvasTemplate", &HitController::ColourCanvasTemplate)
        .field("canDie", &HitController::canDie)
        .field("isNeutral", &HitController::isNeutral)
        .field("deadTime", &HitController::deadTime)
        .method("UpdateCanHit", &HitController::UpdateCanHit)
        .method("UpdateTeamColour", &HitController::UpdateTeamColour)
        .method("Attack", &HitController::Attack)
        .method("Revive", &HitController::Revive);
}

}  // namespace rumble
