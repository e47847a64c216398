// Time: the waits of timed sequences under time scales 1, 0.1 and 0, physics
// steps owed per frame (and their cap), and what the frame time reads in each
// phase.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/engine.h"
#include "tests/support/engine_test.h"

using namespace eng;
using namespace rumble::test;

namespace {

// A wait begun in the frame hook of frame 1 ends in the first frame whose time
// since the wait began (scaled or real, as the wait says) is at least its length.
struct WaitCase {
    const char* name;
    float time_scale;
    float dt;
    std::function<Wait()> wait;
    std::uint64_t expected_frame;  // 0: never (within 300 frames)
};
void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

class Waits : public EngineTestWithParam<WaitCase> {};

TEST_P(Waits, AWaitEndsInTheFirstFrameThatHasWaitedLongEnough) {
    const auto& c = GetParam();
    engine.set_time_scale(c.time_scale);
    Recorder* r = make("R");
    std::uint64_t resumed = 0;
    std::uint64_t begun = 0;
    r->once(Hook::Update, [&](Recorder& self) {
        begun = frame();
        self.start_sequence(after(c.wait(), [&] { resumed = frame(); }));
    });
    for (int i = 0; i < 300 && resumed == 0; ++i) frames(1, c.dt);
    EXPECT_EQ(begun, 1u);
    EXPECT_EQ(resumed, c.expected_frame);
    if (c.expected_frame == 0) {  // still waiting
        EXPECT_EQ(engine.scheduler().count(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Waits,
    ::testing::Values(
        // Scaled seconds.
        WaitCase{"Seconds0_3AtScale1", 1.0f, 0.1f, [] { return seconds(0.3f); }, 4},
        WaitCase{"Seconds0_25AtScale1", 1.0f, 0.1f, [] { return seconds(0.25f); }, 4},
        WaitCase{"Seconds0AtScale1", 1.0f, 0.1f, [] { return seconds(0.0f); }, 2},
        WaitCase{"Seconds1AtScale1In50thFrames", 1.0f, 0.02f, [] { return seconds(1.0f); }, 51},
        WaitCase{"Seconds0_3AtScale0_1", 0.1f, 0.1f, [] { return seconds(0.3f); }, 31},
        WaitCase{"Seconds0_1AtScale0_5", 0.5f, 0.02f, [] { return seconds(0.1f); }, 11},
        WaitCase{"Seconds0_1AtScale0", 0.0f, 0.1f, [] { return seconds(0.1f); }, 0},
        WaitCase{"Seconds0AtScale0", 0.0f, 0.1f, [] { return seconds(0.0f); }, 2},
        // Real seconds ignore the scale and go on at 0.
        WaitCase{"RealSeconds0_3AtScale1", 1.0f, 0.1f, [] { return real_seconds(0.3f); }, 4},
        WaitCase{"RealSeconds0_3AtScale0_1", 0.1f, 0.1f, [] { return real_seconds(0.3f); }, 4},
        WaitCase{"RealSeconds0_3AtScale0", 0.0f, 0.1f, [] { return real_seconds(0.3f); }, 4},
        WaitCase{"RealSeconds1AtScale0In50thFrames", 0.0f, 0.02f, [] { return real_seconds(1.0f); }, 51},
        // Frames go on whatever the scale.
        WaitCase{"NextFrameAtScale1", 1.0f, 0.1f, [] { return next_frame(); }, 2},
        WaitCase{"NextFrameAtScale0", 0.0f, 0.1f, [] { return next_frame(); }, 2},
        WaitCase{"EndOfFrameAtScale1", 1.0f, 0.1f, [] { return end_of_frame(); }, 1},
        WaitCase{"EndOfFrameAtScale0", 0.0f, 0.1f, [] { return end_of_frame(); }, 1},
        // Physics steps are held with scaled time.
        WaitCase{"PhysicsStepAtScale1", 1.0f, 0.02f, [] { return physics_step(); }, 2},
        WaitCase{"PhysicsStepAtScale0_1", 0.1f, 0.02f, [] { return physics_step(); }, 10},
        WaitCase{"PhysicsStepAtScale0", 0.0f, 0.02f, [] { return physics_step(); }, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A scaled wait is held while the time scale is 0 and goes on where it was.
TEST_F(EngineTest, AScaledWaitIsHeldWhileTimeScaleIsZero) {
    Recorder* r = make("R");
    std::uint64_t resumed = 0;
    frames(1, 0.1f);  // wait begins at time 0.1
    r->start_sequence(after(seconds(0.3f), [&] { resumed = frame(); }));
    frames(1, 0.1f);  // 0.1 s waited
    engine.set_time_scale(0);
    frames(10, 0.1f);  // still 0.1 s
    EXPECT_EQ(resumed, 0u);
    engine.set_time_scale(1);
    frames(1, 0.1f);  // 0.2 s
    EXPECT_EQ(resumed, 0u);
    frames(1, 0.1f);  // 0.3 s
    EXPECT_EQ(resumed, 14u);
}

// Physics steps: as many as whole steps of scaled time are owed, at most 0.3333 s
// of them in one frame.
struct StepCase {
    const char* name;
    float time_scale;
    float dt;
    int frames;
    std::uint64_t expected_steps;
};
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class PhysicsSteps : public EngineTestWithParam<StepCase> {};

TEST_P(PhysicsSteps, StepsTakenAreTheWholeStepsOwedUpToTheCap) {
    const auto& c = GetParam();
    engine.set_time_scale(c.time_scale);
    Recorder* r = make("R");
    frames(c.frames, c.dt);
    EXPECT_EQ(engine.time().physics_steps, c.expected_steps);
    EXPECT_EQ(static_cast<std::uint64_t>(r->count(Hook::FixedUpdate)), c.expected_steps);
    EXPECT_NEAR(engine.time().fixed_time, 0.02 * static_cast<double>(c.expected_steps), 1e-6);
    EXPECT_EQ(r->count(Hook::Update), c.frames);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsSteps,
    ::testing::Values(StepCase{"OnePerFrame", 1.0f, 0.02f, 10, 10},
                      StepCase{"ScaleTenth", 0.1f, 0.02f, 100, 10},
                      StepCase{"ScaleHalf", 0.5f, 0.02f, 10, 5},
                      StepCase{"ScaleZeroHoldsSteps", 0.0f, 0.02f, 100, 0},
                      StepCase{"RemainderCarriesOver", 1.0f, 0.05f, 2, 5},
                      StepCase{"ShortFrames", 1.0f, 0.005f, 8, 2},
                      StepCase{"LongFrameCapped", 1.0f, 1.0f, 1, 16},
                      StepCase{"LongFramesCappedEach", 1.0f, 1.0f, 3, 48},
                      StepCase{"FastScaleUnderCap", 10.0f, 0.02f, 1, 10},
                      StepCase{"FastScaleCapped", 20.0f, 0.02f, 1, 16}),
    [](const auto& info) { return std::string(info.param.name); });

// Inside the physics-step hooks the frame time reads as the step length; in the
// frame and after-animation hooks it is the scaled frame time.
TEST_F(EngineTest, FrameTimeReadsAsTheStepInPhysicsHooksAndScaledElsewhere) {
    engine.set_time_scale(0.5f);
    Recorder* r = make("R");
    std::vector<float> in_fixed, in_update, in_late, unscaled;
    std::vector<bool> flag_fixed, flag_update;
    r->on(Hook::FixedUpdate, [&](Recorder&) {
        in_fixed.push_back(engine.time().delta_time);
        flag_fixed.push_back(engine.time().in_physics_step);
    });
    r->on(Hook::Update, [&](Recorder&) {
        in_update.push_back(engine.time().delta_time);
        unscaled.push_back(engine.time().unscaled_delta_time);
        flag_update.push_back(engine.time().in_physics_step);
    });
    r->on(Hook::LateUpdate, [&](Recorder&) { in_late.push_back(engine.time().delta_time); });
    frames(4, 0.08f);  // 0.04 s of scaled time, two steps, each frame
    ASSERT_EQ(in_fixed.size(), 8u);
    ASSERT_EQ(in_update.size(), 4u);
    for (float d : in_fixed) EXPECT_FLOAT_EQ(d, 0.02f);
    for (bool f : flag_fixed) EXPECT_TRUE(f);
    for (float d : in_update) EXPECT_FLOAT_EQ(d, 0.04f);
    for (float d : in_late) EXPECT_FLOAT_EQ(d, 0.04f);
    for (float d : unscaled) EXPECT_FLOAT_EQ(d, 0.08f);
    for (bool f : flag_update) EXPECT_FALSE(f);
    EXPECT_NEAR(engine.time().time, 0.16, 1e-6);
    EXPECT_NEAR(engine.time().real_time_since_startup, 0.32, 1e-6);
    EXPECT_EQ(engine.time().frame_count, 4u);
}

// A negative time scale reads as 0.
TEST_F(EngineTest, NegativeTimeScaleIsZero) {
    engine.set_time_scale(-1);
    frames(5, 0.1f);
    EXPECT_EQ(engine.time().time_scale, 0.0f);
    EXPECT_EQ(engine.time().time, 0.0);
    EXPECT_EQ(engine.time().physics_steps, 0u);
}

}  // namespace
