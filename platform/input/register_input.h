#pragma once
namespace eng {
class Registry;
// The input room's components content names: "TouchControlView", "TouchControlsCover".
void register_input_types(Registry& registry);
}  // namespace eng
