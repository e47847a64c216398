#pragma once
namespace eng {
class Registry;
}

namespace rumble {
// The ad service and its identifier record, with their content names and the
// methods buttons and delayed calls reach by name.
void register_ads_types(eng::Registry& registry);
}  // namespace rumble
