/*
 * Gathers the registration calls of the arena props into one, so a single call makes their types
 * known to the given registry.
 */
#include "arena/register_arena.h"

#include "arena/ball_pool.h"
#include "arena/ball_pooling.h"
#include "arena/blink.h"
#include "arena/check_trigger.h"
#include "arena/helicopter.h"
#include "arena/object_pooler.h"
#include "arena/particles_auto_destroy.h"
#include "arena/player_squid.h"
#include "arena/tile.h"
#include "arena/turning.h"

namespace rumble {

void register_arena_types(eng::Registry& registry) {
    register_check_trigger(registry);
    register_object_pooler(registry);
    register_ball_pooling(registry);
    register_ball_pool(registry);
    register_tile(registry);
    register_blink(registry);
    register_helicopter(registry);
    // Registers two types, Rotate and Spin; the turning props share one call.
    register_turning(registry);
    register_player_squid(registry);
    register_particles_auto_destroy(registry);
}

}  // namespace rumble
