#pragma once
namespace eng {
class Registry;
}

namespace rumble {
// The fighting behaviours content names: "AnimationSetBool" so far.
void register_combat_types(eng::Registry& registry);
}  // namespace rumble
