#pragma once
namespace eng {
class Registry;
}

namespace rumble {
// The scene loader and the splash, with their content names (the match
// controller, level set-up and match screens join later).
void register_match_types(eng::Registry& registry);
}  // namespace rumble
