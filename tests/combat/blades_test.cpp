// The blades: a kinematic hazard that strikes whoever it touches with no team
// of its own, pushing towards world -x, again on every new contact, and never
// wins a neutral fighter over.
#include "combat/blades.h"
#include "combat/enemy_collective_controller.h"
#include "tests/combat/hit_fixture.h"

namespace rumble::test {
namespace {

using BladesTest = HitFixture;

struct Blade {
    eng::Object* object = nullptr;
    eng::Rigidbody* rb = nullptr;
};

Blade make_blade(HitFixture& t, eng::Vec3 at) {
    Blade b;
    b.object = t.object("Blades");
    b.object->transform().set_position(at);
    b.rb = b.object->add_component<eng::Rigidbody>();
    b.rb->set_is_kinematic(true);
    b.object->add_component<eng::BoxCollider>()->size = {0.6f, 0.1f, 0.6f};
    b.object->add_component<Blades>()->rb = b.rb;
    return b;
}

// Sweeps the blade through where the fighter stands, from +x to -x at 4 m/s,
// then lifts it back over and waits for the fighter to stop sliding.
void sweep(HitFixture& t, Blade& b, const HitFighter& f) {
    const eng::Vec3 at = f.main_body->position();
    for (float x = 1.0f; x >= -1.0f; x -= 0.08f) {
        b.rb->move_position({at.x + x, 0.6f, at.z});
        t.frames(1);
    }
    b.rb->move_position({at.x, 3, at.z});
    t.frames(1);
    b.rb->move_position({at.x + 1.5f, 3, at.z});
    t.frames(150);  // the shove fades
}

TEST_F(BladesTest, EveryNewContactStrikesTowardsMinusXWithoutTeamOrAttack) {
    HitFighter f = fighters.spawn(6, false, {0, 0, 0}, 0, R"({"isNeutral": true, "canDie": false})");
    f.controller->TeamNum = 0;
    int switches = 0;
    auto link = EnemyCollectiveController::OnTeamSwitch.connect([&](int, int) { ++switches; });
    Blade b = make_blade(*this, {1.5f, 3, 0});
    frames(10);
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE("pass " + std::to_string(pass));
        const std::int64_t hits = MatchStats::hits;
        const eng::Vec3 from = f.main_body->position();
        sweep(*this, b, f);
        EXPECT_GE(MatchStats::hits - hits, 1) << "struck again on this sweep";
        EXPECT_LT(f.main_body->position().x - from.x, -0.3f) << "shoved towards -x";
    }
    EXPECT_EQ(switches, 0) << "blades win nobody over";
    EXPECT_TRUE(f.hit->isNeutral);
    EXPECT_TRUE(all_finite());
}

TEST_F(BladesTest, AFighterThatCanDieGoesDownAtTheFirstContactAndIsSparedWhileDown) {
    HitFighter f = fighters.spawn(6, false);
    Blade b = make_blade(*this, {3, 0.6f, 0});
    frames(10);
    const std::int64_t hits = MatchStats::hits;
    b.rb->move_position({0, 0.6f, 0});
    frames(2);
    EXPECT_TRUE(f.hit->IsDead());
    EXPECT_EQ(MatchStats::hits - hits, 1) << "the other parts it touched in that step find the fighter down";
    b.rb->move_position({3, 0.6f, 0});
    frames(3);
    const eng::Vec3 lying = f.part("Pelvis")->transform().position();
    b.rb->move_position({lying.x, 0.2f, lying.z});
    frames(3);
    EXPECT_EQ(MatchStats::hits - hits, 1);
}

}  // namespace
}  // namespace rumble::test
