// A whole match on a small arena of this test's own: a floor of two falling
// tiles under the player's and the opponent's spawn points, a cannon lobbing
// pooled balls onto it, and the fall trigger below. Nobody is pushed off:
// the floor goes from under the fighters, and the match ends by a fall.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "arena/ball_pooling.h"
#include "arena/object_pooler.h"
#include "arena/register_arena.h"
#include "arena/tile.h"
#include "combat/enemy_collective_controller.h"
#include "combat/enemy_controller.h"
#include "combat/match_stats.h"
#include "combat/redirector.h"
#include "frontend/register_frontend.h"
#include "match/game_manager.h"
#include "platform/content/content.h"
#include "platform/content/template.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/physics/physics_world.h"
#include "progression/catalogues.h"
#include "tests/support/game_fixture.h"
#include "tests/support/hit_fighters.h"

using namespace rumble;

namespace {

struct PropsMatchTest : ::testing::Test, test::GameFixture {};

TEST_F(PropsMatchTest, AMatchOnFallingTilesUnderCannonFireEndsByAFall) {
    auto& r = eng::Registry::global();
    test::register_hit_fighter_types(r);
    register_catalogues(r);
    register_frontend_types(r);
    register_arena_types(r);
    engine.add_system<eng::PhysicsWorld>();
    content.add_virtual_file("test-props/ball.json", R"({"name": "Ball", "tag": "Ball",
        "components": [{"type": "Rigidbody", "mass": 1}, {"type": "SphereCollider", "radius": 0.25}]})");
    content.add_virtual_file("test-props/warning.json", R"({"name": "TileWarning"})");
    ASSERT_TRUE(boot({R"({"name": "TileArena", "objects": [
      {"name": "Pooler", "components": [{"type": "Zed_ObjectPooler",
        "_pools": [{"tag": "ball", "template": "test-props/ball.json", "size": 3}]}]},
      {"name": "Cannon", "position": [-6, 3, 0], "rotation": [0, 90, 0],
       "components": [{"type": "Ballpooling", "Canon": "Cannon", "x": 400}]},
      {"name": "Floor", "components": [{"type": "Tile", "objectsToTurnOff": ["T0", "T1"],
                                          "TileParticle": "test-props/warning.json"}]},
      {"name": "T0", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [3, 1, 3]}]},
      {"name": "T1", "position": [3, -0.5, 0], "components": [{"type": "BoxCollider", "size": [3, 1, 3]}]},
      {"name": "FallTrigger", "position": [0, -6, 0],
       "components": [{"type": "BoxCollider", "is_trigger": true, "size": [60, 2, 60]}, {"type": "CheckTrigger"}]},
      {"name": "Spawn0"}, {"name": "Spawn1", "position": [3, 0, 0]},
      {"name": "EnemyCollectiveController", "active": false,
       "components": [{"type": "EnemyCollectiveController", "TemplateList": "catalogues/EnemyCardList.json"}]}]})"}))
        << test::Trace::join(errors());
    eng::Object* gmo = object("GameManager");
    gmo->set_active(false);
    auto* gm = gmo->add_component<GameManager>();
    GameManager::Instance = gm;
    int game_ends = 0;
    eng::Connection end_watch = GameManager::gameEnd.connect([&] { ++game_ends; });

    eng::Object* player =
        eng::instantiate(*content.load_template("templates/fighters/player_0.json"), {0, 0, 0}, {1, 0, 0, 0});
    eng::Object* co = engine.find("EnemyCollectiveController");
    co->set_active(true);
    auto* ecc = co->get_component<EnemyCollectiveController>();
    ecc->SpawnEnemies(gm, {engine.find("Spawn0"), engine.find("Spawn1")}, player->get_component<Redirector>(), 2, 1, 0,
                      PlayerType::None);

    // Balls the fall trigger put away: a ball fired, then found asleep in its ring.
    auto* pooler = Zed_ObjectPooler::instance.get();
    ASSERT_NE(pooler, nullptr);
    std::set<eng::Object*> flying;
    bool ball_put_away = false, ball_over_floor = false, ended_with_floor_left = false;
    ASSERT_TRUE(run_until(
        [&] {
            for (auto& ball : pooler->poolDictionary["ball"]) {
                if (ball->active_self()) {
                    flying.insert(ball.get());
                    eng::Vec3 p = ball->transform().position();
                    ball_over_floor |= p.x > -1.5f && p.y > -1;
                }
                else ball_put_away |= flying.count(ball.get()) > 0;
            }
            if (gm->_isGamecEnded)
                ended_with_floor_left = engine.find("Floor")->get_component<Tile>()->objectsToTurnOff.size() == 2;
            return gm->_isGamecEnded;
        },
        14))
        << "no fall ended the match";

    EXPECT_FALSE(ended_with_floor_left);  // it took the floor going to end it
    EXPECT_GE(engine.time().time, Tile::kWarning);
    EXPECT_GE(game_ends, 1);
    EXPECT_GE(MatchStats::falls, 1);
    bool player_fell = player->find("Body")->transform().position().y < -1;
    bool opponent_out = ecc->Enemies.empty();
    EXPECT_TRUE(player_fell || opponent_out);  // a victory by the opponent's fall, or a defeat by the player's
    EXPECT_TRUE(ball_over_floor);  // the cannon fires across the arena
    EXPECT_TRUE(ball_put_away);    // and balls that went over the edge are back in their ring
    std::printf("the match ended at %.2f s by %s\n", engine.time().time,
                opponent_out ? "the opponent's fall" : "the player's fall");
}

}  // namespace
