// The slow motion of a hit on a computer fighter: it comes when two draws of
// 1..3 from the game's one random source agree (one hit in three), slows the
// game tenfold for 0.1 s of game time (a second of real time), and never
// outlives the fighter it started on. The player's fighter never slows the game.
#include <gtest/gtest.h>

#include "combat/hit_controller.h"
#include "platform/content/content.h"
#include "platform/content/template.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/hit_fighters.h"

namespace rumble::test {
namespace {

// A fighter reduced to its hit logic: nothing to push, only what a hit starts.
std::string dummy(bool player) {
    return std::string(R"({"name": "Dummy", "components": [{"type": "TestController"},
        {"type": "HitController", "canDie": false, "hitBodyParts": ["Part"], "IsPlayer": )") +
           (player ? "true" : "false") + R"(}], "children": [{"name": "Part"}]})";
}

struct Dummies {
    eng::Content content{fighter_content_root()};
    eng::Installed<eng::Content> content_in_use{content};
    Dummies() {
        register_hit_fighter_types(eng::Registry::global());
        content.add_virtual_file("test/computer.json", dummy(false));
        content.add_virtual_file("test/player.json", dummy(true));
    }
    HitController* spawn(bool player) {
        eng::Object* o = eng::instantiate(*content.load_template(player ? "test/player.json" : "test/computer.json"));
        return o->get_component<HitController>();
    }
    static bool hit(HitController& h) { return h.TakeHit(h.object().find("Part"), eng::Vec3(0), {1, 0, 0}, 2); }
};

// Whether a fresh engine of this seed slows the game at its first hit: the
// first two draws of the seed's sequence agree.
bool slows(std::uint64_t seed) {
    eng::Random r(seed);
    const int a = r.range(1, 4);
    return a == r.range(1, 4);
}

TEST(SlowMotion, OneHitInThreeOnAComputerFighterNeverOnThePlayersDrawnFromTheSeed) {
    Dummies d;
    int slowed = 0;
    constexpr int kSeeds = 600;
    for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
        for (bool player : {false, true}) {
            eng::Engine engine(eng::EngineConfig{seed});
            eng::log().clear();
            HitController* h = d.spawn(player);
            ASSERT_TRUE(Dummies::hit(*h));
            const bool slow = eng::log().contains("Slow");
            EXPECT_EQ(slow, !player && slows(seed)) << "seed " << seed << (player ? " player" : " computer");
            EXPECT_FLOAT_EQ(engine.time().time_scale, slow ? 0.1f : 1.0f);
            slowed += slow;
        }
    }
    // 1/3 of 600 is 200; the binomial spread is about 11.5.
    EXPECT_GT(slowed, 160);
    EXPECT_LT(slowed, 240);
}

std::uint64_t first_slow_seed() {
    std::uint64_t seed = 1;
    while (!slows(seed)) ++seed;
    return seed;
}

struct SlowMotionRun : ::testing::Test, Dummies, EngineFixture {
    SlowMotionRun() : EngineFixture(first_slow_seed()) { eng::log().clear(); }
};

TEST_F(SlowMotionRun, LastsASecondOfRealTimeAtATenthOfTheSpeedThenAllIsBackToOne) {
    HitController* h = spawn(false);
    ASSERT_TRUE(hit(*h));
    ASSERT_EQ(eng::log().texts(eng::LogChannel::Info), std::vector<std::string>{"Slow"});
    double real = 0;
    const double game_from = engine.time().time;
    while (engine.time().time_scale < 1 && real < 5) {
        EXPECT_FLOAT_EQ(engine.time().time_scale, 0.1f);
        frames(1);
        real += kFrame;
    }
    EXPECT_NEAR(real, 1.0, 0.03) << "a second of real time";
    EXPECT_NEAR(engine.time().time - game_from, 0.1, 0.003) << "a tenth of a second of game time";
    EXPECT_EQ(eng::log().texts(eng::LogChannel::Info), (std::vector<std::string>{"Slow", "fast"}));
}

TEST_F(SlowMotionRun, AFighterThatGoesInTheMiddleOfItsSlowMotionTakesItAway) {
    HitController* h = spawn(false);
    ASSERT_TRUE(hit(*h));
    frames(10);
    ASSERT_FLOAT_EQ(engine.time().time_scale, 0.1f);
    eng::destroy(&h->object());
    frames(1);
    EXPECT_FLOAT_EQ(engine.time().time_scale, 1.0f);
    frames(100);
    EXPECT_FLOAT_EQ(engine.time().time_scale, 1.0f);
}

}  // namespace
}  // namespace rumble::test
