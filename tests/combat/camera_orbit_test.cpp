// The fight camera: the orbit's goal from the followed fighter, the easing
// towards it on scaled time, the yaw drag and its wrap, the slow-motion look,
// and the pause that holds the easing while the drag goes on.
#include <gtest/gtest.h>

#include <cmath>

#include "combat/camera_orbit.h"
#include "combat/hit_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/camera/camera.h"
#include "tests/support/fight_fixture.h"
#include "tests/support/stub_match.h"

namespace {

using rumble::CameraOrbit;
using rumble::test::Fighter;
using rumble::test::Side;

struct CameraOrbitTest : ::testing::Test, rumble::test::FightFixture {
    Fighter followed = fighter(Side::Player, {2, 0, 3});
    eng::Object* camera = nullptr;
    eng::Camera* lens = nullptr;
    CameraOrbit* orbit = nullptr;

    CameraOrbitTest() {
        camera = object("Main Camera");
        camera->set_tag("MainCamera");
        lens = camera->add_component<eng::Camera>();
        orbit = camera->add_component<CameraOrbit>();
        orbit->SetTarget(followed.hit);
    }
    // Where the orbit wants the camera now (the fighter stands still).
    eng::Vec3 goal() const {
        eng::Vec3 pivot = followed.hit->transform().position();
        pivot.y = followed.head->transform().position().y;
        return pivot + eng::Vec3(0, orbit->height, 0) + eng::euler(orbit->rotX, orbit->RotY(), 0) * eng::Vec3(0, 0, -orbit->radius);
    }
    void drag(float x) { touch().set_axis("Mouse X", x); }
};

TEST_F(CameraOrbitTest, YawWrapsByTheRemainderOfWholeTurns) {
    struct Case {
        float first, then, yaw;
    } cases[] = {
        {350, 15, 5}, {-355, -15, -10}, {0, 725, 5}, {0, -725, -5}, {359, 1, 0}, {100, 20, 120},
    };
    for (auto& k : cases) {
        eng::Object* o = object("Orbit");
        auto* c = o->add_component<CameraOrbit>();
        c->SetTarget(followed.hit);
        drag(k.first);
        frames(1);
        drag(k.then);
        frames(1);
        EXPECT_FLOAT_EQ(c->RotY(), k.yaw) << k.first << " then " << k.then;
        eng::destroy(o);
    }
}

TEST_F(CameraOrbitTest, EasesTowardsItsGoalByScaledTimeAndSnapsAfterASecond) {
    camera->transform().set_position({0, 0, 0});
    frames(1, 0.02f);  // the first frame takes the main camera
    camera->transform().set_position({0, 0, 0});
    camera->transform().set_rotation(eng::identity_quat());
    frames(1, 0.02f);
    eng::Vec3 g = goal();
    EXPECT_NEAR(eng::distance(camera->transform().position(), g * 0.02f), 0, 1e-4) << "2 % of the way";
    EXPECT_NEAR(eng::angle(camera->transform().rotation(), eng::euler(20, 0, 0)), 20 * 0.98f, 0.05f);

    // A slower camera covers less; a frame longer than a second ends the trailing.
    orbit->speed = 0.5f;
    eng::Vec3 from = camera->transform().position();
    frames(1, 0.02f);
    EXPECT_NEAR(eng::distance(camera->transform().position(), from + (g - from) * 0.01f), 0, 1e-4);
    frames(1, 1.5f);
    orbit->speed = 1;
    frames(1, 1.2f);
    EXPECT_NEAR(eng::distance(camera->transform().position(), goal()), 0, 1e-4);
    EXPECT_NEAR(eng::angle(camera->transform().rotation(), eng::euler(20, 0, 0)), 0, 0.05f);
    EXPECT_FLOAT_EQ(lens->field_of_view, 40) << "at full speed the view stays 40 degrees";
}

TEST_F(CameraOrbitTest, SlowMotionNarrowsTheViewPullsBackAndQuietens) {
    auto* sound = camera->add_component<eng::AudioSource>();
    orbit->audioSource = sound;
    orbit->targetTimeScale = 0.5f;
    frames(1);
    EXPECT_FLOAT_EQ(orbit->CurrentTimeScale(), 0.95f) << "a tenth of the gap per frame";
    EXPECT_FLOAT_EQ(lens->field_of_view, 38.5f);
    EXPECT_FLOAT_EQ(orbit->radius, 5.3f);
    EXPECT_FLOAT_EQ(sound->volume, 0.965f);
    frames(1);
    EXPECT_FLOAT_EQ(orbit->CurrentTimeScale(), 0.905f);
    EXPECT_NEAR(orbit->radius, 5.3f + 0.57f, 1e-5) << "and never comes back in by itself";
    frames(200);
    EXPECT_NEAR(orbit->CurrentTimeScale(), 0.5f, 1e-3);
    EXPECT_NEAR(lens->field_of_view, 25, 0.05f);

    // With a second fighter the camera frames the middle of the two, at the
    // mean of their heads' heights.
    Fighter second = fighter(Side::Computer, {6, 0, 3});
    orbit->secondTarget = second.hit;
    frames(1, 1.5f);
    eng::Vec3 pivot = (followed.hit->transform().position() + second.hit->transform().position()) * 0.5f;
    pivot.y = (followed.head->transform().position().y + second.head->transform().position().y) * 0.5f;
    eng::Vec3 want = pivot + eng::Vec3(0, 0.5f, 0) + eng::euler(20, 0, 0) * eng::Vec3(0, 0, -orbit->radius);
    EXPECT_NEAR(eng::distance(camera->transform().position(), want), 0, 1e-3);

    // "Jump" puts the full speed back and lets go of the second fighter.
    touch().press("Jump");
    frames(2);
    EXPECT_EQ(orbit->targetTimeScale, 1);
    EXPECT_FALSE(orbit->secondTarget);
}

// "Jump" does nothing but end the slow look, so the touch controls offer it
// only while there is a slow look to end and this camera runs.
TEST_F(CameraOrbitTest, JumpIsOfferedOnlyWhileThereIsASlowLookToEnd) {
    Fighter second = fighter(Side::Computer, {6, 0, 3});
    struct Case {
        float target_time_scale;
        bool second_fighter, enabled, offered;
    } cases[] = {
        {1, false, true, false},    // the camera as built: nothing to end
        {0.5f, false, true, true},  // slowed
        {0.8f, true, true, true},   // slowed a little and framing two
        {1, true, true, false},     // a second fighter at full speed is let go at once
        {1.5f, false, true, false}, // more than full speed is full speed
        {0.5f, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.target_time_scale) + (c.second_fighter ? " with a second fighter" : "") +
                     (c.enabled ? "" : ", switched off"));
        orbit->set_enabled(true);
        orbit->targetTimeScale = c.target_time_scale;
        orbit->secondTarget = c.second_fighter ? second.hit : nullptr;
        frames(1);
        orbit->set_enabled(c.enabled);  // switched off after a frame of that look (the match is won)
        frames(1);
        EXPECT_EQ(touch().offered("Jump"), c.offered);
        EXPECT_EQ(touch().shown("Jump"), c.offered);
    }
    // Offered, Space ends the slow look, and with it the offer.
    orbit->set_enabled(true);
    orbit->targetTimeScale = 0.5f;
    frames(1);
    ASSERT_TRUE(touch().shown("Jump"));
    eng::input().key_event(eng::Key::Space, true);
    frames(1);
    EXPECT_EQ(orbit->targetTimeScale, 1);
    EXPECT_FALSE(touch().shown("Jump"));
    eng::input().key_event(eng::Key::Space, false);

    // A camera that goes in a slow look (its scene unloads) takes the offer with it.
    orbit->targetTimeScale = 0.5f;
    frames(1);
    ASSERT_TRUE(touch().shown("Jump"));
    eng::destroy(camera);
    frames(1);
    EXPECT_FALSE(touch().shown("Jump"));
}

TEST_F(CameraOrbitTest, PausedTheEasingHoldsWhileTheDragStillTurnsTheGoal) {
    // The match's pause, on a match that does nothing else here.
    auto* match = object("Match")->add_component<rumble::test::StubMatch>();
    orbit->match = match;
    frames(2);  // settled where it starts
    frames(1, 1.5f);
    const eng::Vec3 before = camera->transform().position();

    match->paused = true;
    engine.set_time_scale(0);
    orbit->targetTimeScale = 0.5f;
    drag(10);
    frames(5);
    EXPECT_FLOAT_EQ(orbit->RotY(), 50) << "the drag turns the goal";
    EXPECT_FLOAT_EQ(orbit->CurrentTimeScale(), 1) << "no easing while paused";
    EXPECT_FLOAT_EQ(lens->field_of_view, 40);
    EXPECT_FLOAT_EQ(orbit->radius, 5);
    EXPECT_NEAR(eng::distance(camera->transform().position(), before), 0, 1e-5) << "scaled time holds the camera";

    drag(0);
    match->paused = false;
    engine.set_time_scale(1);
    frames(1);
    EXPECT_FLOAT_EQ(orbit->CurrentTimeScale(), 0.95f);
    frames(1, 1.5f);
    EXPECT_NEAR(eng::distance(camera->transform().position(), goal()), 0, 1e-3) << "caught up, at the new yaw";
    EXPECT_NEAR(eng::euler_angles(camera->transform().rotation()).y, 50, 0.05f);

    // Without a match nothing is paused.
    match->paused = true;
    orbit->match.reset();
    frames(1);
    EXPECT_LT(orbit->CurrentTimeScale(), 0.95f);
}

}  // namespace
