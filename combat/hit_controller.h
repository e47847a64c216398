#pragma once
// HitController: a fighter's hits and knock-outs. It sits beside the fighter's
// controller, animator, main rigid body and ragdoll mixer.
//
//   TakeHit     a fist or the blades touched one of this fighter's body parts:
//               knock-out (canDie), team switch of a neutral fighter, pushes on
//               the part (300 player / 500 computer) and the body (350,
//               horizontal), the hit effect, "Pits", maybe slow motion
//   Die         limp ("dead" on the mixer), the animator's "dead", the
//               controller's reaction
//   Revive      stands up once the root bone is at rest; hittable again 1 s later
//
// Blows of one physics step are judged on the state at the step's start: a
// fighter knocked out in a step still lands the punch its fist made in that
// same step, so when two fists land together both fighters go down, whichever
// of the two the physics world happens to report first (its order is the
// colliders' age, which would otherwise always favour the fighter made last).
// A fighter struck twice in one step is knocked out by the first blow only.
//
// While knocked out, each frame after animation counts the rest time down
// (it starts again while the root bone moves faster than 0.4 m/s or turns
// faster than 2 rad/s) and keeps the main body under the ragdoll.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/sequence.h"
#include "platform/math/math.h"

namespace eng {
class Animator;
class Object;
class RagdollMixer;
class Registry;
class Rigidbody;
class Template;
}  // namespace eng

namespace rumble {

class CharController;
class MatchFace;
class lookatcamera;

class HitController : public eng::Component {
public:
    std::vector<eng::Ref<eng::Object>> hitBodyParts;  // the parts on which a punch counts
    eng::Ref<eng::Object> head;
    std::shared_ptr<const eng::Template> hitParticle;   // effect made at every landed hit
    bool canDie = true;
    bool isNeutral = false;  // spawned neutral (set by the team coordinator); never cleared
    // The match fought in, handed over by the team coordinator at the spawn;
    // without one the match is never decided. Not offered to content.
    eng::Ref<MatchFace> match;

    static bool hit;  // whether the last TakeHit's object was one of hitBodyParts

    bool IsDead() const { return dead; }
    // Knocked out before the physics step under way (or the last one, between steps).
    bool DownBeforeThisStep() const;
    bool CanGetHit() const { return CanHitMe; }

    // `striker`: any object of the fighter (or the blades) that struck, for the match log.
    bool TakeHit(eng::Object* go, eng::Vec3 point, eng::Vec3 impulse, int TeamNum1,
                 const eng::Object* striker = nullptr);
    bool CanHitThisTarget(const HitController* targetHitController) const;
    void GiveHit(HitController* targetRedirector);
    void Attack();
    void Die();
    void Revive();
    void UpdateTeamColour(int x);

    // The fighter's controller, found on its first frame (null before it).
    CharController* controller() const;
    eng::RagdollMixer* mixer() const;

protected:
    void awake() override;  // the team-colour marker on map 4
    void start() override;
    void on_disable() override;
    void late_update() override;

private:
    friend void register_hit_controller(eng::Registry& registry);
    void UpdateCanHit();
    eng::Sequence TimeScaleCo();
    void fetch();  // the parts beside it, if not yet known (a hit before its first frame)

    bool IsPlayer = false;
    std::shared_ptr<const eng::Template> ColourCanvasTemplate;
    eng::Ref<lookatcamera> My_Canvas;
    eng::Ref<CharController> charController;
    eng::Ref<eng::Animator> animator;
    eng::Ref<eng::Rigidbody> rb;
    eng::Ref<eng::RagdollMixer> ragdollMixer;
    std::vector<eng::Ref<HitController>> hitTargets;
    bool dead = false;
    bool CanHitMe = true;
    std::uint64_t downStep_ = 0;  // the physics step count at the knock-out
    float downHeight_ = 0;        // the main body's height at the knock-out (see late_update)
    float deadTimer = 0;
    float deadTime = 1;
    int slowing_ = 0;  // this fighter's slow motions under way
};

void register_hit_controller(eng::Registry& registry);

}  // namespace rumble
