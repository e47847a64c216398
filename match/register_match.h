#pragma once
namespace eng {
class Registry;
}

namespace rumble {
// The scene loader and the splash, the match controller, the level set-up and
// the match screens, with their content names.
void register_match_types(eng::Registry& registry);
}  // namespace rumble
