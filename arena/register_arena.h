#pragma once
namespace eng {
class Registry;
}

namespace rumble {
// The arena props content names: "CheckTrigger" so far.
void register_arena_types(eng::Registry& registry);
}  // namespace rumble
