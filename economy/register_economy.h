#pragma once
namespace eng {
class Registry;
}

namespace rumble {
// The wallet and its display, with their content field names.
void register_economy_types(eng::Registry& registry);
}  // namespace rumble
