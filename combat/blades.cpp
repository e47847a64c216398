#include "combat/blades.h"

#include "combat/hit_controller.h"
#include "combat/redirector.h"
#include "platform/content/reflect.h"
#include "platform/core/object.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"

namespace rumble {

namespace {
const eng::Vec3 kWorldLeft{-1, 0, 0};
constexpr float kBladesPush = 200;
constexpr int kNoTeam = -1;  // wins no neutral fighter over
}  // namespace

void Blades::on_collision_enter(const eng::Collision& collision) {
    eng::Object* part = collision.object;
    eng::Object* ragdoll = part ? part->parent() : nullptr;
    if (!ragdoll || ragdoll->name() != "Ragdoll" || ragdoll == object().parent()) return;
    Redirector* fighter = RootRedirector(*part);
    if (!fighter || !fighter->hitController) return;
    // No attack and no list of the struck: every new contact strikes again.
    fighter->hitController->TakeHit(part, collision.contact().point, kWorldLeft * kBladesPush, kNoTeam, &object());
}

void register_blades(eng::Registry& registry) { eng::reflect<Blades>(registry, "Blades").field("rb", &Blades::rb); }

}  // namespace rumble
