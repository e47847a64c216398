#pragma once
namespace eng {
class Registry;
}

namespace rumble {
// Registers every component, record and asset type of the engine rooms and the
// game folders with the registry. Safe to call more than once.
void register_all_types(eng::Registry& registry);
}  // namespace rumble
