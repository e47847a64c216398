// The player's fighter: the stick taken in the camera's heading, running,
// punching and chaining punches, the stand-up request, the head's look-at,
// and the victory that ends all input.
#include <gtest/gtest.h>

#include <cmath>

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

struct FighterControllerTest : ::testing::Test, rumble::test::FightFixture {
    eng::Object* camera = nullptr;

    FighterControllerTest() {
        camera = object("Main Camera");
        camera->set_tag("MainCamera");
        camera->add_component<eng::Camera>();
    }
    // The camera looks along `yaw` degrees, tilted down as the fight camera is.
    void look(float yaw) { camera->transform().set_rotation(eng::euler(20, yaw, 0)); }
    // Both axes keep their values until the next call, so one call steers for as many frames as a
    // test then runs.
    void stick(float h, float v) {
        touch().set_axis("Horizontal", h);
        touch().set_axis("Vertical", v);
    }
    // Presses "Fire1"; the press is read in the frame after.
    void punch() {
        // When this returns the press has been taken, and "side" can be read at once. The
        // animator's state follows a frame later, which is why the tests run another frame before
        // looking at it.
        touch().press("Fire1");
        frames(1);
    }
    static eng::Vec3 facing(const Fighter& f) { return f.body.main_body->rotation() * eng::kForward; }
    static eng::AnimatorStateInfo state(const Fighter& f) { return f.body.animator->current_state_info(); }
};

TEST_F(FighterControllerTest, StickMovesRelativeToTheCamerasHeading) {
    struct Case {
        float camera_yaw;
        eng::Vec2 stick;
        eng::Vec3 way;  // wanted world direction
        float velocity;
        bool run;
    } cases[] = {
        {90, {1, 0}, {0, 0, -1}, 1, false},                      // camera along +x, stick right: world -z
        {90, {0, 1}, {1, 0, 0}, 1, true},                        // stick fully up: away from the camera, running
        {0, {0.7f, 0.7f}, {0.7071f, 0, 0.7071f}, 0.7f, false},   // diagonal is no faster than straight
        {180, {0, -0.5f}, {0, 0, 1}, 0.5f, false},               // pulled back: towards the camera
        {0, {-1, 0.999f}, {-0.7075f, 0, 0.7068f}, 1, false},     // not quite up: walks
    };
    for (auto& k : cases) {
        look(k.camera_yaw);
        Fighter f = fighter(Side::Player, {0, 0, 0});
        stick(k.stick.x, k.stick.y);
        frames(1);
        eng::Animator& a = *f.body.animator;
        // In the table the velocity is the larger of the two axes, not the stick's length: (0.7,
        // 0.7) gives 0.7, where the length would be 0.99. Running needs the vertical axis at 1;
        // 0.999 still walks.
        EXPECT_FLOAT_EQ(a.get_float("velocity"), k.velocity) << k.camera_yaw << " " << k.stick.x << "," << k.stick.y;
        EXPECT_EQ(a.get_bool("run"), k.run) << k.camera_yaw << " " << k.stick.x << "," << k.stick.y;
        // The angle from straight ahead as a share of half a turn, positive to the right: a way of
        // +x from a start facing +z is 90 degrees, so 0.5.
        float bearing = eng::signed_angle(eng::kForward, k.way, eng::kUp) / 180;  // it starts facing +z
        float direction = a.get_float("direction");
        if (std::fabs(bearing) > 0.999f) direction = std::fabs(direction);  // straight behind: either way round
        EXPECT_NEAR(direction, std::fabs(bearing) > 0.999f ? 1.0f : bearing, 1e-3);
        // Within 1e-3 of 1, the dot product allows about 2.6 degrees between the facing and the
        // wanted way.
        frames(60);
        EXPECT_NEAR(eng::dot(facing(f), k.way), 1, 1e-3) << "turned to where the stick sends it";

        // Let go: standing, facing the same way.
        stick(0, 0);
        frames(30);
        EXPECT_EQ(a.get_float("velocity"), 0);
        EXPECT_NEAR(eng::dot(facing(f), k.way), 1, 1e-3) << "keeps its facing";
        eng::destroy(f.body.root);
        frames(1);
    }
}

TEST_F(FighterControllerTest, PunchesOnFire1AndChainsOnlyPastHalfThePunch) {
    Fighter f = fighter(Side::Player, {0, 0, 0});
    Fighter foe = fighter(Side::Computer, {0, 0, 5});
    // A foe on another team, 5 m off and so beyond the fist's reach: the strike on it is entered
    // by hand through GiveHit, and no real contact can disturb the check.
    foe.enemy->TeamNum = 2;
    frames(2);
    eng::Animator& a = *f.body.animator;
    ASSERT_TRUE(state(f).is_name("Default"));

    punch();
    // "side" flips with each accepted punch here: true after the first, false after the chained
    // one. A press that was ignored leaves it as it was, so it serves as the test's record of
    // presses.
    EXPECT_TRUE(a.get_bool("side")) << "the first punch";
    frames(1);
    ASSERT_TRUE(state(f).is_tag("attack"));
    f.hit->GiveHit(foe.hit);  // this punch struck the opponent
    EXPECT_FALSE(f.hit->CanHitThisTarget(foe.hit)) << "once per punch";

    // Before half the punch: nothing.
    while (state(f).normalized_time < 0.35f) frames(1);
    // At 0.35 there is room for the frame the press takes before the middle is reached. A refused
    // press must leave both "side" and the spent target alone.
    punch();
    EXPECT_TRUE(a.get_bool("side")) << "too early to chain";
    EXPECT_FALSE(f.hit->CanHitThisTarget(foe.hit));

    // Past half: the next punch starts, a new attack.
    while (state(f).normalized_time <= 0.5f) frames(1);
    std::string first = state(f).name;
    punch();
    EXPECT_FALSE(a.get_bool("side")) << "chained";
    frames(1);
    EXPECT_TRUE(state(f).is_tag("attack"));
    EXPECT_LT(state(f).normalized_time, 0.2f) << "a fresh punch after " << first;
    EXPECT_TRUE(f.hit->CanHitThisTarget(foe.hit)) << "the new punch may strike it again";

    // Running (stick fully up): the button is ignored.
    while (!state(f).is_name("Default")) frames(1);
    stick(0, 1);
    frames(1);
    punch();
    frames(1);
    // "side" is still false from the chained punch, so an accepted press would show as true here.
    EXPECT_FALSE(a.get_bool("side"));
    EXPECT_FALSE(state(f).is_tag("attack"));
}

TEST_F(FighterControllerTest, Fire3RaisesRunningForTheFrameItIsPressed) {
    Fighter f = fighter(Side::Player, {0, 0, 0});
    stick(0, 0.5f);
    frames(1);
    eng::Animator& a = *f.body.animator;
    EXPECT_FALSE(a.get_bool("run"));
    // The key event for Fire3. The stick stays at half, so only the press can raise "run".
    eng::input().key_event(eng::Key::LeftShift, true);
    frames(1);
    EXPECT_TRUE(a.get_bool("run")) << "Fire3 went down";
    EXPECT_TRUE(f.player->isRun);
    frames(1);
    EXPECT_FALSE(a.get_bool("run")) << "held, the stick decides again";
    stick(0, 1);
    frames(1);
    ASSERT_TRUE(a.get_bool("run"));
    eng::input().key_event(eng::Key::LeftShift, false);
    frames(1);
    EXPECT_FALSE(a.get_bool("run")) << "Fire3 went up: not running, even with the stick up";
}

TEST_F(FighterControllerTest, KnockedOutFire1OnlyAsksToStandUp) {
    Fighter f = fighter(Side::Player, {0, 0, 0});
    frames(2);
    f.hit->Die();
    frames(1);
    ASSERT_TRUE(f.hit->IsDead());
    eng::Animator& a = *f.body.animator;
    // Half to the right, so a written velocity shows as 0.5 and cannot be mistaken for the resting
    // 0.
    stick(0.5f, 0);
    punch();
    EXPECT_FLOAT_EQ(a.get_float("velocity"), 0.5f) << "the movement values are still written";
    EXPECT_FALSE(a.get_bool("side")) << "no punch";
    EXPECT_FALSE(f.hit->IsDead()) << "at rest, it stands up at once";
}

TEST_F(FighterControllerTest, HeadLooksAheadAndTheLookAtSettlesSmoothly) {
    Fighter f = fighter(Side::Player, {0, 0, 0});
    f.player->lookAt = true;
    frames(1);
    EXPECT_FLOAT_EQ(f.body.animator->look_at_weight(), 1);
    // The goal in world space, 0.6 m up and 1 m ahead of the body. It is worked out once, which
    // holds because the fighter gets no stick input and stays put.
    const eng::Vec3 ahead = f.body.body->transform().transform_point({0, 0.6f, 1});
    frames(10);
    float early = eng::distance(f.player->lookAtPos, ahead);
    EXPECT_GT(early, 0.1f) << "not there at once";
    frames(150);
    EXPECT_LT(eng::distance(f.player->lookAtPos, ahead), 0.02f);

    Fighter other = fighter(Side::Player, {5, 0, 0});
    frames(1);
    EXPECT_EQ(other.body.animator->look_at_weight(), 0) << "look-at off unless the template asks";
}

TEST_F(FighterControllerTest, AfterWinningInputHasNoEffect) {
    Fighter f = fighter(Side::Player, {0, 0, 0});
    // Walking at 0.5 before the win tells frozen values from cleared ones: the later full stick
    // must not raise velocity to 1, and the win must not drop it to 0.
    stick(0, 0.5f);
    frames(2);
    f.player->WinAnimation();
    eng::Animator& a = *f.body.animator;
    EXPECT_TRUE(a.get_bool("Win"));
    stick(1, 1);
    punch();
    frames(2);
    EXPECT_FLOAT_EQ(a.get_float("velocity"), 0.5f);
    EXPECT_FALSE(a.get_bool("run"));
    EXPECT_FALSE(a.get_bool("side"));
    EXPECT_TRUE(state(f).is_name("Victory")) << state(f).name;
}

}  // namespace
