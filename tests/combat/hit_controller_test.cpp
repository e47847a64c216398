// A fighter's hit logic on the shipped characters with real physics: the
// pushes of a landed hit (part 500 on a computer fighter, 300 on the player's,
// body 350 sideways, directions only), knock-outs for fighters that can go
// down, the rest count that stands them up, the stand-up's heading, and a
// thousand hits that leave every body finite.
#include "combat/fighter_layers.h"
#include "platform/particles/particle_effect.h"
#include "tests/combat/hit_fixture.h"

namespace rumble::test {
namespace {

using HitControllerTest = HitFixture;

// Turns the main body's change of velocity back into momentum; parts use their own mass(). A push
// of 350 N s on 60 kg is a change of about 5.8 m/s.
constexpr float kBodyMass = 60;

// Each expected push is a unit direction times a constant. {3, 0, 4} has length 5, so its
// direction is (0.6, 0, 0.8): times 500 gives {300, 0, 400}, times 300 {180, 0, 240} and times 350
// {210, 0, 280}. The body's direction is flattened before it is normalized, so the rising fist {3,
// 4, 0} gives it the full 350 along x and not 210.
TEST_F(HitControllerTest, ALandedHitPushesThePartAlongTheFistAndTheBodySidewaysByDirectionOnly) {
    struct Case {
        const char* what;
        bool player;
        eng::Vec3 impulse;
        eng::Vec3 part_push, body_push;  // momentum given, N s
    } cases[] = {
        {"computer, level fist", false, {3, 0, 4}, {300, 0, 400}, {210, 0, 280}},
        {"player, level fist", true, {3, 0, 4}, {180, 0, 240}, {210, 0, 280}},
        {"slow fist, same push", false, {0.03f, 0, 0.04f}, {300, 0, 400}, {210, 0, 280}},
        {"rising fist: the body goes sideways only", false, {3, 4, 0}, {300, 400, 0}, {350, 0, 0}},
        {"straight up: no push on the body", false, {0, 5, 0}, {0, 500, 0}, {0, 0, 0}},
        {"fist at rest: lands, pushes nothing", false, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {"below the engine's length for a direction", false, {8e-6f, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HitFighter f = fighters.spawn(1, c.player, {4.0f * static_cast<float>(i++), 0, 0});
        frames(10);
        eng::Object* spine = f.part("Spine");
        auto* part = spine->get_component<eng::Rigidbody>();
        // Sampled just before the hit, so that whatever speed the fighter has from settling on the
        // floor drops out of the difference.
        const eng::Vec3 part_before = part->velocity(), body_before = f.main_body->velocity();
        const std::int64_t hits = MatchStats::hits;
        // Struck at the centre of mass, where a push adds no spin, so the change of velocity times
        // the mass is the whole push. No frame runs before the velocities are read again, which
        // keeps gravity and joints out of the sum.
        ASSERT_TRUE(f.hit->TakeHit(spine, part->world_center_of_mass(), c.impulse, 2));
        EXPECT_TRUE(HitController::hit);
        EXPECT_EQ(MatchStats::hits, hits + 1);
        const eng::Vec3 part_push = (part->velocity() - part_before) * part->mass();
        const eng::Vec3 body_push = (f.main_body->velocity() - body_before) * kBodyMass;
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(part_push[k], c.part_push[k], 3) << "part axis " << k;
            EXPECT_NEAR(body_push[k], c.body_push[k], 0.5f) << "body axis " << k;
        }
        eng::destroy(f.root);
        frames(1);
    }
}

// The fighter must not be able to die: a knocked-out one refuses further hits, and the second
// spark would never appear. Both hits use the same point, so the checks on sparks[0] hold
// whichever spark is found first.
TEST_F(HitControllerTest, EachLandedHitSparksAtItsPointAndTheSparksGoOnceTheyHavePlayed) {
    HitFighter f = fighters.spawn(0, true, {0, 0, 0}, 0, R"({"canDie": false})");
    frames(5);
    const eng::Vec3 at{0.1f, 0.7f, 0.2f};
    ASSERT_TRUE(f.hit->TakeHit(f.part("Spine"), at, {1, 0, 0}, 2));
    ASSERT_TRUE(f.hit->TakeHit(f.part("Head"), at, {1, 0, 0}, 2));
    auto sparks = engine.find_objects_of_type<eng::ParticleEffect>();
    ASSERT_EQ(sparks.size(), 2u);
    EXPECT_EQ(sparks[0]->object().transform().position(), at);
    EXPECT_EQ(sparks[0]->object().transform().rotation(), eng::identity_quat());
    EXPECT_EQ(sparks[0]->object().parent(), nullptr) << "on its own, not dragged along by the fighter";
    // One second of frames. The struck fighter is the player's, which never starts a slow motion,
    // so this is a full second of game time for the sparks too.
    frames(static_cast<int>(1.0f / kFrame));
    EXPECT_TRUE(engine.find_objects_of_type<eng::ParticleEffect>().empty()) << "a thousand hits leave no thousand sparks";
}

TEST_F(HitControllerTest, OnlyAFighterThatCanDieIsKnockedOutTheOtherIsShovedAndStands) {
    for (bool can_die : {true, false}) {
        SCOPED_TRACE(can_die ? "canDie" : "cannot die");
        HitFighter f = fighters.spawn(0, false, {0, 0, 0}, 0, can_die ? R"({"canDie": true})" : R"({"canDie": false})");
        frames(10);
        // The match counters are static and carry on from one fighter to the next, so only the
        // difference is compared. The controller's deaths belong to this one fighter and can be
        // checked as they are.
        const std::int64_t knockouts = MatchStats::knockouts;
        const eng::Vec3 from = f.main_body->position();
        ASSERT_TRUE(f.hit->TakeHit(f.part("Pelvis"), f.part("Pelvis")->transform().position(), {1, 0, 0}, 2));
        EXPECT_EQ(f.hit->IsDead(), can_die);
        EXPECT_EQ(f.hit->CanGetHit(), !can_die) << "a knocked-out fighter is nobody's target";
        EXPECT_EQ(f.mixer->is_limp(), can_die);
        EXPECT_EQ(f.animator->get_bool("dead"), can_die);
        EXPECT_EQ(f.controller->deaths, can_die ? 1 : 0);
        EXPECT_EQ(MatchStats::knockouts, knockouts + (can_die ? 1 : 0));
        frames(50);
        // The shove alone starts the body at 350 / 60, about 5.8 m/s, so half a metre in 50 frames
        // leaves plenty of room for friction and for the fall.
        EXPECT_GT(f.main_body->position().x - from.x, 0.5f) << "shoved along the fist either way";
        if (!can_die) {
            EXPECT_TRUE(upright(f));
            EXPECT_TRUE(f.animator->current_state_info().is_name("Default"));
        }
        eng::destroy(f.root);
        frames(1);
    }
}

TEST_F(HitControllerTest, APartThatDoesNotCountOrAFighterAlreadyDownTakesNothing) {
    HitFighter f = fighters.spawn(0, false);
    frames(10);
    struct Case {
        const char* what;
        eng::Object* go;
    } misses[] = {{"a fist: fist on fist is a block", f.part("Hand.R")},
                  {"the main capsule", f.body},
                  {"nothing", nullptr}};
    for (const auto& m : misses) {
        SCOPED_TRACE(m.what);
        // No frame runs between this sample and the check, so the velocities can be compared for
        // exact equality: any push at all would show.
        const eng::Vec3 v = f.main_body->velocity();
        EXPECT_FALSE(f.hit->TakeHit(m.go, {0, 0.5f, 0}, {1, 0, 0}, 2));
        EXPECT_FALSE(HitController::hit);
        EXPECT_FALSE(f.hit->IsDead());
        EXPECT_EQ(f.main_body->velocity(), v) << "no push";
    }
    ASSERT_TRUE(f.hit->TakeHit(f.part("Head"), {0, 0.9f, 0}, {1, 0, 0}, 2));
    // Taken after the knock-out, so it already holds the first hit's push; the refused second hit
    // must add nothing to it, nor a second death.
    const eng::Vec3 v = f.main_body->velocity();
    EXPECT_FALSE(f.hit->TakeHit(f.part("Spine"), {0, 0.7f, 0}, {1, 0, 0}, 2)) << "already down";
    EXPECT_EQ(f.main_body->velocity(), v);
    EXPECT_EQ(f.controller->deaths, 1);
}

// Knocked out, the root bone kept spinning for `rolling` seconds, then left to
// lie: it stands up deadTime after the root bone last moved, never before.
TEST_F(HitControllerTest, StandsUpDeadTimeAfterItsRootBoneComesToRestAndNotWhileItRolls) {
    // The second case tells a count from rest apart from a count from the knock-out: with deadTime
    // 1 and 2.5 s of rolling, the latter would stand the fighter up in the middle of the roll. In
    // the third it would end about 1.5 s after the rolling, not 2.5.
    struct Case {
        float dead_time;
        float rolling;  // seconds the root bone is kept moving
    } cases[] = {{1.0f, 0}, {1.0f, 2.5f}, {2.5f, 1.0f}};
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE("deadTime " + std::to_string(c.dead_time) + " rolling " + std::to_string(c.rolling));
        HitFighter f = fighters.spawn(3, false, {6.0f * static_cast<float>(i++), 0, 0}, 0,
                                      R"({"deadTime": )" + std::to_string(c.dead_time) + "}");
        frames(10);
        ASSERT_TRUE(f.hit->TakeHit(f.part("Spine"), f.part("Spine")->transform().position(), {0, 0, 1}, 2));
        auto* root = f.mixer->root_bone_rigidbody();
        double last_moving = engine.time().time, stood = -1;
        bool down_while_rolling = true;
        // Ends at the first frame that finds the fighter up. If it never rises, the cap stops the
        // loop with stood still at -1, and the assertion below reports it.
        for (int n = 0; n < 600 && stood < 0; ++n) {
            // Set again before each frame, because friction and joints would otherwise slow the
            // bone. 1.5 m/s is well above the 0.4 that counts as rest.
            if (n * kFrame < c.rolling) root->set_velocity({1.5f, 0, 0});  // dragged along the floor
            frames(1);
            // The moment of rest is measured with the same two limits that Revive applies, since
            // how long the ragdoll goes on moving after the push differs from case to case. The
            // last frame above either limit starts the expected count.
            if (eng::length(root->velocity()) > 0.4f || eng::length(root->angular_velocity()) > 2.0f)
                last_moving = engine.time().time;
            if (!f.hit->IsDead()) {
                stood = engine.time().time;
                if (n * kFrame < c.rolling) down_while_rolling = false;
            }
        }
        ASSERT_GT(stood, 0) << "never stood up";
        EXPECT_TRUE(down_while_rolling);
        EXPECT_NEAR(stood - last_moving, c.dead_time, 0.05);
        EXPECT_TRUE(f.animator->get_bool("dead") == false);
        EXPECT_EQ(f.mixer->state(), "default");
        eng::destroy(f.root);
        frames(1);
    }
}

TEST_F(HitControllerTest, AKnockOutAndStandUpLeaveTheFighterWholeUprightAndHittableASecondLater) {
    HitFighter f = fighters.spawn(5, false, {0, 0, 0});
    frames(20);
    // Kept in the body's own frame, so the comparison at the end holds wherever the fighter stands
    // up and whichever way it then faces.
    std::vector<eng::Vec3> layout;  // each part in the body's frame, standing
    for (eng::Object* p : f.parts) layout.push_back(f.body->transform().inverse_transform_point(p->transform().position()));
    ASSERT_TRUE(f.hit->TakeHit(f.part("Spine"), f.part("Spine")->transform().position(), {1, 0, 1}, 2));
    int n = 0;
    while (f.hit->IsDead() && n++ < 1000) frames(1);
    ASSERT_FALSE(f.hit->IsDead()) << "still down after 20 s";
    EXPECT_FALSE(f.hit->CanGetHit()) << "not a target at once";
    // The two waits bracket the one second of protection: still no target after 0.9 s, a target
    // again after 1.1 s.
    frames(static_cast<int>(0.9f / kFrame));
    EXPECT_FALSE(f.hit->CanGetHit());
    frames(static_cast<int>(0.2f / kFrame));
    EXPECT_TRUE(f.hit->CanGetHit()) << "a target again 1 s after standing up";
    // Time for the ragdoll to blend back into the animation; the weight of 1 and the part
    // positions below are only due once that is over.
    frames(100);
    EXPECT_TRUE(f.animator->current_state_info().is_name("Default"));
    EXPECT_FLOAT_EQ(f.mixer->animation_weight(), 1);
    EXPECT_TRUE(upright(f));
    const eng::Vec3 pelvis = f.part("Pelvis")->transform().position();
    EXPECT_NEAR(f.main_body->position().x, pelvis.x, 0.1f) << "the body stood up where the ragdoll lay";
    EXPECT_NEAR(f.main_body->position().z, pelvis.z, 0.1f);
    for (std::size_t k = 0; k < f.parts.size(); ++k)
        EXPECT_LT(eng::distance(f.body->transform().inverse_transform_point(f.parts[k]->transform().position()), layout[k]),
                  0.06f)
            << f.parts[k]->name() << " back in its place";
    EXPECT_TRUE(f.hit->TakeHit(f.part("Spine"), f.part("Spine")->transform().position(), {1, 0, 0}, 2))
        << "and it can be knocked out again";
    EXPECT_TRUE(all_finite());
}

// While a fighter lies knocked out its main body follows the pelvis, and the
// ragdoll hangs under that body. In slow motion many frames pass between two
// physics steps; the body's move must not drag the limp parts along with it,
// or each frame moves the pelvis on by its offset from the body and the
// fighter slides away far faster than it flies.
TEST_F(HitControllerTest, AKnockedOutFighterInSlowMotionLiesWherePhysicsPutsItNotWhereTheBodyDragsIt) {
    // The furthest travel at full speed, index 0, and in slow motion, index 1.
    float travelled[2] = {0, 0};
    for (int slow = 0; slow < 2; ++slow) {
        HitFighter f = fighters.spawn(3, false, {8.0f * static_cast<float>(slow), 0, 0});
        frames(10);
        const eng::Vec3 start = f.part("Pelvis")->transform().position();
        ASSERT_TRUE(f.hit->TakeHit(f.part("Spine"), f.part("Spine")->transform().position(), {0, 0, 1}, 2));
        // Set after the hit, because a hit on a computer fighter can change the time scale itself.
        engine.set_time_scale(slow ? 0.1f : 1.0f);
        // Half a second of game time either way: five seconds of frames in slow motion.
        const int n = static_cast<int>((slow ? 5.0f : 0.5f) / kFrame);
        float furthest = 0;
        for (int k = 0; k < n; ++k) {
            frames(1);
            const eng::Vec3 at = f.part("Pelvis")->transform().position();
            // Height is left out, since falling to the floor is no sliding. Keeping the maximum
            // catches a slide that later comes back.
            furthest = std::max(furthest, eng::length(eng::Vec3(at.x - start.x, 0, at.z - start.z)));
        }
        travelled[slow] = furthest;
        engine.set_time_scale(1);
        eng::destroy(f.root);
        frames(1);
    }
    EXPECT_LT(travelled[1], travelled[0] + 0.5f) << "slow motion carried the body " << travelled[1] << " m against "
                                                 << travelled[0] << " m at full speed";
}

// A fighter lying with its pelvis at a floor's edge (the ring's hole): the
// ragdoll lies on the floor, the main body waiting under the pelvis has none.
// Left to drop, that body fell out of the arena alone and at the stand-up
// pulled the ragdoll after it far below the fall trigger, and the match never
// ended. Here the ground is swapped, once the fighter lies still, for one only
// body parts meet. The body waits at the floor's height; a ragdoll that falls
// takes it down along with it.
TEST_F(HitControllerTest, AKnockedOutFightersBodyWaitsAtTheFloorWhereOnlyTheRagdollLiesAndFallsWithTheRagdoll) {
    HitFighter f = fighters.spawn(3, false, {0, 0, 0}, 0, R"({"deadTime": 30})");
    frames(10);
    ASSERT_TRUE(f.hit->TakeHit(f.part("Spine"), f.part("Spine")->transform().position(), {0, 0, 1}, 2));
    frames(static_cast<int>(2.0f / kFrame));  // lying still
    ASSERT_TRUE(f.hit->IsDead());
    eng::Object* parts_floor = object("PartsFloor");
    parts_floor->set_layer(kBodyPartLayer);
    parts_floor->transform().set_position({0, -0.5f, 0});
    parts_floor->add_component<eng::BoxCollider>()->size = {80, 1, 80};
    engine.find("Floor")->set_active(false);
    frames(static_cast<int>(1.5f / kFrame));
    eng::Rigidbody* root = f.mixer->root_bone_rigidbody();
    ASSERT_GT(root->position().y, 0) << "the ragdoll lies on the parts' floor";
    EXPECT_GT(f.main_body->position().y, -0.35f) << "the waiting body dropped through the floor";
    parts_floor->set_active(false);
    frames(static_cast<int>(1.5f / kFrame));
    const float pelvis_y = root->position().y;
    ASSERT_LT(pelvis_y, -5) << "the ragdoll fell";
    EXPECT_NEAR(f.main_body->position().y, pelvis_y, 1.0f) << "the body fell with it";
}

// What decides is how much of the pelvis's forward lies in the floor plane. Pitched 60 degrees,
// cos 60 = 0.5 of it is left, enough for a heading; at 87 degrees only about 0.05 is left and the
// old heading stays. At 90 there is nothing to normalize, and a heading taken from it could turn
// into NaN.
TEST_F(HitControllerTest, StandingUpItFacesAwayFromThePelvisOrKeepsItsHeadingWhenThePelvisPointsUp) {
    struct Case {
        const char* what;
        eng::Vec3 pelvis;  // Euler degrees of the lying pelvis
        bool keeps;        // keeps the heading it had
    } cases[] = {
        {"on its side, pelvis turned 40 degrees", {0, 40, 90}, false},
        {"half sitting", {-60, 20, 0}, false},
        {"on its back", {-90, 0, 0}, true},
        {"on its back, a little tilted", {-87, 30, 0}, true},
        {"on its front", {90, 0, 0}, true},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Spawned at a heading of 70 degrees, so that a kept heading cannot be mistaken for a
        // reset to zero.
        HitFighter f = fighters.spawn(2, false, {4.0f * static_cast<float>(i++), 0, 0}, 70);
        frames(10);
        // A zero impulse still lands and knocks the fighter out, but pushes nothing, so only the
        // pose set below matters.
        ASSERT_TRUE(f.hit->TakeHit(f.part("Spine"), f.part("Spine")->transform().position(), {0, 0, 0}, 2));
        const eng::Quat heading = f.main_body->rotation();
        auto* root = f.mixer->root_bone_rigidbody();
        root->set_rotation(eng::euler(c.pelvis));
        // Every part is stopped, and no frame runs before Revive, so neither joints nor gravity
        // can turn the pelvis away from the case's angles or break the condition of rest.
        for (eng::Object* p : f.parts) {
            p->get_component<eng::Rigidbody>()->set_velocity(eng::Vec3(0));
            p->get_component<eng::Rigidbody>()->set_angular_velocity(eng::Vec3(0));
        }
        f.hit->Revive();  // at rest: stands up now
        ASSERT_FALSE(f.hit->IsDead());
        const eng::Vec3 fwd = f.main_body->rotation() * eng::kForward;
        ASSERT_TRUE(finite(fwd));
        EXPECT_NEAR(fwd.y, 0, 1e-4f) << "no tilt";
        if (c.keeps) {
            EXPECT_GT(eng::dot(fwd, heading * eng::kForward), 0.9999f);
        } else {
            // Worked out from the case's angles, not read from the fighter: forward, flattened,
            // normalized and reversed.
            const eng::Vec3 pf = eng::euler(c.pelvis) * eng::kForward;
            EXPECT_GT(eng::dot(fwd, -eng::normalized({pf.x, 0, pf.z})), 0.9999f);
        }
        eng::destroy(f.root);
        frames(1);
    }
}

TEST_F(HitControllerTest, ReviveStandsUpOnlyAKnockedOutFighterAtRest) {
    HitFighter f = fighters.spawn(4, false);
    frames(10);
    f.hit->Revive();  // standing: nothing waits in the animator for the next knock-out
    ASSERT_TRUE(f.hit->TakeHit(f.part("Spine"), f.part("Spine")->transform().position(), {0, 0, 1}, 2));
    frames(3);
    EXPECT_TRUE(f.hit->IsDead()) << "a stale stand-up would have cut the knock-out short";
    EXPECT_TRUE(f.animator->current_state_info().is_name("Limp"));
    f.mixer->root_bone_rigidbody()->set_velocity({0, 0, 1});
    f.hit->Revive();
    EXPECT_TRUE(f.hit->IsDead()) << "moving: the player's request to stand is refused";
}

// The last case shows that lengths are compared, not sums of axes: (0.28, 0, 0.28) is 0.396 m/s
// and (1.4, 0, 1.4) is 1.98 rad/s, both just inside, though their components add up to 0.56 and
// 2.8.
TEST_F(HitControllerTest, RestMeansTheRootBoneBelowPointFourMetresAndTwoRadiansPerSecond) {
    struct Case {
        eng::Vec3 velocity, spin;
        bool stands;
    } cases[] = {{{0.39f, 0, 0}, {0, 0, 0}, true},  {{0, 0, 0.41f}, {0, 0, 0}, false},
                 {{0, 0, 0}, {0, 1.99f, 0}, true},  {{0, 0, 0}, {2.01f, 0, 0}, false},
                 {{0.28f, 0, 0.28f}, {1.4f, 0, 1.4f}, true}};
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(i);
        HitFighter f = fighters.spawn(4, false, {4.0f * static_cast<float>(i++), 0, 0});
        frames(5);
        ASSERT_TRUE(f.hit->TakeHit(f.part("Spine"), f.part("Spine")->transform().position(), {0, 0, 0}, 2));
        auto* root = f.mixer->root_bone_rigidbody();
        root->set_velocity(c.velocity);
        root->set_angular_velocity(c.spin);
        // Called before any frame runs, so the speeds tested are exactly the ones set above.
        f.hit->Revive();
        EXPECT_EQ(!f.hit->IsDead(), c.stands);
        eng::destroy(f.root);
        frames(1);
    }
}

TEST_F(HitControllerTest, AThousandHitsOfEveryKindLeaveEveryBodyFinite) {
    std::vector<HitFighter> crowd;
    // Fighter 0 is the player's; 1 and 3 cannot die, so they go on taking hits while the others
    // may be lying down.
    for (int k = 0; k < 4; ++k)
        crowd.push_back(fighters.spawn(k, k == 0, {1.2f * static_cast<float>(k), 0, 0}, 0,
                                       k % 2 ? R"({"canDie": false})" : ""));
    frames(5);
    // Directions that are hard to normalize: none at all, a huge one, one too short, and one
    // straight down with no sideways part. The last is an ordinary one.
    const eng::Vec3 odd[] = {{0, 0, 0}, {0, 1e9f, 0}, {1e-7f, 0, 0}, {0, -3, 0}, {-2, 0.5f, 7}};
    int landed = 0;
    for (int n = 0; n < 1000; ++n) {
        HitFighter& f = crowd[static_cast<std::size_t>(n % 4)];
        eng::Object* part = f.parts[static_cast<std::size_t>(eng::random().range(0, static_cast<int>(f.parts.size())))];
        // Every seventh hit takes the next odd impulse in turn: n = 0, 7, 14 use entries 0, 1, 2.
        // That makes 143 of the thousand.
        const eng::Vec3 impulse = n % 7 == 0 ? odd[(n / 7) % 5]
                                             : eng::Vec3(eng::random().range(-9.f, 9.f), eng::random().range(-9.f, 9.f),
                                                         eng::random().range(-9.f, 9.f));
        landed += f.hit->TakeHit(part, part->transform().position(), impulse, 2);
        engine.set_time_scale(1);  // slow motions would stretch this test to minutes
        // Only one frame for every three hits, so pushes pile up between physics steps.
        if (n % 3 == 0) frames(1);
    }
    frames(200);
    // Refused hits are expected, but if nearly all were refused the finite bodies would prove
    // nothing.
    EXPECT_GT(landed, 300);
    EXPECT_TRUE(all_finite());
    for (auto& f : crowd) {
        EXPECT_TRUE(finite(f.hand("Hand.L")->Velocity()));
        EXPECT_TRUE(finite(f.hand("Hand.R")->Velocity()));
    }
}

}  // namespace
}  // namespace rumble::test
