#pragma once
namespace eng {
class Registry;
}

namespace rumble {
// The audio manager and its sound records, with their content field names
// (the menu and settings screens join later).
void register_frontend_types(eng::Registry& registry);
}  // namespace rumble
