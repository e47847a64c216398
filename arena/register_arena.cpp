/*
 * Hands the registry to CheckTrigger's own registration, which reflects no fields.
 */
#include "arena/register_arena.h"

#include "arena/check_trigger.h"

namespace rumble {

void register_arena_types(eng::Registry& registry) { register_check_trigger(registry); }

}  // namespace rumble
