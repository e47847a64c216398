// The team coordinator through a small match: a catalogue of bare fighters
// (a Redirector on the root, the controller and hit logic on "Body", a "Head"),
// spawn points in a row, the real frame loop with a fixed seed. Falls come in
// through the match controller's fighter-died event and team switches through
// the team-switch event, as the fall trigger and the hit logic raise them.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <thread>

#include "combat/enemy_collective_controller.h"
#include "combat/enemy_controller.h"
#include "combat/hit_controller.h"
#include "combat/match_stats.h"
#include "combat/redirector.h"
#include "combat/register_combat.h"
#include "match/game_manager.h"
#include "match/lvl_manager.h"
#include "platform/content/content.h"
#include "platform/content/template.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scheduler.h"
#include "progression/app_controller.h"
#include "progression/catalogues.h"
#include "tests/support/game_fixture.h"

using namespace rumble;
using Mode = ModeManager::_mode;
using ECC = EnemyCollectiveController;


namespace {

constexpr const char* kNames[] = {"Lobstering", "Bluey", "Meatball", "Veggie", "Devilon", "Woody", "Skully",
                                  "Lyunx", "Frogger", "Marmoots", "Pinkey", "Stocky", "Stumpying"};

// A fighter with nothing but its parts' links; "Character<n>" names its row.
std::string fighter_template(const std::string& name, bool computer) {
    std::string controller = computer ? R"({"type": "EnemyController"}, )" : "";
    return R"({"name": ")" + name + R"(", "components": [{"type": "Redirector", )" +
           (computer ? R"("enemyController": "Body", )" : "") +
           R"("hitController": "Body", "Body": "Body", "Head": "Body/Head"}],
      "children": [{"name": "Body", "components": [)" +
           controller + R"({"type": "HitController", "head": "Body/Head"}],
        "children": [{"name": "Head", "position": [0, 1, 0]}]}]})";
}

// A frame that never ends fails the test instead of hanging the run.
class Watchdog {
public:
    explicit Watchdog(int seconds)
        : thread_([this, seconds] {
              std::unique_lock lock(m_);
              if (!cv_.wait_for(lock, std::chrono::seconds(seconds), [this] { return done_; })) {
                  std::fprintf(stderr, "a frame did not end within %d s\n", seconds);
                  std::abort();
              }
          }) {}
    ~Watchdog() {
        {
            std::lock_guard lock(m_);
            done_ = true;
        }
        cv_.notify_one();
        thread_.join();
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool done_ = false;
    std::thread thread_;
};

struct Shape {
    Mode mode;
    int points, teams, size;
};

struct TeamTest : ::testing::Test, test::GameFixture {
    ECC* ecc = nullptr;
    GameManager* gm = nullptr;
    eng::Object* player = nullptr;
    std::vector<eng::Ref<eng::Object>> points;
    int game_ends = 0;
    eng::Connection end_watch;

    // A catalogue of `rows` characters, the player's fighter template and a
    // scene holding the inactive coordinator.
    void load(int rows = 13) {
        auto& r = eng::Registry::global();
        register_combat_types(r);
        register_catalogues(r);
        std::string list = R"({"type": "EnemyCardList", "_enemyData": [)";
        for (int n = 0; n < rows; ++n) {
            std::string path = "test/enemy_" + std::to_string(n) + ".json";
            content.add_virtual_file(path, fighter_template("Character" + std::to_string(n), true));
            list += std::string(n ? ", " : "") + R"({"Name": ")" + kNames[n] + R"(", "Template": ")" + path + "\"}";
        }
        content.add_virtual_file("test/enemies.json", list + "]}");
        content.add_virtual_file("test/player.json", fighter_template("Player", false));
        ASSERT_TRUE(boot({R"({"name": "Game", "objects": [
          {"name": "EnemyCollectiveController", "active": false,
           "components": [{"type": "EnemyCollectiveController", "TemplateList": "test/enemies.json"}]}]})"}));
        frames(1);
        end_watch = GameManager::gameEnd.connect([this] { ++game_ends; });
    }

    // What the match controller does at the spawn: the player on point 0, the
    // coordinator's object on, then SpawnEnemies. Points lie 3 m apart on x
    // unless given.
    void begin(Shape s, int skin = 0, PlayerType pt = PlayerType::None, int map = 0,
               std::vector<eng::Vec3> at = {}) {
        AppController::SelectedEnvironment = map;
        eng::Object* gmo = object("GameManager");
        gmo->set_active(false);  // its own first frame would start a whole match
        gm = gmo->add_component<GameManager>();
        GameManager::Instance = gm;
        eng::Object* lvo = object("Level");
        lvo->set_active(false);
        auto* lvl = lvo->add_component<LvlManager>();
        lvl->Mode = s.mode;
        LvlManager::Instance = lvl;
        for (int k = 0; k < s.points; ++k) {
            eng::Object* p = object("Spawn" + std::to_string(k));
            p->transform().set_local_position(k < static_cast<int>(at.size()) ? at[k] : eng::Vec3(3.0f * k, 0, 0));
            points.push_back(p);
        }
        player = eng::instantiate(*content.load_template("test/player.json"), points[0]->transform().position(),
                                  eng::Quat(1, 0, 0, 0));
        eng::Object* co = engine.find("EnemyCollectiveController");
        co->set_active(true);
        ecc = co->get_component<ECC>();
        ecc->SpawnEnemies(gm, points, player->get_component<Redirector>(), s.teams, s.size, skin, pt);
    }
    // Frames until the last fighter of the level is in.
    void spawn_all() { ASSERT_TRUE(run_until([&] { return ecc->AllSpawned(); }, 30)); }

    // Every computer fighter made so far, fallen ones included, by identity.
    EnemyController* fighter(int id) {
        EnemyController* found = nullptr;
        engine.track<EnemyController>().for_each_active([&](EnemyController& ec) {
            if (ec.myData.MyId == id) found = &ec;
        });
        return found;
    }
    HitController* hit(int id) { return id == 0 ? player->find("Body")->get_component<HitController>()
                                                : fighter(id)->myData.HitController.get(); }
    void fall(int id) { GameManager::OnDie.raise(fighter(id)); }
    void strike(int id, int by_team) { ECC::OnTeamSwitch.raise(by_team, id); }

    std::vector<int> ids() const {
        std::vector<int> out;
        for (auto& e : ecc->Enemies) out.push_back(e.myData.MyId);
        return out;
    }
    std::vector<int> teams() const {
        std::vector<int> out;
        for (auto& e : ecc->Enemies) out.push_back(e.TeamNum);
        return out;
    }
    std::vector<int> targets(int id) {
        std::vector<int> out;
        for (auto& t : fighter(id)->AllTargets) out.push_back(t.MyId);
        return out;
    }
    std::string character(int id) { return fighter(id)->object().root().name(); }
    int count(const std::string& line) const {
        int n = 0;
        for (auto& t : eng::log().texts(eng::LogChannel::Info)) n += t == line;
        return n;
    }
};

using Ids = std::vector<int>;

// ---- the roster as it is spawned ----

struct RosterCase {
    Shape shape;
    Ids ids, teams;
    int mates;
    std::vector<bool> neutral;
};
struct RosterShapes : TeamTest, ::testing::WithParamInterface<RosterCase> {};

TEST_P(RosterShapes, SpawnOneFighterEveryHalfSecondWithItsIdentityTeamAndPoint) {
    const RosterCase& c = GetParam();
    load();
    begin(c.shape);
    // None at once, the first after 0.5 s, then one every 0.5 s.
    EXPECT_TRUE(ecc->Enemies.empty());
    for (std::size_t n = 1; n <= c.ids.size(); ++n) {
        run_seconds(0.48);
        EXPECT_EQ(ecc->Enemies.size(), n - 1);
        run_seconds(0.02);
        EXPECT_EQ(ecc->Enemies.size(), n);
    }
    spawn_all();
    EXPECT_EQ(ids(), c.ids);
    EXPECT_EQ(teams(), c.teams);
    EXPECT_EQ(ecc->MyTeamMateCount, c.mates);
    EXPECT_EQ(MatchStats::spawned, static_cast<std::int64_t>(c.ids.size()));
    for (std::size_t n = 0; n < c.ids.size(); ++n) {
        EnemyController* ec = fighter(c.ids[n]);
        EXPECT_EQ(ec->TeamNum, c.teams[n]);
        EXPECT_EQ(hit(c.ids[n])->isNeutral, c.neutral[n]);
        EXPECT_EQ(ec->object().root().transform().position(), points[c.ids[n]]->transform().position());
    }
    EXPECT_EQ(ecc->Player.TeamNum, 1);
    EXPECT_EQ(ecc->Player.myData.MyId, 0);
    EXPECT_EQ(ecc->Player.gameObj.get(), player);
    EXPECT_EQ(ecc->Player.myData.Body.get(), player->find("Body"));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, RosterShapes,
    ::testing::Values(RosterCase{{Mode::_1v1, 2, 2, 1}, {1}, {2}, 0, {false}},
                      RosterCase{{Mode::_4v4, 8, 2, 4}, {1, 2, 3, 4, 5, 6, 7}, {1, 1, 1, 2, 2, 2, 2}, 3,
                                 {false, false, false, false, false, false, false}},
                      RosterCase{{Mode::_Touchdown, 5, 2, 1}, {1, 2, 3, 4}, {2, 0, 0, 0}, 0, {false, true, true, true}}));

TEST_F(TeamTest, TeamsShareACharacterAndOnlyThePlayersTeamPlaysThePlayersOne) {
    load();
    begin({Mode::_2v2, 8, 4, 2}, /*skin=*/5);
    spawn_all();
    EXPECT_EQ(character(1), "Character5");
    std::set<std::string> others;
    for (int team = 1; team < 4; ++team) {
        EXPECT_EQ(character(2 * team), character(2 * team + 1));
        EXPECT_NE(character(2 * team), "Character5");
        others.insert(character(2 * team));
    }
    EXPECT_EQ(others.size(), 3u);
}

TEST_F(TeamTest, ASpecificEnemyPlaysEveryComputerFighterNeutralsIncluded) {
    load();
    begin({Mode::_Touchdown, 5, 2, 1}, /*skin=*/5, PlayerType::Skully);
    spawn_all();
    for (int id : {1, 2, 3, 4}) EXPECT_EQ(character(id), "Character6") << id;
}

// ---- the character draw ----

TEST(CharacterDraw, TakesAFreeRowWhileThereIsOneElseAnyButThePlayers) {
    eng::Engine engine(eng::EngineConfig{7});
    struct Case {
        std::vector<int> used;
        int rows;
        std::set<int> allowed;
    };
    const Case cases[] = {
        {{5}, 6, {0, 1, 2, 3, 4}},
        {{2, 0, 3}, 4, {1}},           // the last free row, every time
        {{1, 0}, 2, {0}},              // none free: never the player's row 1
        {{0, 1, 2}, 3, {1, 2}},        // none free: the player's row 0 stays out
        {{0}, 1, {0}},                 // a single row: that row
    };
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int n = 0; n < 200; ++n) seen.insert(ECC::GetRandomIndex(c.used, c.rows));
        EXPECT_EQ(seen, c.allowed) << c.rows << " rows, " << c.used.size() << " used";
    }
}

TEST_F(TeamTest, MoreDrawsThanCharactersStillSpawnAndNeverGiveOthersThePlayersRow) {
    load(/*rows=*/2);
    begin({Mode::_Touchdown, 4, 2, 1}, /*skin=*/1);
    {
        Watchdog dog(20);
        spawn_all();  // the neutrals' draw finds no row free
    }
    for (int id : {1, 2, 3}) EXPECT_EQ(character(id), "Character0") << id;
}

// ---- who may attack whom ----

TEST_F(TeamTest, RegistrationGivesEveryTeamFighterThePlayerOtherTeamsAndNeutrals) {
    load();
    begin({Mode::_Touchdown, 5, 2, 1});
    spawn_all();
    EXPECT_EQ(targets(1), (Ids{0, 2, 3, 4}));
    frames(4);
    for (int id : {2, 3, 4}) EXPECT_EQ(targets(id), Ids{}) << id;  // neutrals register nothing
}

TEST_F(TeamTest, RegistrationTakesOneEntryAFrameAndSkipsTeammates) {
    load();
    begin({Mode::_4v4, 8, 2, 4});
    spawn_all();
    EXPECT_EQ(targets(1), (Ids{4, 5, 6, 7}));
    EXPECT_EQ(targets(4), Ids{});  // spread over the frames that follow
    frames(5);
    for (int id : {1, 2, 3}) EXPECT_EQ(targets(id), (Ids{4, 5, 6, 7})) << id;
    for (int id : {4, 5, 6, 7}) EXPECT_EQ(targets(id), (Ids{0, 1, 2, 3})) << id;
}

TEST_F(TeamTest, AFallDuringRegistrationSkipsNobodyAndTheFallenIsNotVisited) {
    load();
    begin({Mode::_4v4, 8, 2, 4});
    spawn_all();
    ASSERT_EQ(targets(1), (Ids{4, 5, 6, 7}));
    fall(1);  // already registered: the next in line (2) must keep its turn
    fall(4);  // not yet registered: it never is
    frames(8);
    EXPECT_EQ(targets(2), (Ids{5, 6, 7}));
    EXPECT_EQ(targets(3), (Ids{5, 6, 7}));
    EXPECT_EQ(targets(4), Ids{});
    EXPECT_EQ(targets(5), (Ids{0, 2, 3}));
}

// ---- the targeting pass ----

struct Targeting : TeamTest {
    // Three fighters in a row on x: the player at 0, fighter 2 (team 3) at 5,
    // fighter 1 (team 2) at 10. For fighter 2, the player and fighter 1 are
    // equally far.
    void SetUp() override {
        load();
        begin({Mode::_1v1, 3, 3, 1}, 0, PlayerType::None, 0, {{0, 0, 0}, {10, 0, 0}, {5, 0, 0}});
        spawn_all();
    }
    int current(int id) {
        EnemyController* ec = fighter(id);
        return ec->HasTarget() ? ec->GetCurrentTarget().MyId : -1;
    }
    // Until the pass has visited both fighters once more.
    void next_round() { frames(3); }
};

TEST_F(Targeting, StartsOneAndAHalfSecondsAfterRegistrationWithTheNearestAndTiesGoToTheEarlierTarget) {
    run_seconds(1.4);
    EXPECT_EQ(count("SetEnemyTargets"), 0);
    EXPECT_EQ(current(1), -1);
    run_seconds(0.2);
    EXPECT_EQ(count("SetEnemyTargets"), 1);
    next_round();
    EXPECT_EQ(current(1), 2);  // 5 m against the player's 10
    EXPECT_EQ(current(2), 0);  // 5 m each: the player comes first in its list
    EXPECT_EQ(ecc->Enemies[1].CurrentTarget.MyId, 0);
}

TEST_F(Targeting, KnockedOutTargetsAreSkippedAndWithNoneLeftTheFighterHasNoTarget) {
    run_seconds(1.6);
    next_round();
    hit(0)->Die();
    next_round();
    EXPECT_EQ(current(2), 1);
    hit(1)->Die();
    hit(2)->Die();
    next_round();
    EXPECT_EQ(current(1), -1);
    EXPECT_EQ(current(2), -1);
    EXPECT_EQ(ecc->Enemies[0].CurrentTarget.MyId, 0);  // the empty record
    EXPECT_FALSE(ecc->Enemies[0].CurrentTarget.Body);
}

TEST_F(Targeting, AKnockOutClearsTheRostersRecordOfWhoChasedThatHeadOnly) {
    run_seconds(1.6);
    next_round();
    ASSERT_EQ(ecc->Enemies[1].CurrentTarget.MyId, 0);
    ecc->NewTargets(player->find("Body/Head"));
    EXPECT_FALSE(ecc->Enemies[1].CurrentTarget.Body);
    EXPECT_EQ(ecc->Enemies[0].CurrentTarget.MyId, 2);  // chases someone else
    EXPECT_EQ(current(2), 0);                            // the fighter itself chases on
}

TEST_F(TeamTest, WithAnEmptyRosterThePassWaitsAFramePerRoundAndEndsWithTheMatch) {
    load();
    begin({Mode::_1v1, 1, 1, 1});  // a level with nobody but the player
    spawn_all();
    {
        Watchdog dog(20);
        run_seconds(2);
    }
    EXPECT_EQ(count("SetEnemyTargets"), 1);
    EXPECT_FALSE(gm->_isGamecEnded);
    const std::size_t running = engine.scheduler().count();
    GameManager::gameEnd.raise();
    EXPECT_TRUE(ecc->isGameEnded);
    frames(3);
    EXPECT_EQ(engine.scheduler().count(), running - 1);  // the pass is over
}

// ---- falls, team switches and victory ----

TEST_F(TeamTest, TheLastOpponentsFallWinsOnceAndAFallTwiceChangesNothing) {
    load();
    begin({Mode::_1v1, 2, 2, 1});
    spawn_all();
    fall(1);
    EXPECT_TRUE(ecc->Enemies.empty());
    EXPECT_TRUE(gm->_isGamecEnded);
    EXPECT_EQ(game_ends, 1);
    EXPECT_TRUE(ecc->isGameEnded);
    EXPECT_EQ(MatchStats::falls, 1);
    fall(1);
    GameManager::OnDie.raise(nullptr);  // a part that belongs to no fighter
    EXPECT_EQ(game_ends, 1);
    EXPECT_EQ(MatchStats::falls, 1);
    EXPECT_EQ(ecc->MyTeamMateCount, 0);
}

TEST_F(TeamTest, FourAgainstFourIsWonByTheLastOpponentsFallWhateverTheTeammates) {
    load();
    begin({Mode::_4v4, 8, 2, 4});
    spawn_all();
    frames(8);  // everyone registered
    fall(2);
    EXPECT_EQ(ecc->MyTeamMateCount, 2);
    for (int id : {4, 5, 6}) fall(id);
    fall(1);
    EXPECT_EQ(ecc->MyTeamMateCount, 1);
    EXPECT_EQ(game_ends, 0);
    EXPECT_EQ(targets(3), (Ids{7}));  // the fallen leave every list
    fall(7);
    EXPECT_EQ(game_ends, 1);
    EXPECT_TRUE(gm->_isGamecEnded);
}

// A fallen body drops below the arena for the rest of the match: once out of
// sight it is switched off, and only the fallen one.
TEST_F(TeamTest, AFallenFighterIsSwitchedOffThreeSecondsAfterItsFall) {
    load();
    begin({Mode::_4v4, 8, 2, 4});
    spawn_all();
    frames(8);
    eng::Ref<eng::Object> fallen = &fighter(4)->object().root();
    eng::Ref<eng::Object> standing = &fighter(5)->object().root();
    fall(4);
    run_seconds(2.8);
    EXPECT_TRUE(fallen->active_in_hierarchy());
    fall(4);  // a second part of the same body: nothing more to do
    run_seconds(0.4);
    ASSERT_TRUE(fallen.get());
    EXPECT_FALSE(fallen->active_in_hierarchy());
    EXPECT_TRUE(standing->active_in_hierarchy());
}

// The only fighter in so far falls: a teammate before the first opponent
// arrives, or the first of two opponents.
struct HeldVictory : TeamTest, ::testing::WithParamInterface<Shape> {};

TEST_P(HeldVictory, NoVictoryWhileFightersAreStillToSpawn) {
    load();
    begin(GetParam());
    ASSERT_TRUE(run_until([&] { return !ecc->Enemies.empty(); }));
    fall(1);
    EXPECT_EQ(game_ends, 0);
    spawn_all();
    EXPECT_EQ(game_ends, 0);
    EXPECT_FALSE(gm->_isGamecEnded);
    for (int id : ids()) fall(id);
    EXPECT_EQ(game_ends, 1);  // won by the fall of the last one
}

INSTANTIATE_TEST_SUITE_P(Early, HeldVictory,
                         ::testing::Values(Shape{Mode::_2v2, 4, 2, 2}, Shape{Mode::_1v1, 3, 3, 1}));

TEST_F(TeamTest, NeutralsChangeTeamAndTheCountFollowsTeamOne) {
    load();
    begin({Mode::_Touchdown, 5, 2, 1});
    spawn_all();
    eng::log().clear();
    strike(2, 1);
    EXPECT_EQ(ecc->MyTeamMateCount, 1);
    EXPECT_EQ(teams(), (Ids{2, 1, 0, 0}));
    EXPECT_TRUE(eng::log().contains("UpdateRegistrations"));
    strike(2, 2);
    EXPECT_EQ(ecc->MyTeamMateCount, 0);
    strike(3, 2);
    EXPECT_EQ(ecc->MyTeamMateCount, 0);
    EXPECT_EQ(teams(), (Ids{2, 2, 2, 0}));
    strike(9, 1);  // nobody of that identity
    EXPECT_EQ(ecc->MyTeamMateCount, 0);
    EXPECT_EQ(game_ends, 0);
}

TEST_F(TeamTest, OutsideMapFourTouchdownIsWonWhenEveryoneLeftIsOnThePlayersTeam) {
    load();
    begin({Mode::_Touchdown, 5, 2, 1}, 0, PlayerType::None, /*map=*/1);
    spawn_all();
    fall(1);
    strike(2, 1);
    fall(3);
    EXPECT_EQ(game_ends, 0);
    EXPECT_EQ(count("ElseIf"), 0);
    strike(4, 1);
    EXPECT_EQ(game_ends, 1);
    EXPECT_TRUE(gm->_isGamecEnded);
}

TEST_F(TeamTest, OnMapFourOnlyFightersThatStartedNeutralLeftWins) {
    load();
    begin({Mode::_Touchdown, 5, 2, 1}, 0, PlayerType::None, /*map=*/4);
    spawn_all();
    strike(2, 2);  // joins the opponents, still counts as neutral-born
    eng::log().clear();
    fall(1);
    EXPECT_EQ(count("ElseIf"), 1);
    EXPECT_EQ(count("IfTrue"), 3);
    EXPECT_EQ(count("IfFalse"), 0);
    EXPECT_EQ(game_ends, 1);
    fall(3);  // after the victory: nothing more is declared
    EXPECT_EQ(game_ends, 1);
}

TEST_F(TeamTest, OnMapFourAFighterThatDidNotStartNeutralHoldsTheVictory) {
    load();
    begin({Mode::_Touchdown, 5, 2, 1}, 0, PlayerType::None, /*map=*/4);
    spawn_all();
    eng::log().clear();
    fall(3);
    EXPECT_EQ(count("IfFalse"), 1);  // the opponent comes first in the roster
    EXPECT_EQ(count("IfTrue"), 0);
    EXPECT_EQ(game_ends, 0);
}

TEST_F(TeamTest, OnMapFourAnOpponentFallingBeforeTheNeutralsArriveWinsOnceTheyAreAllIn) {
    load();
    begin({Mode::_Touchdown, 5, 2, 1}, 0, PlayerType::None, /*map=*/4);
    ASSERT_TRUE(run_until([&] { return !ecc->Enemies.empty(); }));
    fall(1);
    EXPECT_EQ(game_ends, 0);
    run_seconds(1.0);
    EXPECT_EQ(game_ends, 0);  // two of three neutrals in
    spawn_all();
    EXPECT_EQ(game_ends, 1);
    EXPECT_TRUE(gm->_isGamecEnded);
}

TEST_F(TeamTest, GetMyDataFindsTheRosterRecordOrGivesTheEmptyOne) {
    load();
    begin({Mode::_1v1, 2, 2, 1});
    spawn_all();
    ECC::MyData d = ecc->GetMyData(1);
    EXPECT_EQ(d.MyId, 1);
    EXPECT_EQ(d.Body.get(), fighter(1)->object().root().find("Body"));
    EXPECT_EQ(d.Head.get(), fighter(1)->object().root().find("Body/Head"));
    ECC::MyData none = ecc->GetMyData(0);  // the player is not in the roster
    EXPECT_EQ(none.MyId, 0);
    EXPECT_FALSE(none.Body);
    EXPECT_FALSE(none.HitController);
}

}  // namespace
