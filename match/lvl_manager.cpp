/*
 * Sets up the chosen level. Modes switches on one level object, whose LvlManager then works out
 * the teams, picks arena and sky, and asks GameManager to spawn the fighters.
 * GameManager::Instance must be set by then, or the level stops with its arena shown and nobody in
 * it. The team arithmetic is kept in static ModeManager functions, so it needs no ModeManager in
 * the scene.
 */
#include "match/lvl_manager.h"

#include <string>

#include "match/game_manager.h"
#include "platform/camera/sky.h"
#include "platform/content/reflect.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/statics.h"
#include "progression/app_controller.h"

using namespace eng;

namespace rumble {

Ref<LvlManager> LvlManager::Instance;

// ---- ModeManager --------------------------------------------------------------

bool ModeManager::_modeObjs::ActivateMode(_mode Mode) {
    if (Mod != Mode) return false;
    if (_modeObject) _modeObject->set_active(false);
    return true;
}

int ModeManager::TeamSizeOf(_mode mode) {
    switch (mode) {
        case _mode::_2v2: return 2;
        case _mode::_4v4: return 4;
        case _mode::_1v1:
        case _mode::_Touchdown: break;
    }
    // Reached by the modes with one fighter a team, and by a value outside the enum.
    return 1;
}

int ModeManager::TotalTeamsOf(_mode mode, int spawnPoints) {
    // Spare points beyond whole teams stay empty (seven in _2v2: three teams).
    switch (mode) {
        case _mode::_1v1: return spawnPoints;
        // Whole-number division drops the remainder: 7 points make 3 teams here, and in _4v4 only
        // 1.
        case _mode::_2v2: return spawnPoints / 2;
        case _mode::_4v4: return spawnPoints / 4;
        case _mode::_Touchdown: break;  // points past the first two hold neutral fighters
    }
    return 2;
}

void ModeManager::start() { CheckAndActivateMode(); }

void ModeManager::CheckAndActivateMode() {
    Mode = _mode::_1v1;
    for (auto& entry : ModeObjs)
        if (entry.ActivateMode(Mode)) break;
}

// ---- LvlManager ---------------------------------------------------------------

void LvlManager::start() {
    // Set before the spawn, because GameManager reads the match mode and later the prize through
    // it; without it the mode reads as _1v1.
    Instance = this;
    int points = static_cast<int>(SpawnPos.size());
    // Both team numbers are derived anew, so values given in content are overwritten. _2v2 with 4
    // points gives size 2 and 2 teams.
    TeamSize = ModeManager::TeamSizeOf(Mode);
    TotalTeams = ModeManager::TotalTeamsOf(Mode, points);

    // Switching everything off first leaves at most one arena on, whatever the scene had active.
    // An index out of range or an empty slot leaves none.
    for (auto& arena : _enviornments)
        if (arena) arena->set_active(false);
    auto arena = static_cast<std::size_t>(SelectEnviornment);
    if (arena < _enviornments.size() && _enviornments[arena]) _enviornments[arena]->set_active(true);

    auto sky = static_cast<std::size_t>(SelectSkybox);
    // A bad index or an empty slot keeps the sky that is already set.
    if (sky < _skyboxes.size() && _skyboxes[sky]) RenderSettings::skybox = _skyboxes[sky];

    if (!GameManager::Instance) {
        log_error("level \"" + object().path() + "\" has no match controller (GameManager) to spawn its fighters");
        return;
    }
    // Comes last, so the arena is already active when the fighters are placed.
    GameManager::Instance->SpawnPlayers(SpawnPos, TotalTeams, TeamSize, SpecificEnemy);
}

// ---- Modes --------------------------------------------------------------------

void Modes::start() {
    // The match controller has already kept the selection on this map.
    auto level = static_cast<std::size_t>(AppController::SelectedLevelId);
    // Other levels are not switched off here, so the scene has to keep its level objects inactive
    // for just one to play.
    if (level < Levels.size() && Levels[level]) Levels[level]->set_active(true);
}

void register_lvl_manager(Registry& registry) {
    on_reset_statics("rumble::LvlManager", [] { LvlManager::Instance = {}; });
    reflect_record<ModeManager::_modeObjs>(registry, "ModeManager._modeObjs")
        .field("Mod", &ModeManager::_modeObjs::Mod)
        .field("_modeObject", &ModeManager::_modeObjs::_modeObject);
    reflect<ModeManager>(registry, "ModeManager")
        .field("Mode", &ModeManager::Mode)
        .field("ModeObjs", &ModeManager::ModeObjs);
    reflect<LvlManager>(registry, "LvlManager")
        .field("SpawnPos", &LvlManager::SpawnPos)
        .field("Mode", &LvlManager::Mode)
        .field("SpecificEnemy", &LvlManager::SpecificEnemy)
        .field("_enviornments", &LvlManager::_enviornments)
        .field("_skyboxes", &LvlManager::_skyboxes)
        .field("SelectEnviornment", &LvlManager::SelectEnviornment)
        .field("SelectSkybox", &LvlManager::SelectSkybox)
        .field("TotalTeams", &LvlManager::TotalTeams)
        .field("TeamSize", &LvlManager::TeamSize)
        .field("LevelPrize", &LvlManager::LevelPrize);
    reflect<Modes>(registry, "Modes").field("Levels", &Modes::Levels);
}

}  // namespace rumble
