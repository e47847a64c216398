// The fist: its velocity samples, which contacts land a hit (another fighter's
// body part, during the striker's attack, on an opponent or a neutral fighter,
// once per attack), which are ignored (its own ragdoll, anything that is not a
// fighter's ragdoll, a fighter without hit logic), and a real punch landing.
#include "combat/enemy_collective_controller.h"
#include "platform/core/log.h"
#include "platform/physics/collision.h"
#include "tests/combat/hit_fixture.h"

namespace rumble::test {
namespace {

using HandTest = HitFixture;

// A contact of `fist` with `other`'s collider, as the physics world delivers it.
void touch(Hand& fist, eng::Object& other) {
    // Built from the fist's side: `object` and `collider` belong to what was touched,
    // `this_collider` to the fist. The hook is then called directly, without a physics step, so a
    // test decides exactly which contacts occur and in what order.
    eng::Collision c;
    c.collider = other.get_component<eng::Collider>();
    c.object = &other;
    c.this_collider = fist.object().get_component<eng::Collider>();
    eng::ContactPoint p;
    p.point = other.transform().position();
    c.contacts.push_back(p);
    eng::Hooks::collision_enter(fist, c);
}

// A fist anywhere, on an object of its own: for the samples alone.
class LooseFist : public Hand {
public:
    using Hand::fixed_update;
};

TEST_F(HandTest, TheFirstStepOnlyLearnsWhereTheFistIsAndAStepOfNoLengthMeasuresNothing) {
    HitFighter f = fighters.spawn(0, false, {30, 0, -20});
    frames(1);
    Hand* fist = f.hand("Hand.R");
    // The fist has no earlier position on its first step. Measured from the origin, 36 m in one
    // step would be far above the 3 m/s allowed for a settling fist.
    EXPECT_LT(eng::length(fist->velocities[0]), 3.0f) << "not the jump from the origin to 36 m away";
    EXPECT_LT(eng::length(fist->Velocity()), 3.0f);

    eng::Object* o = object("Fist");
    o->transform().set_position({5, 1, 5});
    auto* loose = o->add_component<LooseFist>();
    loose->fixed_update();
    EXPECT_EQ(loose->Velocity(), eng::Vec3(0));
    o->transform().set_position({5.1f, 1, 5});
    // A step of length 0 would divide the 0.1 m moved by zero. The real step length is put back
    // right after, as the next sample needs it.
    engine.time().fixed_delta_time = 0;
    loose->fixed_update();
    engine.time().fixed_delta_time = eng::Time::kFixedStep;
    EXPECT_TRUE(finite(loose->velocities[0]) && finite(loose->velocities[1]));
    EXPECT_EQ(loose->Velocity(), eng::Vec3(0)) << "no sample from a step of no length";
    o->transform().set_position({5.2f, 1, 5});
    loose->fixed_update();
    // The newest sample sits at index 0. It spans 5.1 to 5.2, so 0.1 m: the step of no length gave
    // no sample but did move the remembered position on, otherwise this would be 0.2 m.
    EXPECT_NEAR(loose->velocities[0].x, 0.1f / eng::Time::kFixedStep, 1e-3f);
    // The mean of this sample and the empty one before it: (0.1 + 0) / 2 = 0.05 m per step.
    EXPECT_NEAR(loose->Velocity().x, 0.05f / eng::Time::kFixedStep, 1e-3f) << "the mean of the last two";
}

TEST_F(HandTest, ALandedTouchNeedsAnAttackAnotherTeamAStandingStrikerAndAFreshTarget) {
    struct Case {
        // Team 0 is a neutral fighter. Each refused row departs from the landing one in the
        // condition it names, so a failure points to one rule.
        const char* what;
        bool attacking;
        int striker_team, target_team;
        bool striker_down, struck_already;
        bool lands;
    } cases[] = {
        {"opponent during an attack", true, 1, 2, false, false, true},
        {"neutral fighter", true, 2, 0, false, false, true},
        {"not attacking", false, 1, 2, false, false, false},
        {"teammate", true, 2, 2, false, false, false},
        {"striker knocked out", true, 1, 2, true, false, false},
        {"struck already this attack", true, 1, 2, false, true, false},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const float x = 6.0f * static_cast<float>(i++);
        HitFighter striker = fighters.spawn(0, true, {x, 0, 0}, 0, R"({"canDie": false})");
        HitFighter target = fighters.spawn(1, false, {x, 0, 1}, 180, R"({"canDie": false})");
        frames(2);
        striker.controller->follow_animator = false;
        // No punch is animated here: the attack flag is set by hand after following the animator
        // is turned off, so that the animator's state does not decide it.
        striker.controller->isAttacking = c.attacking;
        striker.controller->TeamNum = c.striker_team;
        target.controller->TeamNum = c.target_team;
        if (c.striker_down) striker.hit->Die();
        if (c.struck_already) striker.hit->GiveHit(target.hit);
        const std::int64_t hits = MatchStats::hits;
        touch(*striker.hand("Hand.R"), *target.part("Spine"));
        EXPECT_EQ(MatchStats::hits - hits, c.lands ? 1 : 0);
        EXPECT_EQ(striker.hit->CanHitThisTarget(target.hit), false) << "either way, not again in this attack";
        eng::destroy(striker.root);
        eng::destroy(target.root);
        frames(1);
    }
}

TEST_F(HandTest, EachOpponentIsStruckOncePerAttackAndAgainAfterTheNextAttack) {
    HitFighter striker = fighters.spawn(0, true, {0, 0, 0}, 0);
    HitFighter target = fighters.spawn(1, false, {0, 0, 1}, 180, R"({"canDie": false})");
    HitFighter other = fighters.spawn(2, false, {1, 0, 1}, 180, R"({"canDie": false})");
    frames(2);
    striker.controller->follow_animator = false;
    striker.controller->isAttacking = true;
    striker.controller->TeamNum = 1;
    target.controller->TeamNum = other.controller->TeamNum = 2;
    const std::int64_t hits = MatchStats::hits;
    // Two hands on two parts of the same fighter still make one hit, since the record is kept per
    // fighter. The third touch is a different fighter and counts: 1 + 0 + 1 = 2.
    touch(*striker.hand("Hand.R"), *target.part("Spine"));
    touch(*striker.hand("Hand.L"), *target.part("Head"));
    touch(*striker.hand("Hand.R"), *other.part("Pelvis"));
    EXPECT_EQ(MatchStats::hits - hits, 2) << "the first fighter once, the second once";
    // Starts a new attack, which forgets who was struck, so the same target counts again: 3.
    striker.hit->Attack();
    touch(*striker.hand("Hand.L"), *target.part("Head"));
    EXPECT_EQ(MatchStats::hits - hits, 3);
}

TEST_F(HandTest, TouchesOfAnythingButAnotherFightersHitLogicAreIgnored) {
    HitFighter striker = fighters.spawn(0, true, {0, 0, 0});
    HitFighter target = fighters.spawn(1, false, {0, 0, 1}, 180);
    // A ragdoll with no fighter round it, and a fighter whose link has no hit logic.
    eng::Object* loose = object("Loose");
    // Named and nested like a fighter's part, but with no fighter around it, so a check on the
    // name alone would not refuse it.
    eng::Object* loose_part = object("Part", object("Ragdoll", loose));
    loose_part->add_component<eng::SphereCollider>();
    HitFighter unlinked = fighters.spawn(2, false, {2, 0, 1}, 180);
    unlinked.redirector->hitController.reset();
    frames(2);
    striker.controller->follow_animator = false;
    // Attack and teams are set so that a hit on either opponent would otherwise land; what was
    // touched is then the only reason left for refusing.
    striker.controller->isAttacking = true;
    striker.controller->TeamNum = 1;
    target.controller->TeamNum = unlinked.controller->TeamNum = 2;
    struct Case {
        const char* what;
        eng::Object* touched;
    } cases[] = {{"its own body part", striker.part("Spine")},
                 {"the other fighter's main capsule", target.body},
                 {"the floor", engine.find("Floor")},
                 {"a ragdoll without a Redirector", loose_part},
                 {"a Redirector without hit logic", unlinked.part("Spine")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        touch(*striker.hand("Hand.R"), *c.touched);
        EXPECT_EQ(MatchStats::hits, 0);
        EXPECT_FALSE(unlinked.hit->IsDead());
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(HandTest, APunchOfTheFistLandsOnceKnocksTheOpponentDownAndWinsANeutralOver) {
    for (int target_team : {2, 0}) {
        SCOPED_TRACE("target team " + std::to_string(target_team));
        HitFighter striker = fighters.spawn(0, true, {0, 0, 0});
        HitFighter target = fighters.spawn(1, false, {0, 0, 0.5f}, 180,
                                           target_team == 0 ? R"({"isNeutral": true})" : "");
        striker.controller->TeamNum = 1;
        target.controller->TeamNum = target_team;
        std::vector<std::pair<int, int>> switches;
        // `switches` is declared before `link`, so the connection object goes first at the end of
        // each round, before the list its callback writes to.
        auto link = EnemyCollectiveController::OnTeamSwitch.connect([&](int team, int id) { switches.push_back({team, id}); });
        frames(10);
        const std::int64_t hits = MatchStats::hits;
        // Opens the attack on the hit logic, then the animator is given the punch. From here the
        // contact comes from the moving fist in the physics world, not from touch().
        striker.hit->Attack();
        striker.animator->set_int("number", 0);
        striker.animator->set_bool("side", false);
        striker.animator->set_trigger("attack");
        frames(45);
        EXPECT_EQ(MatchStats::hits - hits, 1) << "one landed punch";
        EXPECT_TRUE(target.hit->IsDead());
        EXPECT_FALSE(striker.hit->IsDead());
        if (target_team == 0) {
            ASSERT_EQ(switches.size(), 1u);
            EXPECT_EQ(switches[0], std::make_pair(1, 0)) << "the player's team, the struck fighter's identity";
            EXPECT_TRUE(eng::log().contains("ssssssssssssssssssTeamNum 1 sss 0"));
        } else {
            EXPECT_TRUE(switches.empty());
        }
        // The target was spawned 0.5 m along +z, facing the striker at the origin, so growth in z
        // is movement away from it.
        const eng::Vec3 shove = target.main_body->position() - eng::Vec3(0, 0, 0.5f);
        EXPECT_GT(shove.z, 0.3f) << "pushed away from the striker";
        EXPECT_TRUE(all_finite());
        eng::destroy(striker.root);
        eng::destroy(target.root);
        frames(1);
        eng::log().clear();
    }
}

TEST_F(HandTest, EveryPunchOfTheClipsLandsOnAnOpponentHalfAMetreAhead) {
    // Three numbers times two sides gives the six punches, each with a new pair of fighters so
    // that no knock-down carries over.
    for (int number = 0; number < 3; ++number)
        for (bool left : {false, true}) {
            SCOPED_TRACE("punch " + std::to_string(number) + (left ? " left" : " right"));
            HitFighter striker = fighters.spawn(7, false, {0, 0, 0});
            HitFighter target = fighters.spawn(8, false, {0, 0, 0.5f}, 180);
            striker.controller->TeamNum = 2;
            target.controller->TeamNum = 3;
            frames(10);
            const std::int64_t hits = MatchStats::hits;
            striker.hit->Attack();
            striker.animator->set_int("number", number);
            striker.animator->set_bool("side", left);
            striker.animator->set_trigger("attack");
            frames(45);
            EXPECT_EQ(MatchStats::hits - hits, 1);
            EXPECT_TRUE(target.hit->IsDead());
            eng::destroy(striker.root);
            eng::destroy(target.root);
            frames(1);
            // Puts time back to full speed, so that 45 frames again cover a whole punch in the
            // next round, whatever the last hit did to the scale.
            engine.set_time_scale(1);
        }
}

}  // namespace
}  // namespace rumble::test
