#pragma once
// PlayerSelManager: the character screen. Until that screen is built, only its
// shared static fields exist: the chosen character, loaded from
// "SelectedPlayer", read by the match controller.
#include <cstdint>

namespace rumble {

class PlayerSelManager {
public:
    static std::int32_t selectedPlayer;     // the chosen character number
    static std::int32_t SelectedPlayerNum;  // the character on the stand
    static std::int32_t AdsToWatchNum;
};

void register_player_sel_manager_statics();

}  // namespace rumble
