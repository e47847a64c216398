#include "economy/player_sel_manager.h"

#include "platform/core/statics.h"

namespace rumble {

std::int32_t PlayerSelManager::selectedPlayer = 0;
std::int32_t PlayerSelManager::SelectedPlayerNum = 0;
std::int32_t PlayerSelManager::AdsToWatchNum = 0;

// Each engine is a fresh program start: character 0 chosen and on the stand
// until the character screen reads the save.
void register_player_sel_manager_statics() {
    eng::on_reset_statics("rumble::PlayerSelManager", [] {
        PlayerSelManager::selectedPlayer = 0;
        PlayerSelManager::SelectedPlayerNum = 0;
        PlayerSelManager::AdsToWatchNum = 0;
    });
}

}  // namespace rumble
