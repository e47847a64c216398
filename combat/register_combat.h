#pragma once
namespace eng {
class Registry;
}

namespace rumble {
// The fighting components and behaviours content names, and the fighters' physics layers.
void register_combat_types(eng::Registry& registry);
}  // namespace rumble
