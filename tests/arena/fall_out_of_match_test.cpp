// A whole fall: the game's own fighters from the shipped catalogue, a floor
// under the player's spawn point only, the opponent's spawn point over the
// fall trigger, and the team coordinator running the match.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "arena/register_arena.h"
#include "combat/enemy_collective_controller.h"
#include "combat/enemy_controller.h"
#include "combat/match_stats.h"
#include "combat/redirector.h"
#include "frontend/register_frontend.h"
#include "match/game_manager.h"
#include "platform/content/content.h"
#include "platform/content/template.h"
#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "progression/catalogues.h"
#include "tests/support/game_fixture.h"
#include "tests/support/hit_fighters.h"

using namespace rumble;

namespace {

struct FallOutTest : ::testing::Test, test::GameFixture {};

TEST_F(FallOutTest, AnOpponentFallingOffTheArenaReportsEveryPartAndLeavesTheMatchOnce) {
    // Types are registered before boot because the scene JSON names its components by string, and
    // BoxCollider and CheckTrigger must resolve by then.
    auto& r = eng::Registry::global();
    test::register_hit_fighter_types(r);
    register_catalogues(r);
    register_frontend_types(r);
    register_arena_types(r);
    engine.add_system<eng::PhysicsWorld>();
    // The floor's top is at y = 0 (-0.5 plus half of 1) and it reaches x = 1, so Spawn1 at x = 4
    // has nothing beneath it until the trigger's top at y = -5.
    ASSERT_TRUE(boot({R"({"name": "Arena", "objects": [
      {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [2, 1, 2]}]},
      {"name": "FallTrigger", "position": [0, -6, 0],
       "components": [{"type": "BoxCollider", "is_trigger": true, "size": [40, 2, 40]}, {"type": "CheckTrigger"}]},
      {"name": "Spawn0"}, {"name": "Spawn1", "position": [4, 0, 0]},
      {"name": "EnemyCollectiveController", "active": false,
       "components": [{"type": "EnemyCollectiveController", "TemplateList": "catalogues/EnemyCardList.json"}]}]})"}))
        << test::Trace::join(errors());
    // The object is put to sleep before the component goes on, and Instance is then set by hand,
    // ahead of anything that spawns fighters.
    eng::Object* gmo = object("GameManager");
    gmo->set_active(false);
    auto* gm = gmo->add_component<GameManager>();
    GameManager::Instance = gm;
    // A vector, not a set, so that a repeated report still counts.
    std::vector<EnemyController*> died;
    std::set<eng::Collider*> off;
    int game_ends = 0;
    eng::Connection die_watch = GameManager::OnDie.connect([&](EnemyController* ec) { died.push_back(ec); });
    eng::Connection end_watch = GameManager::gameEnd.connect([&] { ++game_ends; });

    eng::Object* player =
        eng::instantiate(*content.load_template("templates/fighters/player_0.json"), {0, 0, 0}, {1, 0, 0, 0});
    eng::Object* co = engine.find("EnemyCollectiveController");
    co->set_active(true);
    auto* ecc = co->get_component<EnemyCollectiveController>();
    ecc->SpawnEnemies(gm, {engine.find("Spawn0"), engine.find("Spawn1")}, player->get_component<Redirector>(), 2, 1, 0,
                      PlayerType::None);
    // Must be an ASSERT: the next line indexes Enemies[0], which is undefined on an empty list.
    ASSERT_TRUE(run_until([&] { return !ecc->Enemies.empty(); }, 2));
    EnemyController* opponent = ecc->Enemies[0].EC.get();
    // Taken now because the opponent is expected to have left Enemies by the time its parts are
    // checked.
    eng::Object* ragdoll = opponent->object().find("Ragdoll");
    // A fixed run, not one that stops at the first report, lets later parts land and would expose
    // a second match end.
    run_seconds(3);

    ASSERT_GE(died.size(), 2u);  // one per body part that reached the trigger
    for (EnemyController* ec : died) EXPECT_EQ(ec, opponent);
    int disabled = 0;
    // A part reporting twice would break the match: three reports from two parts give 3 against 2.
    // Every direct child of the ragdoll needs a Collider here.
    for (auto& part : ragdoll->children()) disabled += !part->get_component<eng::Collider>()->enabled();
    EXPECT_EQ(disabled, static_cast<int>(died.size()));  // each reporter switched off, no one twice
    EXPECT_TRUE(ecc->Enemies.empty());
    // An absolute count on a static, so it relies on falls being zero when the match starts.
    EXPECT_EQ(MatchStats::falls, 1);
    EXPECT_EQ(game_ends, 1);
    EXPECT_TRUE(gm->_isGamecEnded);
    EXPECT_GT(player->find("Body")->transform().position().y, -0.5f);  // the player stood on the floor
}

}  // namespace
