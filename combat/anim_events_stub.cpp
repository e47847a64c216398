/*
 * Publishes the stub's empty handlers to the registry under string names.
 */
#include "combat/anim_events_stub.h"

#include "platform/content/reflect.h"

namespace rumble {

void register_anim_events_stub(eng::Registry& registry) {
    // The method strings must match the event names in the clips.
    eng::reflect<AnimEventsStub>(registry, "AnimEventsStub")
        .method("FootL", &AnimEventsStub::FootL)
        .method("FootR", &AnimEventsStub::FootR)
        .method("Hit", &AnimEventsStub::Hit);
}

}  // namespace rumble
