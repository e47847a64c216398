#pragma once
// Redirector: the link on a fighter's root object. Everything that finds a
// fighter by one of its colliders (a fist, the blades, the fall trigger) walks
// up to the root and reads the fighter's parts here. Every field is set in the
// fighter template; exactly one of fighterController / enemyController is set.
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace eng {
class Object;
class RagdollMixer;
class Registry;
}  // namespace eng

namespace rumble {

class FighterController;
class EnemyController;
class HitController;

class Redirector : public eng::Component {
public:
    eng::Ref<FighterController> fighterController;  // the player's fighter only
    eng::Ref<EnemyController> enemyController;      // computer fighters only
    eng::Ref<HitController> hitController;
    eng::Ref<eng::RagdollMixer> ragdollMixer;       // not read by the game
    eng::Ref<eng::Object> Body;                     // distances and the camera use its position
    eng::Ref<eng::Object> Head;                     // the same object as HitController::head
};

// The Redirector on the root of the object's hierarchy, or null.
Redirector* RootRedirector(const eng::Object& object);

void register_redirector(eng::Registry& registry);

}  // namespace rumble
