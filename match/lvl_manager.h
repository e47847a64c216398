#pragma once
// The level set-up. Every level of every map is an inactive object of the game
// scene. The match controller activates the chosen map; its Modes activates the
// chosen level; the level's LvlManager derives the teams from its mode and
// spawn points, shows its arena and sky and asks the match controller to spawn.
//
//   mode          team size   teams
//   _1v1          1           spawn points
//   _2v2          2           spawn points / 2
//   _4v4          4           spawn points / 4
//   _Touchdown    1           2 (further points hold neutral fighters)
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "combat/match_face.h"
#include "platform/content/decode.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "progression/player_type.h"

namespace eng {
class Object;
class Registry;
struct SkyMaterial;
}  // namespace eng

namespace rumble {

class ModeManager : public eng::Component {
public:
    // The fighters know the mode too (combat/match_face.h); content names it here.
    using _mode = MatchMode;

    struct _modeObjs {
        using IsRecord = std::true_type;
        _mode Mod = _mode::_1v1;
        eng::Ref<eng::Object> _modeObject;
        bool ActivateMode(_mode Mode);
    };

    // Team size and number of teams of a mode with that many spawn points.
    static int TeamSizeOf(_mode mode);
    static int TotalTeamsOf(_mode mode, int spawnPoints);

protected:
    void start() override;  // CheckAndActivateMode

private:
    friend void register_lvl_manager(eng::Registry& registry);
    void CheckAndActivateMode();
    _mode Mode = _mode::_1v1;
    std::vector<_modeObjs> ModeObjs;
};

class LvlManager : public eng::Component {
public:
    enum class Enviornment : std::int32_t {
        Enviornment1, Enviornment2, Enviornment3, Enviornment4, Enviornment5, Enviornment6, Enviornment7,
        Enviornment8, Enviornment9, Enviornment10, Enviornment11, Enviornment12, Enviornment13
    };
    enum class Skybox : std::int32_t { Skybox1, Skybox2, Skybox3, Skybox4 };

    static eng::Ref<LvlManager> Instance;

    ModeManager::_mode Mode = ModeManager::_mode::_1v1;
    Enviornment SelectEnviornment = Enviornment::Enviornment1;
    Skybox SelectSkybox = Skybox::Skybox1;
    std::int32_t LevelPrize = 0;

    PlayerType GetSpecificEnemy() const { return SpecificEnemy; }
    int GetTotalTeams() const { return TotalTeams; }
    int GetTeamSize() const { return TeamSize; }
    const std::vector<eng::Ref<eng::Object>>& GetSpawnPos() const { return SpawnPos; }

protected:
    void start() override;  // the set-up

private:
    friend void register_lvl_manager(eng::Registry& registry);
    std::vector<eng::Ref<eng::Object>> SpawnPos;
    PlayerType SpecificEnemy = PlayerType::None;
    std::vector<eng::Ref<eng::Object>> _enviornments;
    std::vector<std::shared_ptr<const eng::SkyMaterial>> _skyboxes;
    std::int32_t TotalTeams = 0;
    std::int32_t TeamSize = 0;
};

// On each map object: the map's levels by level number.
class Modes : public eng::Component {
public:
    std::vector<eng::Ref<eng::Object>> Levels;

protected:
    void start() override;
};

void register_lvl_manager(eng::Registry& registry);

}  // namespace rumble

namespace eng {
template <>
struct EnumNames<rumble::LvlManager::Enviornment> {
    static constexpr std::array names{"Enviornment1",  "Enviornment2",  "Enviornment3", "Enviornment4",
                                      "Enviornment5",  "Enviornment6",  "Enviornment7", "Enviornment8",
                                      "Enviornment9",  "Enviornment10", "Enviornment11", "Enviornment12",
                                      "Enviornment13"};
};
template <>
struct EnumNames<rumble::LvlManager::Skybox> {
    static constexpr std::array names{"Skybox1", "Skybox2", "Skybox3", "Skybox4"};
};
}  // namespace eng
