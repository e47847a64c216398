// The props that act on a fight, each through a small arena of its own and the
// real frame loop: the pool and the cannon it feeds, the stack pool, and the
// floor tiles that fall away.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "arena/ball_pool.h"
#include "arena/ball_pooling.h"
#include "arena/object_pooler.h"
#include "arena/register_arena.h"
#include "arena/tile.h"
#include "platform/content/reflect.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/particles/register_particles.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_physics.h"
#include "platform/physics/rigidbody.h"
#include "tests/support/game_fixture.h"

using namespace rumble;

namespace {

// Counts the hand-outs of the object it sits on.
class HandOutCounter : public eng::Component, public IPooledObject {
public:
    int spawns = 0;
    void OnObjectSpawn() override { ++spawns; }
};

// A small arena world: the physics, particle and arena types, a ball template
// that counts its hand-outs, and a tile warning that is a bare marker.
struct World : test::GameFixture {
    World() {
        eng::log().clear();
        auto& r = eng::Registry::global();
        eng::register_physics_types(r);
        eng::register_particles_types(r);
        register_arena_types(r);
        eng::reflect<HandOutCounter>(r, "HandOutCounter");
        engine.add_system<eng::PhysicsWorld>();
        content.add_virtual_file("test-props/ball.json", R"({"name": "Ball", "tag": "Ball", "components": [
            {"type": "Rigidbody", "mass": 1}, {"type": "SphereCollider", "radius": 0.2}, {"type": "HandOutCounter"}]})");
        content.add_virtual_file("test-props/warning.json", R"({"name": "TileWarning"})");
    }

    bool boot_objects(const std::string& objects) { return boot({R"({"name": "Arena", "objects": [)" + objects + "]}"}); }
};

struct PropsTest : ::testing::Test, World {};

// Game times of the lines with this exact text.
std::vector<double> times_of(const std::string& text) {
    std::vector<double> out;
    for (auto& l : eng::log().lines())
        if (l.text == text) out.push_back(l.game_time);
    return out;
}
int warnings_containing(const std::string& part) {
    int n = 0;
    for (auto& t : eng::log().texts(eng::LogChannel::Warning)) n += t.find(part) != std::string::npos;
    return n;
}

std::string pooler(const std::string& pools) {
    return R"({"name": "Pooler", "components": [{"type": "Zed_ObjectPooler", "_pools": [)" + pools + "]}]}";
}
std::string pool(const std::string& tag, int size) {
    return R"({"tag": ")" + tag + R"(", "template": "test-props/ball.json", "size": )" + std::to_string(size) + "}";
}
// A cannon high above nothing, its muzzle looking along +X.
const std::string kCannon = R"({"name": "Cannon", "position": [0, 50, 0],
    "components": [{"type": "Ballpooling", "Canon": "Cannon/Muzzle", "x": 100}],
    "children": [{"name": "Muzzle", "position": [1, 0, 0], "rotation": [0, 90, 0]}]})";

// Shots come at 0, 2, 4 and 6 s of a 7-second run, whatever the pool holds.
TEST(PropsTable, TheCannonKeepsItsRhythmAndFiresOnlyBallsThePoolHandsOut) {
    struct Case {
        const char* what;
        std::string objects;
        int shots;                     // "BallToSpawn" lines
        std::vector<int> hand_outs;    // per copy in the ring, in ring order after the run
        const char* warning;           // a warning line that must be there, or ""
    };
    const std::vector<Case> cases = {
        {"a ring of 3 hands the first ball out again on the fourth shot", pooler(pool("ball", 3)) + "," + kCannon, 4,
         {1, 1, 2}, ""},
        {"the cannon's first frame before the pooler's still finds the balls", kCannon + "," + pooler(pool("ball", 3)),
         4, {1, 1, 2}, ""},
        {"a pool of size 0 hands out nothing", pooler(pool("ball", 0)) + "," + kCannon, 0, {},
         "the pool tagged \"ball\" is empty"},
        {"no pool tagged \"ball\"", pooler(pool("Ball", 3)) + "," + kCannon, 0, {}, "no pool tagged \"ball\""},
        {"a tag listed twice keeps its first pool", pooler(pool("ball", 2) + "," + pool("ball", 5)) + "," + kCannon, 4,
         {2, 2}, "is listed again"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World f;  // a fresh world per case
        ASSERT_TRUE(f.boot_objects(c.objects)) << test::Trace::join(f.errors());
        f.run_seconds(7);

        EXPECT_EQ(times_of("SpawnFromPool").size(), 4u);  // the rhythm goes on with or without balls
        std::vector<double> shots = times_of("BallToSpawn");
        ASSERT_EQ(static_cast<int>(shots.size()), c.shots);
        for (std::size_t i = 0; i < shots.size(); ++i) EXPECT_NEAR(shots[i], 2.0 * static_cast<double>(i), 0.03);
        Zed_ObjectPooler* p = Zed_ObjectPooler::instance.get();
        ASSERT_NE(p, nullptr);
        std::vector<int> hand_outs;
        for (auto& ball : p->poolDictionary["ball"]) hand_outs.push_back(ball->get_component<HandOutCounter>()->spawns);
        EXPECT_EQ(hand_outs, c.hand_outs);
        if (*c.warning) {
            EXPECT_EQ(warnings_containing(c.warning), c.warning == std::string("is listed again") ? 1 : 4);
        }
        EXPECT_TRUE(f.errors().empty()) << test::Trace::join(f.errors());

        auto* cannon = f.engine.find("Cannon")->get_component<Ballpooling>();
        if (c.shots > 0) {
            // The last shot was pushed along the muzzle (+X) by a force over one step: 100 N * 0.02 s / 1 kg.
            ASSERT_TRUE(cannon->rb);
            EXPECT_NEAR(cannon->rb->velocity().x, 2.0f, 0.1f);
            EXPECT_TRUE(cannon->rb->object().active_self());
        } else {
            EXPECT_FALSE(cannon->rb);
        }
    }
}

TEST_F(PropsTest, AHandedOutBallWakesAtThePoseAskedFor) {
    ASSERT_TRUE(boot_objects(pooler(pool("ball", 2)))) << test::Trace::join(errors());
    frames(1);
    auto* p = Zed_ObjectPooler::instance.get();
    ASSERT_NE(p, nullptr);
    for (auto& ball : p->poolDictionary["ball"]) EXPECT_FALSE(ball->active_self());  // made asleep
    eng::Object* got = p->SpawnFromPool("ball", {3, 4, 5}, eng::euler(0, 90, 0));
    ASSERT_NE(got, nullptr);
    EXPECT_TRUE(got->active_self());
    EXPECT_NEAR(glm::distance(got->transform().position(), eng::Vec3(3, 4, 5)), 0.0f, 1e-4f);
    EXPECT_NEAR(got->transform().euler_angles().y, 90.0f, 1e-3f);
    EXPECT_EQ(p->SpawnFromPool("nothing", {}, eng::identity_quat()), nullptr);

}

TEST(PropsTable, APoolSizeOutOfRangeIsRefusedAtTheDoor) {
  for (int size : {-1, 10001}) {
    World f;
    EXPECT_FALSE(f.boot_objects(pooler(pool("ball", size))));
    std::string said = test::Trace::join(f.errors());
    EXPECT_NE(said.find("/_pools/0"), std::string::npos) << said;
    EXPECT_NE(said.find("pool size from 0"), std::string::npos) << said;
  }
}

TEST_F(PropsTest, TheStackPoolHandsOutTheLastBallPutBackAndNeverOneBallTwice) {
    ASSERT_TRUE(boot_objects(R"({"name": "Balls", "components": [{"type": "BallPool", "ballTemplate": "test-props/ball.json"}]},
                                {"name": "Empty", "components": [{"type": "BallPool"}]})"))
        << test::Trace::join(errors());
    frames(1);
    auto* pool = engine.find("Balls")->get_component<BallPool>();
    eng::Object* a = pool->GetBall();
    eng::Object* b = pool->GetBall();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);  // none waiting: each is a new copy
    EXPECT_TRUE(a->active_self() && b->active_self());
    pool->ReturnBall(a);
    pool->ReturnBall(b);
    pool->ReturnBall(b);  // twice: still waits once
    EXPECT_FALSE(b->active_self());
    EXPECT_EQ(pool->inactiveBalls.size(), 2u);
    EXPECT_EQ(pool->GetBall(), b);  // last in, first out
    EXPECT_EQ(pool->GetBall(), a);
    EXPECT_TRUE(a->active_self());
    pool->ReturnBall(a);
    eng::destroy(a);  // gone while it waited: passed over
    frames(1);
    eng::Object* c = pool->GetBall();
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c, b);
    pool->ReturnBall(nullptr);
    EXPECT_EQ(engine.find("Empty")->get_component<BallPool>()->GetBall(), nullptr);  // no template, nothing waiting
}

std::string tiles(int n, bool warning) {
    std::string objects, list;
    for (int i = 0; i < n; ++i) {
        std::string name = "T" + std::to_string(i);
        objects += R"(, {"name": ")" + name + R"(", "position": [)" + std::to_string(2 * i) + ", 0, 1]}";
        list += (i ? ", \"" : "\"") + name + "\"";
    }
    return R"({"name": "Floor", "components": [{"type": "Tile", "objectsToTurnOff": [)" + list + "]" +
           (warning ? R"(, "TileParticle": "test-props/warning.json")" : "") + "}]}" + objects;
}

TEST(PropsTable, TilesGoOneEveryFourSecondsEachWarnedBeforeItGoesDownToNone) {
    struct Case {
        int tiles;
        bool warning;
    };
    for (Case c : {Case{5, true}, Case{1, true}, Case{3, false}, Case{0, true}}) {
        SCOPED_TRACE("tiles " + std::to_string(c.tiles) + (c.warning ? " warned" : " unwarned"));
        World f;
        ASSERT_TRUE(f.boot_objects(tiles(c.tiles, c.warning)))
            << test::Trace::join(f.errors());
        std::map<std::string, double> warned_at, gone_at;
        for (int frame = 0; frame < static_cast<int>((4.0 * c.tiles + 1) / test::kFrame); ++frame) {
            f.frames(1);
            double now = f.engine.time().time;
            if (eng::Object* w = f.engine.find("TileWarning"))
                for (int i = 0; i < c.tiles; ++i) {
                    eng::Object* t = f.engine.find("T" + std::to_string(i));
                    if (t->active_self() && glm::distance(t->transform().position(), w->transform().position()) < 1e-4f)
                        warned_at.try_emplace(t->name(), now);
                }
            for (int i = 0; i < c.tiles; ++i) {
                eng::Object* t = f.engine.find("T" + std::to_string(i));
                if (!t->active_self()) gone_at.try_emplace(t->name(), now);
            }
        }
        auto* tile = f.engine.find("Floor")->get_component<Tile>();
        EXPECT_TRUE(tile->objectsToTurnOff.empty());
        ASSERT_EQ(static_cast<int>(gone_at.size()), c.tiles);  // every tile went
        std::vector<double> times;
        for (auto& [name, t] : gone_at) times.push_back(t);
        std::sort(times.begin(), times.end());
        for (std::size_t k = 0; k < times.size(); ++k) EXPECT_NEAR(times[k], 4.0 * static_cast<double>(k + 1), 0.03);
        if (c.warning) {
            for (auto& [name, t] : gone_at) {
                ASSERT_TRUE(warned_at.count(name)) << name;
                EXPECT_NEAR(t - warned_at[name], 4.0, 0.03) << name;
            }
        }
        EXPECT_EQ(f.engine.find("TileWarning"), nullptr);  // the last warning went with its tile
        // The draws: "<i>RandomTileNum" with i below the tiles left at that draw.
        std::vector<std::string> draws;
        for (auto& line : eng::log().texts(eng::LogChannel::Info))
            if (line.ends_with("RandomTileNum")) draws.push_back(line);
        ASSERT_EQ(static_cast<int>(draws.size()), c.tiles);
        for (int k = 0; k < c.tiles; ++k) EXPECT_LT(std::stoi(draws[static_cast<std::size_t>(k)]), c.tiles - k);
        EXPECT_TRUE(f.errors().empty()) << test::Trace::join(f.errors());
    }
}

}  // namespace
