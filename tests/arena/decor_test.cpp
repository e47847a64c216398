// The decorations, each in a small scene driven by the real frame loop: the
// helicopter's rotor and sway, the turning platforms, the touch-driven prop
// and the effects that clean up after themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "arena/blink.h"
#include "arena/helicopter.h"
#include "arena/particles_auto_destroy.h"
#include "arena/player_squid.h"
#include "arena/register_arena.h"
#include "arena/turning.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/transform.h"
#include "platform/device/device.h"
#include "platform/input/input_system.h"
#include "platform/particles/register_particles.h"
#include "platform/render/renderer.h"
#include "tests/support/game_fixture.h"

using namespace rumble;

namespace {

struct World : test::GameFixture {
    World() {
        register_arena_types(eng::Registry::global());
        eng::register_particles_types(eng::Registry::global());
        eng::register_render_types(eng::Registry::global());
    }
    bool boot_objects(const std::string& objects) { return boot({R"({"name": "Arena", "objects": [)" + objects + "]}"}); }
};

struct DecorTest : ::testing::Test, World {};

std::string helicopter(float min, float max) {
    return R"({"name": "Heli", "components": [{"type": "Helicopter", "Blades": "Heli/Blades", "_minrange": )" +
           std::to_string(min) + R"(, "_maxrange": )" + std::to_string(max) + R"(}],
      "children": [{"name": "Blades"}]})";
}

// The sway counters after a number of frames, with both bounds equal. Each
// sequence counts once as it starts (with the scene) and once a frame after:
// yaw (b) and pitch (c) reach the bound x 300 after that many frames less one;
// yaw turns at once, pitch rests half a second (25 frames) at its upper turn
// and not at its lower one.
TEST(DecorTable, TheHelicopterSwaysBetweenItsBoundsOneCountAFrame) {
    struct Case {
        const char* what;
        float bound;
        int frames;
        float b, c;  // counters after that many frames (each 1/300 degree)
    };
    const std::vector<Case> cases = {
        {"yaw and pitch rise to 1 degree over 300 counts", 1, 299, 300, 300},
        {"yaw falls to -1 degree over the next 600, pitch after its rest", 1, 899, -300, 300 - (899 - 324 + 1)},
        // Pitch falls from frame 324 and reaches -300 at 923; the next frame it rises again.
        {"at its lower turn pitch rises again at once", 1, 929, -300 + 30, -300 + (929 - 924 + 1)},
        {"half a degree: pitch rests at the top", 0.5f, 160, 150 - (160 - 149), 150},
        {"bounds of 0 sway nowhere and never hang", 0, 200, 0, 0},
        {"an amplitude drawn below 0 hands over and sways nowhere", -1, 200, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        ASSERT_TRUE(w.boot_objects(helicopter(c.bound, c.bound))) << test::Trace::join(w.errors());
        eng::Object* heli = w.engine.find("Heli");
        auto* h = heli->get_component<Helicopter>();
        w.frames(c.frames);
        EXPECT_EQ(h->b, c.b);
        EXPECT_EQ(h->c, c.c);
        // The yaw sequence writes the body from both counters.
        eng::Vec3 e = heli->transform().local_euler_angles();
        float yaw = std::remainder(e.y, 360.0f), pitch = std::remainder(e.x, 360.0f);
        EXPECT_NEAR(yaw, h->b / 300, 2.0f / 300 + 1e-3f);
        EXPECT_NEAR(pitch, h->c / 300, 2.0f / 300 + 1e-3f);
        EXPECT_TRUE(w.errors().empty());
    }
}

// How many values were drawn from `before` to reach `now` (both copies of the
// one random source), or -1 past `limit`.
int draws_between(eng::Random before, eng::Random now, int limit = 100000) {
    for (int k = 0; k <= limit; ++k) {
        eng::Random a = before, b = now;
        if (a.next_u32() == b.next_u32() && a.next_u32() == b.next_u32()) return k;
        before.next_u32();
    }
    return -1;
}

// Every hand-over draws a new amplitude, so the draws count the hand-overs:
// with nothing to sway, each of the two sequences hands over at most once a
// frame and the helicopter takes at most two draws a frame from the game's
// one random source.
TEST(DecorTable, ASequenceThatSpentNoFrameWaitsOneBeforeItHandsOver) {
    for (float bound : {0.0f, -1.0f}) {
        SCOPED_TRACE(bound);
        World w;
        ASSERT_TRUE(w.boot_objects(helicopter(bound, bound))) << test::Trace::join(w.errors());
        int most = 0, total = 0;
        for (int i = 0; i < 100; ++i) {
            eng::Random before = eng::random();
            w.frames(1);
            int n = draws_between(before, eng::random());
            ASSERT_GE(n, 0);
            most = std::max(most, n);
            total += n;
        }
        EXPECT_LE(most, 2);
        EXPECT_GE(total, 100);  // and they do go on: yaw hands over every frame
    }
}

TEST_F(DecorTest, TheRotorTurnsAFixedAngleEachFrameAndVerticalSyncIsSetOnce) {
    device.set_vsync_count(0);
    ASSERT_TRUE(boot_objects(helicopter(1, 1))) << test::Trace::join(errors());
    EXPECT_EQ(device.vsync_count(), 1);
    frames(10);
    // 30 / 10 degrees a frame, whatever the frame's length.
    EXPECT_NEAR(engine.find("Heli/Blades")->transform().local_euler_angles().y, 30.0f, 0.01f);
    frames(5, 3 * test::kFrame);
    EXPECT_NEAR(engine.find("Heli/Blades")->transform().local_euler_angles().y, 45.0f, 0.01f);
    eng::destroy(engine.find("Heli"));
    frames(1);
    EXPECT_EQ(device.vsync_count(), 1);  // the setting outlives the helicopter
}

TEST_F(DecorTest, ADisabledHelicopterHoldsItsSwayAndSwaysAtOneRateOnceEnabledAgain) {
    ASSERT_TRUE(boot_objects(helicopter(1, 1))) << test::Trace::join(errors());
    auto* h = engine.find("Heli")->get_component<Helicopter>();
    frames(10);
    float b = h->b, c = h->c;
    h->set_enabled(false);
    frames(20);
    EXPECT_EQ(h->b, b);  // both sequences stopped
    EXPECT_EQ(h->c, c);
    h->set_enabled(true);
    frames(10);
    // One yaw and one pitch sequence again, not a second pair beside the
    // first: a count as they start, then one a frame.
    EXPECT_EQ(h->b - b, 11);
    EXPECT_EQ(h->c - c, 11);
    h->set_enabled(false);
    h->set_enabled(true);
    frames(10);
    EXPECT_EQ(h->b - b, 22);
}

TEST_F(DecorTest, TurningPropsRotateAboutTheirUpAxisOnTheirOwnClocks) {
    ASSERT_TRUE(boot_objects(R"(
      {"name": "Platform", "rotation": [0, 90, 0], "components": [{"type": "Rotate", "y": 200, "rotationSpeed": 5}]},
      {"name": "Sign", "components": [{"type": "Spin", "speed": 40}]},
      {"name": "Flag", "components": [{"type": "Spin"}]})"))
        << test::Trace::join(errors());
    auto* rotate = engine.find("Platform")->get_component<Rotate>();
    frames(1);
    // The scene's angle and speed are replaced on the first frame: one step of 75 degrees a second from 0.
    EXPECT_EQ(rotate->rotationSpeed, 75);
    EXPECT_NEAR(rotate->y, 1.5f, 1e-4f);
    EXPECT_NEAR(engine.find("Platform")->transform().local_euler_angles().y, 1.5f, 1e-3f);
    frames(49);  // one second in
    EXPECT_NEAR(engine.find("Sign")->transform().local_euler_angles().y, 40, 0.01f);
    EXPECT_NEAR(engine.find("Flag")->transform().local_euler_angles().y, 20, 0.01f);  // the default rate
    // Longer frames: Rotate still moves by physics steps, Spin by frame time.
    frames(5, 4 * test::kFrame);
    EXPECT_NEAR(rotate->y, 75 * 1.4f, 0.01f);
    EXPECT_NEAR(engine.find("Sign")->transform().local_euler_angles().y, 40 * 1.4f, 0.01f);
    // Past 360 the angle starts again from 0, and never leaves [0, 360].
    float highest = 0, after_wrap = 1000;
    for (int i = 0; i < 300; ++i) {
        frames(1);
        if (rotate->y > highest) highest = rotate->y;
        if (highest > 350 && rotate->y < 10 && after_wrap > 360) after_wrap = rotate->y;
        ASSERT_GE(rotate->y, 0);
        ASSERT_LE(rotate->y, 360);
    }
    EXPECT_EQ(after_wrap, 0.0f);  // the step that passed 360 put it at 0 exactly, not at the remainder
}

// Each row is what the first finger does, one step per frame.
TEST(DecorTable, TheTouchPropSwimsWhileAFingerIsDownAndACancelledTouchLeavesItSwimming) {
    enum class Finger { Down, Up, Cancel, Hold };
    struct Case {
        const char* what;
        std::vector<Finger> steps;
        bool moving;
    };
    const std::vector<Case> cases = {
        {"a touch begins", {Finger::Down, Finger::Hold}, true},
        {"a touch begins and ends", {Finger::Down, Finger::Hold, Finger::Up}, false},
        {"a cancelled touch changes nothing", {Finger::Down, Finger::Cancel, Finger::Hold}, true},
        {"after a cancel a new touch begins and ends", {Finger::Down, Finger::Cancel, Finger::Down, Finger::Up}, false},
        {"no touch at all", {Finger::Hold, Finger::Hold}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        w.engine.add_system<eng::InputSystem>();
        ASSERT_TRUE(w.boot_objects(R"({"name": "Squid", "rotation": [0, 90, 0], "components": [{"type": "PlayerSquid"}]})"))
            << test::Trace::join(w.errors());
        eng::Object* squid = w.engine.find("Squid");
        auto* s = squid->get_component<PlayerSquid>();
        eng::Input& in = eng::input();
        int moving_frames = 0;
        for (Finger f : c.steps) {
            if (f == Finger::Down) in.touch_down(0, {100, 100});
            if (f == Finger::Up) in.touch_up(0, {100, 100});
            if (f == Finger::Cancel) in.touch_cancel(0);
            w.frames(1);
            moving_frames += s->isMoving;
        }
        EXPECT_EQ(s->isMoving, c.moving);
        // Along its own forward axis (+X once turned), 5 units a second for each moving frame.
        eng::Vec3 p = squid->transform().position();
        EXPECT_NEAR(p.x, 5 * test::kFrame * static_cast<float>(moving_frames), 1e-4f);
        EXPECT_NEAR(p.z, 0, 1e-4f);
    }
}

TEST_F(DecorTest, ATouchPropInAWorldWithoutInputStaysPut) {
    ASSERT_TRUE(boot_objects(R"({"name": "Squid", "components": [{"type": "PlayerSquid", "isMoving": true}]},
                                {"name": "Still", "components": [{"type": "PlayerSquid"}]})"))
        << test::Trace::join(errors());
    frames(10);
    EXPECT_NEAR(engine.find("Squid")->transform().position().z, 10 * 5 * test::kFrame, 1e-4f);
    EXPECT_NEAR(glm::length(engine.find("Still")->transform().position()), 0, 1e-6f);
}

// The falling floor's warning: its shapes shown for an interval, hidden for
// the next, and so on; every shape on its object goes with it, a shape below
// it is its own.
TEST(DecorTable, AWarningFlashesItsShapesOnAndOffEveryInterval) {
    struct Case {
        const char* what;
        float interval;
        int frames;  // of 0.02 s
        float frame_time;
        bool shown;
    };
    const std::vector<Case> cases = {
        {"shown through its first interval", 0.25f, 5, test::kFrame, true},
        {"hidden through its second", 0.25f, 15, test::kFrame, false},
        {"shown again through its third", 0.25f, 28, test::kFrame, true},
        {"hidden through its fourth", 0.25f, 40, test::kFrame, false},
        {"a frame that spans intervals lands where the clock says", 0.25f, 1, 0.6f, true},
        {"a frame that spans intervals lands where the clock says", 0.25f, 1, 0.8f, false},
        {"an interval of 0 holds it shown", 0.0f, 40, test::kFrame, true},
        {"a negative interval holds it shown", -1.0f, 40, test::kFrame, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " (" + std::to_string(c.frames) + " frames)");
        World w;
        ASSERT_TRUE(w.boot_objects(R"({"name": "Warning", "components": [
            {"type": "Renderer", "shape": "Cylinder"}, {"type": "Renderer", "shape": "Box"},
            {"type": "Blink", "interval": )" + std::to_string(c.interval) + R"(}],
            "children": [{"name": "Under", "components": [{"type": "Renderer"}]}]})"))
            << test::Trace::join(w.errors());
        eng::Object* warning = w.engine.find("Warning");
        w.frames(c.frames, c.frame_time);
        EXPECT_EQ(warning->get_component<Blink>()->shown(), c.shown);
        int on = 0;
        for (auto& comp : warning->components())
            if (auto* r = dynamic_cast<eng::Renderer*>(comp.get())) on += r->enabled();
        EXPECT_EQ(on, c.shown ? 2 : 0);
        EXPECT_TRUE(w.engine.find("Warning/Under")->get_component<eng::Renderer>()->enabled());
    }
}

TEST_F(DecorTest, AWarningSwitchedOnAgainStartsShown) {
    ASSERT_TRUE(boot_objects(R"({"name": "Warning", "components": [{"type": "Renderer"}, {"type": "Blink"}]})"))
        << test::Trace::join(errors());
    eng::Object* warning = engine.find("Warning");
    frames(15);
    ASSERT_FALSE(warning->get_component<eng::Renderer>()->enabled());
    warning->set_active(false);
    warning->set_active(true);
    EXPECT_TRUE(warning->get_component<eng::Renderer>()->enabled());
    frames(5);
    EXPECT_TRUE(warning->get_component<eng::Renderer>()->enabled());
}

TEST(DecorTable, AnEffectRemovesItsObjectOnlyOnceItAndItsChildrenAreDone) {
    struct Case {
        const char* what;
        std::string object;
        double gone_by;  // seconds, or < 0: still there after 5 s
    };
    const std::string burst = R"({"type": "ParticleEffect", "duration": 0.5, "lifetime": 0.5, "burst": 3})";
    const std::vector<Case> cases = {
        {"a burst goes once its last particle dies",
         R"({"name": "Fx", "components": [)" + burst + R"(, {"type": "ParticlesAutoDestroy"}]})", 1.0},
        {"a looping effect stays",
         R"({"name": "Fx", "components": [{"type": "ParticleEffect", "looping": true}, {"type": "ParticlesAutoDestroy"}]})",
         -1},
        {"a child still alive keeps the object",
         R"({"name": "Fx", "components": [)" + burst + R"(, {"type": "ParticlesAutoDestroy"}],
            "children": [{"name": "Sparks", "components": [{"type": "ParticleEffect", "duration": 2, "lifetime": 1}]}]})",
         3.0},
        {"an object with no effect stays", R"({"name": "Fx", "components": [{"type": "ParticlesAutoDestroy"}]})", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        ASSERT_TRUE(w.boot_objects(c.object)) << test::Trace::join(w.errors());
        double gone = -1;
        for (int i = 0; i < static_cast<int>(5 / test::kFrame) && gone < 0; ++i) {
            w.frames(1);
            if (!w.engine.find("Fx")) gone = w.engine.time().time;
        }
        if (c.gone_by < 0) {
            EXPECT_LT(gone, 0);
        } else {
            EXPECT_NEAR(gone, c.gone_by, 0.1);
        }
    }
}

}  // namespace
