// The main camera by tag, the live virtual camera by priority, the brain's
// eased blend to the live shot, and the scene's sky starting empty per engine.
#include <gtest/gtest.h>

#include "platform/camera/camera.h"
#include "platform/camera/register_camera.h"
#include "platform/camera/sky.h"
#include "platform/camera/virtual_camera.h"
#include "tests/support/engine_fixture.h"

namespace {

// Builds small scenes of tagged cameras and prioritised shots, steps the engine by hand and checks
// where the camera ends up. The two helpers create an object with its component already attached,
// so a test only has to toggle, move or re-rank it. The blend tests count frames times step length
// against the blend time, so changing either one shifts the expected positions. A separate test at
// the end runs two engines in turn to check state held in a static.
struct CameraTest : ::testing::Test, rumble::test::EngineFixture {
    eng::Camera* camera(const char* name, const char* tag) {
        auto* o = object(name);
        o->set_tag(tag);
        return o->add_component<eng::Camera>();
    }
    eng::VirtualCamera* shot(const char* name, eng::Vec3 pos, int priority) {
        auto* o = object(name);
        o->transform().set_position(pos);
        auto* v = o->add_component<eng::VirtualCamera>();
        v->priority = priority;
        return v;
    }
};

TEST_F(CameraTest, MainCameraIsTheFirstQualifyingCameraTaggedMainCamera) {
    EXPECT_EQ(eng::Camera::main(), nullptr);
    // Created before the tagged ones, so being first is not enough without the tag.
    camera("Other", "Untagged");
    auto* first = camera("First", "MainCamera");
    auto* second = camera("Second", "MainCamera");
    EXPECT_EQ(eng::Camera::main(), first);
    first->set_enabled(false);
    EXPECT_EQ(eng::Camera::main(), second);
    first->set_enabled(true);
    // The other way to drop out: the component stays enabled but its object is inactive.
    first->object().set_active(false);
    EXPECT_EQ(eng::Camera::main(), second);
}

TEST_F(CameraTest, LiveShotIsTheHighestPriorityThenTheLastEnabled) {
    auto* low = shot("Low", {0, 0, 0}, 5);
    auto* high = shot("High", {0, 0, 0}, 20);
    auto* also_high = shot("AlsoHigh", {0, 0, 0}, 20);
    EXPECT_EQ(eng::VirtualCamera::live(), also_high);
    // Off and on again makes this the most recently enabled of the two at priority 20, which
    // reverses the tie.
    high->set_enabled(false);
    high->set_enabled(true);
    EXPECT_EQ(eng::VirtualCamera::live(), high) << "enabled last among equals";
    high->object().set_active(false);
    also_high->set_enabled(false);
    EXPECT_EQ(eng::VirtualCamera::live(), low);
    EXPECT_TRUE(low->is_live());
}

TEST_F(CameraTest, BrainEasesToTheLiveShotAndThenFollowsIt) {
    auto* cam = camera("Main", "MainCamera");
    cam->transform().set_position({0, 0, 0});
    auto* brain = cam->object().add_component<eng::CameraBrain>();
    // Disabled before the shot exists, so no blend can start during the five frames below.
    brain->set_enabled(false);
    auto* win = shot("WinShot", {10, 0, 0}, 10);
    win->transform().set_rotation(eng::euler(0, 90, 0));
    frames(5);
    EXPECT_EQ(cam->transform().position(), eng::Vec3(0)) << "a disabled brain leaves the camera alone";

    brain->set_enabled(true);
    const float dt = 0.05f;
    frames(5, dt);  // halfway through 0.5 s: the ease is at its middle
    EXPECT_NEAR(cam->transform().position().x, 5, 1e-3);
    EXPECT_TRUE(brain->is_blending());
    // At an even pace each frame would cover 1 of the 10 units; the check only asks for more than
    // half of that.
    frames(1, dt);  // eased: the second half starts fast and slows down
    float x6 = cam->transform().position().x;
    EXPECT_GT(x6 - 5, 0.5f);
    // Completes ten frames of 0.05 s, the full 0.5 s blend.
    frames(4, dt);
    EXPECT_NEAR(cam->transform().position().x, 10, 1e-4);
    EXPECT_LT(eng::angle(cam->transform().rotation(), win->transform().rotation()), 0.01f);
    EXPECT_FALSE(brain->is_blending());

    win->transform().set_position({10, 3, 0});
    frames(1, dt);
    EXPECT_NEAR(cam->transform().position().y, 3, 1e-4) << "after the blend the camera sits on the shot";
}

TEST_F(CameraTest, BrainBlendsAgainWhenAHigherShotGoesLiveAndHoldsWithoutOne) {
    auto* cam = camera("Main", "MainCamera");
    cam->object().add_component<eng::CameraBrain>()->blend_time = 0.2f;
    auto* a = shot("A", {4, 0, 0}, 10);
    a->field_of_view = 30;
    // At 0.02 s a frame this is 0.4 s, twice the blend time, so the camera has settled on the
    // first shot.
    frames(20);
    EXPECT_NEAR(cam->transform().position().x, 4, 1e-4);
    EXPECT_NEAR(cam->field_of_view, 30, 1e-4);

    // Shares x with the first shot, so only z moves: from 0 to 8, passing 4 at half time.
    auto* b = shot("B", {4, 0, 8}, 50);
    frames(5);  // 0.1 s into 0.2 s
    EXPECT_NEAR(cam->transform().position().z, 4, 1e-3);
    frames(5);
    EXPECT_NEAR(cam->transform().position().z, 8, 1e-4);

    // With no live shot left the brain must not write to the camera, or the position set by hand
    // below would be lost.
    b->set_enabled(false);
    a->set_enabled(false);
    cam->transform().set_position({-1, 0, 0});  // something else drives it now
    frames(3);
    EXPECT_EQ(cam->transform().position(), eng::Vec3(-1, 0, 0));
}

TEST_F(CameraTest, TimeScaleZeroHoldsTheBlend) {
    auto* cam = camera("Main", "MainCamera");
    cam->object().add_component<eng::CameraBrain>();
    shot("A", {10, 0, 0}, 10);
    // Stops partway, so a blend that kept running would change x.
    frames(5, 0.05f);
    float x = cam->transform().position().x;
    engine.set_time_scale(0);
    frames(10, 0.05f);
    EXPECT_EQ(cam->transform().position().x, x);
}

}  // namespace

namespace {

TEST(Sky, ASkySetUnderOneEngineIsGoneUnderTheNext) {
    eng::register_camera_types(eng::Registry::global());  // as the game's assembly does
    {
        rumble::test::EngineFixture first;
        // The pointer is static and belongs to neither engine; the inner scope ends the first
        // engine before the next is built.
        eng::RenderSettings::skybox = std::make_shared<eng::SkyMaterial>();
    }
    rumble::test::EngineFixture next;
    EXPECT_EQ(eng::RenderSettings::skybox, nullptr);
}

}  // namespace
