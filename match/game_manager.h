#pragma once
// GameManager: the match controller of the game scene. On its first frame it
// closes the banner, swaps the music and activates the chosen map, whose level
// calls SpawnPlayers back. It places the player's fighter, points the fight
// camera at it, starts the team coordinator and the start banner, and runs the
// victory (LvlComplete) and defeat (LvlFailed) sequences: progress, the win
// shot, the prize into the wallet, the interstitial and the end panels.
//
// It is the match the fighters see (MatchFace): whether it is decided, the
// victory the team coordinator declares, the level's mode and the pause. It
// hands itself to the coordinator and the fight camera at the spawn. The two
// match events the fighters hear (OnDie, gameEnd) are declared there and read
// as GameManager::OnDie and GameManager::gameEnd; the match raises gameEnd
// with its victory, the fall trigger (arena/) raises both.
//
// The game scene always starts at time scale 1 (awake), whatever the scene
// before left. A selection the scene does not hold is said on the error
// channel and mended at creation, so the whole match plays what it says: a map
// number without a map object plays map 0, a level number past the map's last
// level plays that last level.
#include <cstdint>
#include <memory>
#include <vector>

#include "combat/match_face.h"
#include "platform/core/handle.h"
#include "platform/core/sequence.h"
#include "progression/player_type.h"

namespace eng {
class Camera;
class Object;
class Registry;
class VirtualCamera;
}  // namespace eng

namespace rumble {

class EnemyCollectiveController;
class Modes;
struct PlayerCardList;

class GameManager : public MatchFace {
public:
    static eng::Ref<GameManager> Instance;

    eng::Ref<EnemyCollectiveController> My_EnemyCollectiveController;
    eng::Ref<eng::Object> ActivePlayer;
    eng::Ref<eng::Object> GrafttiParticle;
    eng::Ref<eng::Object> Joystick;
    eng::Ref<eng::Object> hitBtn;
    bool _isGamecEnded = false;

    void SpawnPlayers(const std::vector<eng::Ref<eng::Object>>& SpawnPos, int TotalTeams, int TeamSize,
                      PlayerType PT);
    void LvlComplete();
    void LvlFailed();
    eng::Sequence Starting();

    // What the fighters see of the match.
    bool Decided() const override { return _isGamecEnded; }
    void DeclareVictory() override;  // LvlComplete and gameEnd, once
    MatchMode Mode() const override;  // the active level's, _1v1 before one is set up
    bool Paused() const override;     // the interface's pause flag

    // The coins the victory paid (0 before one).
    std::int64_t PaidCoins() const { return TotalCoins; }
    // The Modes of the map being played (its levels), or null without one.
    Modes* SelectedMap() const;
    // The map objects by map number (a headless match checks its map exists).
    const std::vector<eng::Ref<eng::Object>>& GameModes() const { return _gameModes; }

protected:
    void awake() override;
    void start() override;

private:
    friend void register_game_manager(eng::Registry& registry);
    eng::Object* MapObject() const;  // the selected map's object, or null
    void KeepSelectionOnTheMaps();  // a map or level the scene lacks: said, and the nearest played
    void _checkLevelCompletePref();
    void PayPrize();  // the victory's coins into the wallet, in the commit of the progress
    eng::Sequence _levelCompleteCo();
    eng::Sequence _levelFailed();

    eng::Ref<eng::Camera> MainCam;
    std::shared_ptr<const PlayerCardList> My_PlayerCardList;
    eng::Ref<eng::Object> ActivePlayerBody;
    std::vector<eng::Ref<eng::Object>> _gameModes;
    std::int64_t TotalCoins = 0;
    eng::Ref<eng::VirtualCamera> vcamera1;
    eng::Ref<eng::Object> Wincam;
};

void register_game_manager(eng::Registry& registry);

}  // namespace rumble
