/*
 * Copies the on/off state of the leader's children onto this object's children, matched by index.
 */
#include "frontend/wear_pair.h"

#include <algorithm>

#include "platform/content/reflect.h"
#include "platform/core/object.h"

namespace rumble {

void WearPair::follow() {
    eng::Object* lead = leader.get();
    if (!lead) return;
    eng::Object& own = object();
    // The shorter list sets the limit: with 3 and 5 children, the first 3 are matched and the rest
    // stay as they are.
    const std::size_t n = std::min(own.children().size(), lead->children().size());
    for (std::size_t i = 0; i < n; ++i) {
        const bool on = lead->child(i)->active_self();
        if (own.child(i)->active_self() != on) own.child(i)->set_active(on);
    }
}

void register_wear_pair(eng::Registry& registry) {
    eng::reflect<WearPair>(registry, "WearPair").field("leader", &WearPair::leader);
}

}  // namespace rumble
