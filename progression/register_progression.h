#pragma once
namespace eng {
class Registry;
}

namespace rumble {
// The catalogues (characters to templates, level pictures and objectives) and
// the play selection's component, with their content names.
void register_progression_types(eng::Registry& registry);
}  // namespace rumble
