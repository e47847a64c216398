/*
 * Looks up the map and then the level in the loaded game scene, and words the first thing missing
 * as a sentence for the user.
 */
#include "app/match_selection.h"

#include "match/game_manager.h"
#include "match/lvl_manager.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace rumble {

std::string check_selection(eng::Engine& engine, int map, int level) {
    auto* gm = engine.find_object_of_type<GameManager>();
    if (!gm) return "the game scene has no GameManager to play a match";
    const auto& maps = gm->GameModes();
    // The caller must pass a map of 0 or more, since just the upper bound is tested here. With 3
    // maps, map 3 is refused as outside 0..2.
    if (map >= static_cast<int>(maps.size()))
        return "there is no map " + std::to_string(map) + ": the game has maps 0.." + std::to_string(int(maps.size()) - 1);
    eng::Object* map_object = maps[static_cast<std::size_t>(map)].get();
    auto* modes = map_object ? map_object->get_component<Modes>() : nullptr;
    if (!modes) return "map " + std::to_string(map) + " has no Modes with its levels";
    int levels = static_cast<int>(modes->Levels.size());
    if (level >= levels)
        return "map " + std::to_string(map) + " has no level " + std::to_string(level) + ": its levels are 0.." +
               std::to_string(levels - 1);
    return {};
}

}  // namespace rumble
