// The headless autopilot: a thumb on the touch controls that walks the
// player's fighter to its opponent, whichever way the camera looks, punches
// it, keeps off the edge of the floor, and asks to stand up when down.
#include <gtest/gtest.h>

#include "app/autopilot.h"
#include "combat/enemy_controller.h"
#include "combat/fighter_controller.h"
#include "combat/hit_controller.h"
#include "platform/animation/animator.h"
#include "platform/camera/camera.h"
#include "platform/physics/rigidbody.h"
#include "tests/support/fight_fixture.h"

namespace {

using rumble::test::Fighter;
using rumble::test::Side;

struct AutopilotTest : ::testing::Test, rumble::test::FightFixture {
    eng::Object* camera = nullptr;

    AutopilotTest() : FightFixture(/*physics=*/true) {
        rumble::add_autopilot(engine);
        camera = object("Main Camera");
        camera->set_tag("MainCamera");
        camera->add_component<eng::Camera>();
    }
    // The camera a few metres behind `at`, looking along `yaw`.
    void look(eng::Vec3 at, float yaw) {
        eng::Quat q = eng::euler(20, yaw, 0);
        camera->transform().set_position_and_rotation(at + q * eng::Vec3(0, 0, -5), q);
    }
    Fighter opponent(eng::Vec3 at, float yaw = 180) {
        Fighter f = fighter(Side::Computer, at, yaw);
        f.enemy->TeamNum = 2;  // it has no target: it stands
        return f;
    }
    static eng::Vec3 feet(const Fighter& f) { return f.body.main_body->position(); }
};

TEST_F(AutopilotTest, WalksToTheOpponentWhicheverWayTheCameraLooksAndPunches) {
    struct Case {
        float camera_yaw;
        bool runs;  // the opponent lies within 45 degrees of the camera's forward: a full push up
    } cases[] = {{0, true}, {90, false}, {200, false}, {-30, true}, {-120, false}};
    float x = 0;
    for (auto& k : cases) {
        floor({x, 0, 3}, {12, 16});
        Fighter me = fighter(Side::Player, {x, 0, 0});
        Fighter foe = opponent({x, 0, 6});
        look(feet(me), k.camera_yaw);
        bool ran = false, punched = false;
        float closest = 100;
        for (int i = 0; i < frames_for(8); ++i) {
            frames(1);
            if (closest > 2) ran = ran || me.body.animator->get_bool("run");  // on the way there
            punched = punched || me.body.animator->current_state_info().is_tag("attack");
            closest = std::min(closest, eng::distance(feet(me), feet(foe)));
        }
        EXPECT_LT(closest, 0.9f) << "camera " << k.camera_yaw;
        EXPECT_TRUE(punched) << "camera " << k.camera_yaw;
        EXPECT_EQ(ran, k.runs) << "camera " << k.camera_yaw;
        EXPECT_GT(feet(me).y, -0.1f) << "still on the floor";
        eng::destroy(me.body.root);
        eng::destroy(foe.body.root);
        frames(1);
        x += 30;
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(AutopilotTest, KeepsOffTheEdgeOfTheFloor) {
    // The opponent waits across a gap: the way straight to it leads off the floor.
    floor({0, 0, -2}, {8, 7});    // ends at z = 1.5
    floor({0, 0, 5}, {8, 4});     // begins at z = 3
    Fighter me = fighter(Side::Player, {0, 0, 0});
    Fighter foe = opponent({0, 0, 4});
    look(feet(me), 0);
    float nearest_edge = 10;
    for (int i = 0; i < frames_for(8); ++i) {
        frames(1);
        nearest_edge = std::min(nearest_edge, 1.5f - feet(me).z);
    }
    EXPECT_GT(feet(me).y, -0.1f) << "never stepped off";
    EXPECT_GT(nearest_edge, 0) << "stayed on this side";
    EXPECT_LT(nearest_edge, 1.2f) << "it did go towards the opponent";
}

TEST_F(AutopilotTest, TurnsToAnOpponentThatMovedAQuarterSecondLateAsAPersonWould) {
    floor({0, 0, 0}, {16, 16});
    Fighter me = fighter(Side::Player, {0, 0, 0});
    Fighter foe = opponent({0, 0, 5});
    look(feet(me), 0);
    frames(frames_for(0.5f));
    ASSERT_GT(touch().axis("Vertical"), 0) << "on its way to the opponent ahead";
    // The opponent is behind all at once: the thumb pulls back only once it
    // has seen it there.
    foe.body.main_body->set_position(feet(me) + eng::Vec3(0, 0, -4));
    float waited = 0;
    while (touch().axis("Vertical") > 0 && waited < 2) {
        frames(1);
        waited += seconds(1);
    }
    EXPECT_LT(touch().axis("Vertical"), 0) << "it did turn";
    EXPECT_GE(waited, 0.2f) << "no person turns at once";
    EXPECT_LE(waited, 0.35f) << "nor this late";
}

TEST_F(AutopilotTest, PaysNoHeedToAFighterThatFellOutOfTheArena) {
    // A fallen fighter keeps falling, upright, far below: it is out of the
    // fight. The one left lies knocked out ahead; the thumb waits for it and
    // fights it, and never runs off towards the fallen one behind.
    floor({0, 0, 0}, {8, 8});
    Fighter me = fighter(Side::Player, {0, 0, 0});
    Fighter foe = opponent({0, 0, 2.5f});
    Fighter fallen = opponent({0, -30, -20});
    look(feet(me), 0);
    frames(5);
    foe.hit->Die();
    float furthest_back = 0, closest = 100;
    for (int i = 0; i < frames_for(8); ++i) {
        frames(1);
        furthest_back = std::min(furthest_back, feet(me).z);
        closest = std::min(closest, eng::distance(feet(me), feet(foe)));
    }
    EXPECT_LT(feet(fallen).y, -30.0f) << "the fallen one went on falling";
    EXPECT_GT(furthest_back, -0.5f) << "it went after the fallen fighter";
    EXPECT_LT(closest, 1.0f) << "it went to the one still in the fight";
    EXPECT_GT(feet(me).y, -0.1f);
}

TEST_F(AutopilotTest, PressesFire1ToStandUpWhenKnockedDown) {
    floor({0, 0, 0}, {12, 12});
    Fighter me = fighter(Side::Player, {0, 0, 0});
    Fighter foe = opponent({0, 0, 3});
    look(feet(me), 0);
    frames(5);
    me.hit->Die();
    // It sees the fighter lying once the body is down, lets go of the stick
    // and presses until the fighter is up.
    int presses_down = 0;
    bool stood = false;
    for (int i = 0; i < frames_for(6) && !stood; ++i) {
        frames(1);
        if (!me.hit->IsDead()) {
            stood = true;
        } else if (touch().button_down("Fire1")) {
            ++presses_down;
            EXPECT_EQ(touch().axis("Vertical"), 0) << "no steering while lying";
            EXPECT_EQ(touch().axis("Horizontal"), 0);
        }
    }
    EXPECT_TRUE(stood);
    EXPECT_GT(presses_down, 0) << "asked to stand up";
}

}  // namespace
