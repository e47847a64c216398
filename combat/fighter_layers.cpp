#include "combat/fighter_layers.h"

#include "platform/core/registry.h"
#include "platform/physics/physics_world.h"

namespace rumble {

void register_fighter_layers(eng::Registry& registry) {
    registry.set_layer_name(kFighterLayer, "Fighter");
    registry.set_layer_name(kBodyPartLayer, "BodyPart");
}

void apply_fighter_collisions() {
    eng::PhysicsWorld* world = eng::PhysicsWorld::current();
    // Every fighter asks as it wakes; only the first change refilters the world.
    if (world && world->layers_collide(kFighterLayer, kBodyPartLayer))
        world->set_layer_collision(kFighterLayer, kBodyPartLayer, false);
}

}  // namespace rumble
