#pragma once
// EnemyCollectiveController: the team coordinator of one match. It spawns the
// computer fighters team by team from the level's spawn points (one every
// 0.5 s), gives every fighter its identity record and team, registers who may
// attack whom, hands each computer fighter its nearest hittable target (one
// fighter per frame), moves struck neutral fighters into the striker's team,
// removes fighters that fell out of the arena and declares victory.
//
// Teams: 0 neutral, 1 the player's team, 2.. opponents. Identity numbers are
// spawn-point indices; the player is 0.
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/core/sequence.h"
#include "combat/my_data.h"
#include "progression/player_type.h"

namespace eng {
class Object;
class Registry;
class Template;
}  // namespace eng

namespace rumble {

class EnemyCardList;
class EnemyController;
class HitController;
class MatchFace;
class Redirector;

class EnemyCollectiveController : public eng::Component {
public:
    // A fighter as others see it (combat/my_data.h).
    using MyData = rumble::MyData;

    class Enemy {
    public:
        using IsRecord = std::true_type;
        eng::Ref<eng::Object> gameObj;
        std::int32_t TeamNum = 1;
        bool CanHit = true;  // not read
        MyData myData;
        MyData CurrentTarget;
        eng::Ref<Redirector> ReD;
        eng::Ref<EnemyController> EC;
        eng::Ref<eng::Object> tr;  // not read

        void SetTargets(eng::Object* fighter, int teamNum, int playerID, EnemyCollectiveController* thisOne,
                        bool isNeutral);
        void SwitchTeam(int teamNum);
    };

    // (NewTeamNum, Id): a neutral fighter was struck and joins NewTeamNum.
    using traitor = eng::Event<int, int>;
    static traitor OnTeamSwitch;
    static eng::Ref<EnemyCollectiveController> Instance;

    std::vector<Enemy> Enemies;  // live computer fighters, spawn order
    Enemy Player;
    std::shared_ptr<const EnemyCardList> TemplateList;
    Enemy TempEnemy;
    std::int32_t MyTeamMateCount = 0;
    bool isGameEnded = false;
    MyData NearestTarget;
    bool hasTarget = false;
    float Dist = 0;

    // The match hands itself over here; every fighter's hit logic gets it too.
    // Without one (a test of the roster alone) the match is never decided and
    // plays no neutral fighters.
    void SpawnEnemies(MatchFace* match, const std::vector<eng::Ref<eng::Object>>& SpawnPos,
                      Redirector* PlayerRedirector, int TotalTeams, int TeamSize, int SkinIndex, PlayerType PT);
    MyData GetMyData(int Id) const;
    void CheckCondition();
    void UpdateRegistrations(int NewTeamNum, int Id);
    void NewTargets(eng::Object* Head);

    // The character draw: a row of 0..Max-1 not in UsedIndexes; when every row
    // is used, any row but UsedIndexes[0] (the player's own).
    static int GetRandomIndex(const std::vector<int>& UsedIndexes, int Max);

    // Whether every fighter of the level has been created (victory waits for it).
    bool AllSpawned() const { return allSpawned_; }

protected:
    void awake() override;
    void on_enable() override;
    void on_disable() override;

private:
    friend void register_enemy_collective_controller(eng::Registry& registry);
    void RemoveEnemy(EnemyController* EC);
    void GameEnded();
    // No fighter outside the player's team is left: victory.
    void VictoryTest();
    // LvlComplete and gameEnd, once per match, and only after the last spawn.
    void DeclareVictory();
    // Fighter `id` of the skin on spawn point `id`; false (said on the error
    // channel) when either is missing or the template is no computer fighter.
    bool Spawn(const eng::Template* skin, const std::vector<eng::Ref<eng::Object>>& points, int id, int teamNum,
               bool neutral);
    const Enemy* FindEntry(int Id) const;
    // The targeting pass's visit of one entry: its nearest hittable target.
    void AimNearest(Enemy& E);
    eng::Sequence SpawnENemiesCo(std::vector<eng::Ref<eng::Object>> SpawnPos, int TotalTeams, int TeamSize,
                                 int SkinIndex, PlayerType PT);
    eng::Sequence SetEnemyTargets();
    // A fighter out of the match falls on below the arena for ever; once it is
    // out of sight it is switched off, so its body stops costing a step.
    eng::Sequence PutAwayCo(eng::Ref<eng::Object> fighter);

    eng::Ref<MatchFace> match_;  // the match fought in, handed over at the spawn
    bool _allEnemiesDead = false;
    bool allSpawned_ = false;
    bool victoryHeld_ = false;  // a victory came up while fighters were still to spawn
};

void register_enemy_collective_controller(eng::Registry& registry);

}  // namespace rumble
