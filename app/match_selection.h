#pragma once
// Whether the game scene, as it loaded, holds the map and level a command
// asked for: the match controller's map objects and that map's levels. Both
// `rumble match` and `rumble play --map` refuse (exit 2) what it does not have,
// rather than play something else.
#include <string>

namespace eng {
class Engine;
}

namespace rumble {

// Empty when the game scene holds them; else why not, naming what there is.
std::string check_selection(eng::Engine& engine, int map, int level);

}  // namespace rumble
