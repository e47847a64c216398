/*
 * Leads from an object anywhere in a fighter's hierarchy to the link component on its root, and
 * registers that component's fields for content.
 */
#include "combat/redirector.h"

#include "combat/enemy_controller.h"
#include "combat/fighter_controller.h"
#include "combat/hit_controller.h"
#include "platform/content/reflect.h"
#include "platform/core/object.h"
#include "platform/ragdoll/ragdoll_mixer.h"

namespace rumble {

Redirector* RootRedirector(const eng::Object& object) {
    // An object without a parent counts as its own root. A Redirector lower in the hierarchy is
    // passed over, since only the topmost object is asked.
    const eng::Object* o = &object;
    while (o->parent()) o = o->parent();
    return o->get_component<Redirector>();
}

void register_redirector(eng::Registry& registry) {
    eng::reflect<Redirector>(registry, "Redirector")
        .field("fighterController", &Redirector::fighterController)
        .field("enemyController", &Redirector::enemyController)
        .field("hitController", &Redirector::hitController)
        .field("ragdollMixer", &Redirector::ragdollMixer)
        .field("Body", &Redirector::Body)
        .field("Head", &Redirector::Head);
}

}  // namespace rumble
