#include "combat/register_combat.h"

#include "combat/animation_set_bool.h"
#include "platform/content/reflect.h"

void register_animation_set_bool(eng::Registry& r) {
    eng::reflect_state_behaviour<AnimationSetBool>(r, "AnimationSetBool").field("m_boolName", &AnimationSetBool::m_boolName);
}

namespace rumble {

void register_combat_types(eng::Registry& registry) { register_animation_set_bool(registry); }

}  // namespace rumble
