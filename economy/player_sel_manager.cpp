#include "economy/player_sel_manager.h"

#include <algorithm>

#include "platform/content/reflect.h"
#include "platform/content/template.h"
#include "platform/core/object.h"
#include "platform/core/statics.h"
#include "progression/saved_keys.h"

using namespace eng;

namespace rumble {

Ref<PlayerSelManager> PlayerSelManager::Instance;
std::int32_t PlayerSelManager::selectedPlayer = 0;
std::int32_t PlayerSelManager::SelectedPlayerNum = 0;
std::int32_t PlayerSelManager::AdsToWatchNum = 0;

void PlayerSelManager::awake() {
    Instance = this;
    AdsToWatchNum = 0;
    selectedPlayer = saved::SelectedPlayer().get();
    if (saved::FirstTime().get() == 0) {
        saved::FirstTime().set(1);
        if (SelectedPlayerNum == 0) saved::Cars(0).set(1);
    }
}

void PlayerSelManager::TurnOnSelectedPlyer() {
    if (_playersData.empty()) return;
    SelectedPlayerNum = std::clamp(SelectedPlayerNum, 0, static_cast<std::int32_t>(_playersData.size()) - 1);
    if (CurrentPlayer) destroy(CurrentPlayer.get());
    CurrentPlayer = {};
    const auto& model = _playersData[static_cast<std::size_t>(SelectedPlayerNum)]._Player;
    if (model && SpawnPoint) CurrentPlayer = instantiate(*model, SpawnPoint.get());
}

void PlayerSelManager::CheckPlayerStatus() { SelectedPlayerNum = selectedPlayer; }

// Each engine is a fresh program start: character 0 chosen and on the stand
// until the character screen reads the save.
void register_player_sel_manager(Registry& registry) {
    reflect_record<PlayerSelManager::Character>(registry, "PlayerSelManager.Character")
        .field("_Player", &PlayerSelManager::Character::_Player)
        .field("name", &PlayerSelManager::Character::name)
        .field("Health", &PlayerSelManager::Character::Health)
        .field("speed", &PlayerSelManager::Character::speed)
        .field("Attack", &PlayerSelManager::Character::Attack)
        .field("cost", &PlayerSelManager::Character::cost);
    reflect<PlayerSelManager>(registry, "PlayerSelManager")
        .field("SpawnPoint", &PlayerSelManager::SpawnPoint)
        .field("_playersData", &PlayerSelManager::_playersData)
        .field("CurrentPlayer", &PlayerSelManager::CurrentPlayer)
        .method("TurnOnSelectedPlyer", &PlayerSelManager::TurnOnSelectedPlyer)
        .method("CheckPlayerStatus", &PlayerSelManager::CheckPlayerStatus);
    on_reset_statics("rumble::PlayerSelManager", [] {
        PlayerSelManager::Instance = {};
        PlayerSelManager::selectedPlayer = 0;
        PlayerSelManager::SelectedPlayerNum = 0;
        PlayerSelManager::AdsToWatchNum = 0;
    });
}

}  // namespace rumble
