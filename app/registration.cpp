#include "app/registration.h"

#include "app/launch_probe.h"
#include "platform/core/registry.h"

namespace rumble {

void register_all_types(eng::Registry& registry) {
    register_launch_probe(registry);
}

}  // namespace rumble
