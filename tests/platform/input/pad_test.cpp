// A game controller's sticks without a controller: SDL's raw axis values
// through the mapping the window uses, and on into the names the game reads.
#include <gtest/gtest.h>

#include "platform/input/pad.h"
#include "platform/input/touch_controls.h"

namespace {

using eng::Vec2;

TEST(PadStick, RawAxesReadZeroInTheDeadZoneThenGrowToAFullSquarePushWithUpPositive) {
    struct Case {
        const char* what;
        int x, y;  // SDL: -32768..32767, down positive
        Vec2 want;
    };
    const float past = (0.5f - 0.2f) / (0.95f - 0.2f);  // half way out, past the dead zone
    const Case cases[] = {
        {"at rest", 0, 0, {0, 0}},
        {"a worn stick resting off centre", 4000, -3000, {0, 0}},
        {"just inside the dead zone", 6500, 0, {0, 0}},
        {"just past it: a small push, not a jump", 7300, 0, {(7300 / 32767.0f - 0.2f) / 0.75f, 0}},
        {"half way right", 16384, 0, {past, 0}},
        {"fully up", 0, -32768, {0, 1}},
        {"fully down", 0, 32767, {0, -1}},
        {"fully left", -32768, 0, {-1, 0}},
        {"fully up and right, round stick", 23170, -23170, {1, 1}},
        {"nearly full reads full", 0, -31500, {0, 1}},
        {"half way down and left", -11585, 11585, {-past, -past}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vec2 v = eng::pad_stick_value(c.x, c.y);
        EXPECT_NEAR(v.x, c.want.x, 2e-3f);
        EXPECT_NEAR(v.y, c.want.y, 2e-3f);
    }
}

TEST(PadStick, TheLeftStickSteersAndTheRightStickTurnsTheCameraOverTheFrame) {
    eng::TouchControls tc;
    eng::Input in;
    in.pad_sticks_event(eng::pad_stick_value(16384, -32768), eng::pad_stick_value(-32768, 0));
    in.begin_frame();
    tc.update(in, 0.1f);
    // Up and half right, pushed fully: the larger axis full, the other in proportion.
    EXPECT_NEAR(tc.axis("Horizontal"), 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(tc.axis("Vertical"), 1);
    EXPECT_NEAR(tc.axis("Mouse X"), -tc.pad_turn_speed * 0.1f, 1e-4f) << "a full tilt left turns 18 degrees in 0.1 s";

    // With the key held the other way, the sources add up and clamp.
    in.key_event(eng::Key::A, true);
    in.begin_frame();
    tc.update(in, 0.1f);
    EXPECT_NEAR(tc.axis("Horizontal"), -0.5f, 1e-3f);

    // The stick the game hides reads nothing from the pad either; the
    // controller going away lets go of both sticks.
    tc.set_shown("Stick", false);
    in.key_event(eng::Key::A, false);
    in.begin_frame();
    tc.update(in, 0.1f);
    EXPECT_EQ(tc.axis("Vertical"), 0);
    tc.set_shown("Stick", true);
    in.release_all();
    in.begin_frame();
    tc.update(in, 0.1f);
    EXPECT_EQ(tc.axis("Vertical"), 0);
    EXPECT_EQ(tc.axis("Mouse X"), 0);
}

}  // namespace
