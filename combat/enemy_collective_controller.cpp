#include "combat/enemy_collective_controller.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <string>

#include "combat/enemy_controller.h"
#include "combat/fighter_controller.h"
#include "combat/hit_controller.h"
#include "combat/match_face.h"
#include "combat/match_log.h"
#include "combat/match_stats.h"
#include "combat/nearest_target.h"
#include "combat/redirector.h"
#include "platform/content/reflect.h"
#include "platform/content/template.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "progression/app_controller.h"
#include "progression/catalogues.h"

using namespace eng;

namespace rumble {

namespace {
// The map whose levels are won once only fighters that started neutral are left.
constexpr int kNeutralRuleMap = 4;
}  // namespace

// ---- roster entries -------------------------------------------------------

void EnemyCollectiveController::Enemy::SetTargets(Object* fighter, int teamNum, int playerID,
                                                  EnemyCollectiveController* thisOne, bool isNeutral) {
    myData.MyId = playerID;
    gameObj = fighter;
    TeamNum = teamNum;

    // The template puts the Redirector on the fighter's root; everything else
    // is reached through it, before the fighter's first frame.
    Redirector* red = fighter->get_component<Redirector>();
    ReD = red;
    myData.Body = red->Body;
    myData.Head = red->Head;
    myData.HitController = red->hitController;
    EC = red->enemyController;

    EnemyController* ec = EC.get();
    ec->myData = myData;
    ec->TeamNum = teamNum;
    ec->SetEnemyCollectiveController(thisOne);
    tr = &ec->object();

    red->hitController->isNeutral = isNeutral;
    red->hitController->match = thisOne->match_;
}

void EnemyCollectiveController::Enemy::SwitchTeam(int teamNum) {
    TeamNum = teamNum;
    if (HitController* hc = myData.HitController.get()) hc->UpdateTeamColour(teamNum);
}

// ---- lifetime -------------------------------------------------------------

void EnemyCollectiveController::awake() {
    Instance = this;
}

void EnemyCollectiveController::on_enable() {
    MyTeamMateCount = 0;
    MatchFace::OnDie.add(this, &EnemyCollectiveController::RemoveEnemy);
    MatchFace::gameEnd.add(this, &EnemyCollectiveController::GameEnded);
    OnTeamSwitch.add(this, &EnemyCollectiveController::UpdateRegistrations);
}

void EnemyCollectiveController::on_disable() {
    MatchFace::OnDie.remove(this, &EnemyCollectiveController::RemoveEnemy);
    MatchFace::gameEnd.remove(this, &EnemyCollectiveController::GameEnded);
    OnTeamSwitch.remove(this, &EnemyCollectiveController::UpdateRegistrations);
}

// ---- spawning -------------------------------------------------------------

void EnemyCollectiveController::SpawnEnemies(MatchFace* match, const std::vector<Ref<Object>>& SpawnPos,
                                             Redirector* PlayerRedirector, int TotalTeams, int TeamSize,
                                             int SkinIndex, PlayerType PT) {
    match_ = match;
    if (HitController* hc = PlayerRedirector->hitController.get()) hc->match = match_;
    // The player's entry keeps the identity number it was loaded with (0).
    TempEnemy.myData.Body = PlayerRedirector->Body;
    TempEnemy.myData.Head = PlayerRedirector->Head;
    TempEnemy.myData.HitController = PlayerRedirector->hitController;
    TempEnemy.gameObj = &PlayerRedirector->object();
    TempEnemy.TeamNum = 1;
    if (FighterController* fc = PlayerRedirector->fighterController.get()) fc->TeamNum = 1;
    Player = TempEnemy;
    start_sequence(SpawnENemiesCo(SpawnPos, TotalTeams, TeamSize, SkinIndex, PT));
}

int EnemyCollectiveController::GetRandomIndex(const std::vector<int>& UsedIndexes, int Max) {
    if (Max <= 1) return 0;  // one row: every team plays it
    auto used = [&](int r) { return std::find(UsedIndexes.begin(), UsedIndexes.end(), r) != UsedIndexes.end(); };
    // One draw among the rows still free: redrawing until a free row comes up
    // would never end once every row is taken.
    std::vector<int> pool;
    for (int r = 0; r < Max; ++r)
        if (!used(r)) pool.push_back(r);
    if (pool.empty()) {
        // More teams than characters: teams share characters, but never the
        // player's own, so the player's side still stands out.
        const int player = UsedIndexes.empty() ? -1 : UsedIndexes.front();
        for (int r = 0; r < Max; ++r)
            if (r != player) pool.push_back(r);
    }
    return pool[static_cast<std::size_t>(eng::random().range(0, static_cast<int>(pool.size())))];
}

Sequence EnemyCollectiveController::SpawnENemiesCo(std::vector<Ref<Object>> SpawnPos, int TotalTeams, int TeamSize,
                                                   int SkinIndex, PlayerType PT) {
    allSpawned_ = false;
    victoryHeld_ = false;
    if (!TemplateList) {
        log_error("EnemyCollectiveController: no TemplateList, so no computer fighters; give it the computer "
                  "fighters' catalogue (an EnemyCardList) in the scene");
        co_return;
    }
    const int N = TemplateList->GetTotalEnemies();
    std::vector<int> SkinTypeIndxes{SkinIndex};
    // A specific enemy plays every computer fighter of the level; otherwise
    // each team has the character drawn for it.
    // A row the catalogue lacks gives no template, and no fighter is made of
    // it (the game scene's content check keeps shipped levels from that).
    auto skin = [&](int row) {
        const int r = PT == PlayerType::None ? row : static_cast<int>(PT);
        return r >= 0 && r < N ? TemplateList->GetEnemy(r) : nullptr;
    };
    std::shared_ptr<const Template> ThisTeamSkin = skin(SkinIndex);

    for (int i = 0; i < TotalTeams; ++i) {
        for (int j = i == 0 ? 1 : 0; j < TeamSize; ++j) {
            co_await seconds(0.5f);
            const int k = i * TeamSize + j;
            if (Spawn(ThisTeamSkin.get(), SpawnPos, k, i + 1, false) && i == 0) ++MyTeamMateCount;
        }
        const int r = GetRandomIndex(SkinTypeIndxes, N);
        SkinTypeIndxes.push_back(r);
        ThisTeamSkin = skin(r);  // after the last team: the neutral fighters' character
    }

    if (MatchFace* match = match_.get(); match && match->Mode() == MatchMode::_Touchdown) {
        for (std::size_t k = 2; k < SpawnPos.size(); ++k) {
            co_await seconds(0.5f);
            Spawn(ThisTeamSkin.get(), SpawnPos, static_cast<int>(k), 0, true);
        }
    }

    // A fall or a team switch before now could not win a match whose fighters
    // were still arriving; now that all are here, look again.
    allSpawned_ = true;
    if (victoryHeld_) {
        victoryHeld_ = false;
        CheckCondition();
        VictoryTest();
    }

    // Who may attack whom, one entry per frame. The walk goes over the roster
    // as it was when registration began: a removal must not shift the next
    // entry out of its turn, and an entry that left before its turn is skipped.
    const std::vector<Enemy> order = Enemies;
    for (const Enemy& snap : order) {
        const Enemy* e = FindEntry(snap.myData.MyId);
        if (!e) continue;
        EnemyController* ec = e->EC.get();
        HitController* hc = e->myData.HitController.get();
        if (ec && hc && !hc->isNeutral) {
            if (Player.TeamNum != e->TeamNum) ec->AddTargets(Player.myData);
            for (const Enemy& other : Enemies)
                if (other.TeamNum != e->TeamNum) ec->AddTargets(other.myData);
        }
        co_await end_of_frame();
    }

    start_sequence(SetEnemyTargets());
}

bool EnemyCollectiveController::Spawn(const Template* skin, const std::vector<Ref<Object>>& points, int id,
                                      int teamNum, bool neutral) {
    Object* point = static_cast<std::size_t>(id) < points.size() ? points[static_cast<std::size_t>(id)].get() : nullptr;
    if (!skin || !point) {
        log_error("EnemyCollectiveController: no " + std::string(skin ? "spawn point" : "character template") +
                  " for fighter " + std::to_string(id) + ", so it does not join the match; give the level a spawn "
                  "point for every fighter and the catalogue a row for every character");
        return false;
    }
    Object* fighter = instantiate(*skin, point->transform().position(), point->transform().rotation());
    const Redirector* red = fighter->get_component<Redirector>();
    if (!red || !red->enemyController || !red->hitController) {
        log_error("the computer fighter \"" + skin->file() + "\" has no Redirector naming its EnemyController and "
                  "HitController on its root, so it does not join the match; add them to the template");
        destroy(fighter);
        return false;
    }
    ++MatchStats::spawned;
    Enemy entry;
    entry.SetTargets(fighter, teamNum, id, this, neutral);
    match_log("spawn: " + fighter_name(*fighter) + ", team " + std::to_string(teamNum) + (neutral ? ", neutral" : ""));
    Enemies.push_back(entry);
    return true;
}

const EnemyCollectiveController::Enemy* EnemyCollectiveController::FindEntry(int Id) const {
    for (const Enemy& e : Enemies)
        if (e.myData.MyId == Id) return &e;
    return nullptr;
}

// ---- targets --------------------------------------------------------------

Sequence EnemyCollectiveController::SetEnemyTargets() {
    co_await seconds(1.5f);
    log_info("SetEnemyTargets");
    for (;;) {
        if (isGameEnded) {
            co_await next_frame();
            co_return;
        }
        if (Enemies.empty()) {
            // Nobody to visit: one round per frame, not rounds without end
            // inside this one.
            co_await next_frame();
            continue;
        }
        // The roster may shrink between two visits (a fall), so its length is
        // read again before each one.
        for (std::size_t i = 0; i < Enemies.size(); ++i) {
            AimNearest(Enemies[i]);
            co_await end_of_frame();
        }
    }
}

void EnemyCollectiveController::AimNearest(Enemy& E) {
    NearestTarget = MyData{};
    hasTarget = false;
    Dist = std::numeric_limits<float>::infinity();
    EnemyController* ec = E.EC.get();
    Object* body = E.myData.Body.get();
    if (!ec || !body) return;
    const NearestPick nearest = nearest_hittable(body->transform().position(), ec->AllTargets);
    NearestTarget = nearest.target;
    Dist = nearest.distance;
    hasTarget = nearest.found;
    ec->SetCurrentTarget(NearestTarget, hasTarget);
    E.CurrentTarget = NearestTarget;
}

EnemyCollectiveController::MyData EnemyCollectiveController::GetMyData(int Id) const {
    const Enemy* e = FindEntry(Id);
    return e ? e->myData : MyData{};
}

void EnemyCollectiveController::NewTargets(Object* Head) {
    // The knocked-out fighter stays everyone's current target until the
    // targeting pass next visits them (it skips fighters that cannot be hit);
    // only the roster's own record of the chase is dropped here.
    if (!Head) return;
    for (Enemy& e : Enemies) {
        EnemyController* ec = e.EC.get();
        if (ec && ec->GetCurrentTarget().Head.get() == Head) e.CurrentTarget = MyData{};
    }
}

// ---- falls, team switches and victory ------------------------------------

void EnemyCollectiveController::RemoveEnemy(EnemyController* EC) {
    if (!EC) return;  // a body part without a fighter fell: nobody leaves
    const int id = EC->myData.MyId;
    auto it = std::find_if(Enemies.begin(), Enemies.end(), [id](const Enemy& e) { return e.myData.MyId == id; });
    if (it == Enemies.end()) return;  // not (or no longer) in the match
    ++MatchStats::falls;
    match_log("fall: " + fighter_name(EC->object()));
    if (EC->TeamNum == 1) --MyTeamMateCount;
    start_sequence(PutAwayCo(it->gameObj));
    for (const Enemy& e : Enemies)
        if (EnemyController* ec = e.EC.get()) ec->RemoveTarget(id);
    Enemies.erase(it);
    CheckCondition();
    VictoryTest();
}

Sequence EnemyCollectiveController::PutAwayCo(Ref<Object> fighter) {
    // Long enough to watch it drop out of view (some 40 m below the trigger).
    constexpr float kPutAwaySeconds = 3.0f;
    co_await seconds(kPutAwaySeconds);
    if (Object* o = fighter.get()) o->set_active(false);
}

void EnemyCollectiveController::CheckCondition() {
    if (AppController::SelectedEnvironment != kNeutralRuleMap) return;
    log_info("ElseIf");
    for (const Enemy& e : Enemies) {
        HitController* hc = e.myData.HitController.get();
        if (hc && hc->isNeutral) {
            log_info("IfTrue");
            _allEnemiesDead = true;
        } else {
            log_info("IfFalse");
            _allEnemiesDead = false;
            return;
        }
    }
    if (_allEnemiesDead) DeclareVictory();
}

void EnemyCollectiveController::VictoryTest() {
    // No fighter outside the player's team is left in the roster.
    if (static_cast<std::ptrdiff_t>(Enemies.size()) <= MyTeamMateCount) DeclareVictory();
}

void EnemyCollectiveController::DeclareVictory() {
    MatchFace* match = match_.get();
    if (!match || match->Decided()) return;
    if (!allSpawned_) {
        victoryHeld_ = true;  // fighters are still to come: decided once they are all here
        return;
    }
    match->DeclareVictory();
}

void EnemyCollectiveController::UpdateRegistrations(int NewTeamNum, int Id) {
    log_warning("UpdateRegistrations");
    auto it = std::find_if(Enemies.begin(), Enemies.end(), [Id](const Enemy& e) { return e.myData.MyId == Id; });
    if (it == Enemies.end()) return;
    if (NewTeamNum == 1)
        ++MyTeamMateCount;
    else if (it->TeamNum == 1)
        --MyTeamMateCount;
    if (Object* o = it->gameObj.get())
        match_log("team switch: " + fighter_name(*o) + " from team " + std::to_string(it->TeamNum) + " to team " +
                  std::to_string(NewTeamNum));
    it->SwitchTeam(NewTeamNum);
    VictoryTest();
}

void EnemyCollectiveController::GameEnded() { isGameEnded = true; }

// ---- content --------------------------------------------------------------

void register_enemy_collective_controller(Registry& registry) {
    using ECC = EnemyCollectiveController;
    // Records before the component that holds them.
    reflect_record<ECC::MyData>(registry, "EnemyCollectiveController.MyData")
        .field("MyId", &ECC::MyData::MyId)
        .field("Body", &ECC::MyData::Body)
        .field("Head", &ECC::MyData::Head)
        .field("HitController", &ECC::MyData::HitController);
    reflect_record<ECC::Enemy>(registry, "EnemyCollectiveController.Enemy")
        .field("gameObj", &ECC::Enemy::gameObj)
        .field("TeamNum", &ECC::Enemy::TeamNum)
        .field("CanHit", &ECC::Enemy::CanHit)
        .field("myData", &ECC::Enemy::myData)
        .field("CurrentTarget", &ECC::Enemy::CurrentTarget)
        .field("ReD", &ECC::Enemy::ReD)
        .field("EC", &ECC::Enemy::EC)
        .field("tr", &ECC::Enemy::tr);
    reflect<ECC>(registry, "EnemyCollectiveController")
        .field("Enemies", &ECC::Enemies)
        .field("Player", &ECC::Player)
        .field("TemplateList", &ECC::TemplateList)
        .field("TempEnemy", &ECC::TempEnemy)
        .field("MyTeamMateCount", &ECC::MyTeamMateCount)
        .field("isGameEnded", &ECC::isGameEnded)
        .field("NearestTarget", &ECC::NearestTarget)
        .field("hasTarget", &ECC::hasTarget)
        .field("Dist", &ECC::Dist)
        .field("_allEnemiesDead", &ECC::_allEnemiesDead);
}

}  // namespace rumble
