// The animator: locomotion blends and their root motion, punches fired by a
// trigger, cross-fades, time scale, state behaviours, animation events and the
// head look-at.
#include <gtest/gtest.h>

#include "animation_fixture.h"
#include "platform/content/reflect.h"

namespace {

using animtest::AnimationFixture;

// The test framework makes a new object for each test, so every test gets its own engine, content
// store and log without any teardown here.
struct AnimatorTest : ::testing::Test, AnimationFixture {};

// Dropping the vertical part leaves the heading only. The angle is positive towards +x: a body
// turned by 90 degrees faces +x and gives 90.
float yaw_of(const eng::Transform& t) {
    eng::Vec3 f = t.forward();
    return eng::signed_angle(eng::kForward, {f.x, 0, f.z}, eng::kUp);
}
// Meant for bones turned about x alone, as the arm and leg are in the walk and the punch. A turn
// about z, as in the strafes, leaves the forward axis where it was and reads as 0.
float pitch_of_local(const eng::Object* o) {  // rotation about local x, degrees
    eng::Vec3 f = o->transform().local_rotation() * eng::kForward;
    return eng::signed_angle(eng::kForward, f, eng::kRight);
}

TEST_F(AnimatorTest, LocomotionBlendMovesTheBodyByTheClipsRootMotion) {
    struct Case {
        float direction, velocity, yaw;
        eng::Vec3 world_per_second;
    } cases[] = {
        {0, 1, 0, {0, 0, 1.2f}},          // walk ahead at the walk clip's speed
        {0.5f, 1, 0, {1, 0, 0}},          // right: strafe right
        {-0.5f, 1, 0, {-1, 0, 0}},        // left
        {1, 1, 0, {0, 0, -0.8f}},         // behind
        {0, 0, 0, {0, 0, 0}},             // idle
        {0, 0.5f, 0, {0, 0, 0.6f}},       // half-way between idle and walk
        {0.25f, 1, 0, {0.5f, 0, 0.6f}},   // between walk and strafe right
        {0, 1, 90, {1.2f, 0, 0}},         // the body's own frame: facing +x
        {0.5f, 1, 90, {0, 0, -1}},        // its right is then -z
    };
    // Each case starts a new body at the origin and runs 50 frames of 0.02 s, so its position at
    // the end is also its velocity. At direction 0.25 the blend is half walk and half strafe
    // right: half of 1.2 ahead is 0.6, half of 1 sideways is 0.5.
    for (auto& c : cases) {
        auto s = skeleton();
        s.body->transform().set_rotation(eng::euler(0, c.yaw, 0));
        auto* a = animator(s.body);
        a->set_float("direction", c.direction);
        a->set_float("velocity", c.velocity);
        frames(50);  // one second
        eng::Vec3 moved = s.body->transform().position();
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(moved[i], c.world_per_second[i], 1e-3)
                << "direction " << c.direction << " velocity " << c.velocity << " yaw " << c.yaw << " axis " << i;
        // The old body is removed before the next case builds its own, so only one animator is at
        // work at a time.
        eng::destroy(s.body);
        frames(1);
    }
}

TEST_F(AnimatorTest, BlendPosesTheBonesAndLoopsTheWalk) {
    auto s = skeleton();
    auto* a = animator(s.body);
    a->set_float("velocity", 1);
    frames(1);  // t = 0.02: the leg starts back at -30
    // One frame is 0.02 s of the 0.5 s between the two keys, a fraction of 0.04: -30 + 60 * 0.04 =
    // -27.6.
    EXPECT_NEAR(pitch_of_local(s.leg), -30 + 60 * 0.04f, 0.1f);
    frames(24);  // t = 0.5: forward
    EXPECT_NEAR(pitch_of_local(s.leg), 30, 0.1f);
    EXPECT_NEAR(s.hips->transform().local_position().y, 0.45f, 1e-4);
    frames(25);  // t = 1.0: the loop brings it back to the first key
    EXPECT_NEAR(pitch_of_local(s.leg), -30, 0.1f);
    // Normalized time counts plays and does not wrap, so after one whole loop it reads 1 and not
    // 0, even though the pose is back at the start.
    EXPECT_NEAR(a->current_state_info().normalized_time, 1.0f, 1e-4);
    EXPECT_TRUE(a->current_state_info().loop);
    // Idle names no hips position: the rest position comes back.
    a->set_float("velocity", 0);
    frames(1);
    EXPECT_NEAR(s.hips->transform().local_position().y, 0.5f, 1e-5);
    EXPECT_NEAR(pitch_of_local(s.leg), 0, 0.1f);
}

TEST_F(AnimatorTest, PunchFiredByTriggerPlaysTaggedToItsEndAndReturnsToDefault) {
    struct Case {
        int number;
        const char* state;
        float seconds;  // one play at the state's speed
    } cases[] = {{0, "Punch0", 0.8f}, {1, "Punch1", 0.4f}};
    for (auto& c : cases) {
        auto s = skeleton();
        auto* a = animator(s.body);
        frames(2);
        EXPECT_TRUE(a->current_state_info().is_name("Default"));
        a->set_int("number", c.number);
        a->set_trigger("attack");
        int punch_frames = 0;
        float last_time = 0, min_arm = 0;
        // The limit of 100 frames is 2 s, well past either punch, so a state that never ends fails
        // the checks below instead of hanging the test.
        for (int i = 0; i < 100; ++i) {
            frames(1);
            auto info = a->current_state_info();
            if (!info.is_tag("attack")) break;
            EXPECT_TRUE(info.is_name(c.state));
            EXPECT_GE(info.normalized_time, last_time);
            last_time = info.normalized_time;
            // The punch fades in over 0.1 s and reaches its middle after 0.2 s at the earliest, so
            // the lowest angle is the punch's own and not mixed with the idle arm.
            min_arm = std::min(min_arm, pitch_of_local(s.arm));
            ++punch_frames;
        }
        EXPECT_GE(last_time, 1.0f) << c.state << " is seen at the end of its play";
        // The end can be overshot by one frame at most: 0.02 / 0.8 = 0.025 of a play for Punch0
        // and 0.05 for Punch1.
        EXPECT_LT(last_time, 1.0f + 0.02f / c.seconds + 1e-4f);
        // Allows 40 to 42 frames for Punch0 and 20 to 22 for Punch1, leaving room for the frame in
        // which the state is entered and for rounding at the end.
        EXPECT_NEAR(punch_frames * 0.02f, c.seconds + 0.02f, 0.021f) << c.state;
        EXPECT_NEAR(min_arm, -90, 3) << "the arm goes out at the middle";
        EXPECT_TRUE(a->current_state_info().is_name("Default"));
        EXPECT_TRUE(a->is_in_transition());
        // 0.4 s is twice the 0.2 s fade back to Default, so the arm is read with no punch left in
        // the pose.
        frames(20);
        EXPECT_TRUE(a->current_state_info().is_name("Default")) << "the trigger was used up";
        EXPECT_NEAR(pitch_of_local(s.arm), 0, 0.1f);
        eng::destroy(s.body);
        frames(1);
    }
}

TEST_F(AnimatorTest, CrossFadeBlendsFromTheLastPoseOverItsDuration) {
    auto s = skeleton();
    auto* a = animator(s.body);
    frames(1);
    a->cross_fade("Punch0", 0.4f);
    frames(10);  // 0.2 s: the punch is at 0.25 (arm -45), the fade half done
    // The state being faded to counts as the current one from the start of the fade. The old pose
    // gives 0 degrees, so half of the punch's -45 is -22.5.
    EXPECT_TRUE(a->current_state_info().is_name("Punch0"));
    EXPECT_TRUE(a->is_in_transition());
    EXPECT_NEAR(pitch_of_local(s.arm), -22.5f, 1.0f);
    frames(10);  // 0.4 s: faded in, the punch at its middle
    EXPECT_FALSE(a->is_in_transition());
    EXPECT_NEAR(pitch_of_local(s.arm), -90, 0.5f);
}

TEST_F(AnimatorTest, TimeScaleSlowsAndFreezesAnimation) {
    auto s = skeleton();
    auto* a = animator(s.body);
    a->set_float("velocity", 1);
    frames(1);
    a->play("Punch0");
    // One frame runs before the first reading, so that the measured spans lie wholly inside the
    // punch. At normal speed ten frames add 0.2 / 0.8 = 0.25, at a tenth of it 0.025, so the punch
    // does not reach its end during the test.
    frames(1);
    float t0 = a->current_state_info().normalized_time;
    frames(10);
    float normal = a->current_state_info().normalized_time - t0;

    engine.set_time_scale(0.1f);
    float t1 = a->current_state_info().normalized_time;
    frames(10);
    float slow = a->current_state_info().normalized_time - t1;
    EXPECT_NEAR(slow * 10, normal, 1e-4);

    engine.set_time_scale(0);
    float t2 = a->current_state_info().normalized_time;
    float arm = pitch_of_local(s.arm);
    frames(30);
    // Exact equality is intended: at time scale 0 each step adds nothing, so neither the time nor
    // the pose may change by even a rounding error.
    EXPECT_EQ(a->current_state_info().normalized_time, t2);
    EXPECT_EQ(pitch_of_local(s.arm), arm);
}

TEST_F(AnimatorTest, AnyStateTransitionEntersOnceAndItsBehaviourClearsTheBool) {
    auto s = skeleton();
    auto* a = animator(s.body);
    frames(1);
    EXPECT_TRUE(a->get_bool("Win")) << "the parameter's default";
    a->set_bool("dead", true);
    frames(1);
    EXPECT_TRUE(a->current_state_info().is_tag("dead"));
    EXPECT_FALSE(a->get_bool("Win")) << "the state's behaviour cleared it on entering Limp";
    // Set by hand to act as a marker: entering Limp a second time would run its behaviour and
    // clear it again.
    a->set_bool("Win", true);
    frames(20);
    EXPECT_TRUE(a->get_bool("Win")) << "no re-entry while dead stays set";
    float t = a->current_state_info().normalized_time;
    // The frame that entered Limp counts as well, so it is 1 + 20 frames of 0.02 s, and the idle
    // clip is 1 s long: 0.42 of a play.
    EXPECT_NEAR(t, 21 * 0.02f, 1e-4) << "the state kept its time: never restarted";
    a->set_bool("dead", false);
    frames(1);
    EXPECT_TRUE(a->current_state_info().is_name("Default"));
}

TEST_F(AnimatorTest, RootTurnTurnsTheBody) {
    auto s = skeleton();
    auto* a = animator(s.body);
    a->set_bool("spin", true);
    frames(50);
    // 49 frames at 90 degrees per second make 88.2. A single frame is worth 1.8 degrees, more than
    // the tolerance, so a turn that began one frame early would fail.
    EXPECT_NEAR(yaw_of(s.body->transform()), 90 * 49 * 0.02f, 0.5f) << "turning from the frame after Spin began";
    a->set_bool("spin", false);
    // Read before any further frame: Spin is left without a fade in the next one, and that frame
    // must add no more turning.
    float yaw = yaw_of(s.body->transform());
    frames(10);
    EXPECT_NEAR(yaw_of(s.body->transform()), yaw, 1e-3);
}

// A component that hears animation events and the look-at pass.
class Listener : public eng::Component {
public:
    std::vector<std::string> heard;
    bool look = false;
    eng::Vec3 target{0};
    float body_weight = 0;
    // The foot events note the time because the test checks when they fire; Hit leaves it out, as
    // only its count matters.
    void FootL() { heard.push_back("FootL@" + time_text()); }
    void FootR() { heard.push_back("FootR@" + time_text()); }
    void Hit() { heard.push_back("Hit"); }

protected:
    void on_animator_ik(int) override {
        // Returning without a call sets no goal for this pass. The weights and the position are
        // given again in each pass, since a goal does not carry over to the next.
        if (!look) return;
        auto* a = get_component<eng::Animator>();
        // The head weight stays 1; only the share of the spine varies between checks.
        a->set_look_at_weight(1, body_weight);
        a->set_look_at_position(target);
    }

private:
    std::string time_text() const {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(eng::time().time));
        return buf;
    }
};

struct AnimatorEventsTest : AnimatorTest {
    AnimatorEventsTest() {
        // Clip events find their receiver by the names given here, so these strings have to match
        // the function names in the walk and punch clips.
        eng::reflect<Listener>(eng::Registry::global(), "AnimatorTestListener")
            .method("FootL", &Listener::FootL)
            .method("FootR", &Listener::FootR)
            .method("Hit", &Listener::Hit);
    }
};

TEST_F(AnimatorEventsTest, EventsCallMethodsByNameAtTheirClipTimesEveryLoop) {
    auto s = skeleton();
    auto* a = animator(s.body);
    auto* l = s.body->add_component<Listener>();
    a->set_float("velocity", 1);
    frames(100);  // two loops of the walk
    // An event fires in the first frame that reaches it. Frames end at multiples of 0.02 s, so the
    // event at 0.25 is heard at 0.26 and the one at 0.75 at 0.76, and again one second later.
    EXPECT_EQ(l->heard, (std::vector<std::string>{"FootL@0.26", "FootR@0.76", "FootL@1.26", "FootR@1.76"}));
    l->heard.clear();
    // With velocity at 0 the walk has no share in Default, so no footsteps join the list when the
    // punch hands back during the 60 frames.
    a->set_float("velocity", 0);
    a->play("Punch0");
    frames(60);
    EXPECT_EQ(l->heard, std::vector<std::string>{"Hit"}) << "a single play fires once";
    EXPECT_TRUE(errors().empty());
}

TEST_F(AnimatorEventsTest, AnEventWithoutReceiverSaysWhatToAdd) {
    auto s = skeleton();
    animator(s.body)->set_float("velocity", 1);
    // 0.3 s passes FootL at 0.25 but not FootR at 0.75, so exactly one event goes without a
    // receiver. No Listener is added to this body.
    frames(15);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("'FootL' of clip 'walk'"), std::string::npos) << errors()[0];
}

TEST_F(AnimatorEventsTest, LookAtTurnsTheHeadAndTheSpineByTheBodyWeight) {
    auto s = skeleton();
    animator(s.body);
    auto* l = s.body->add_component<Listener>();
    frames(1);
    EXPECT_NEAR(eng::angle(s.head->transform().forward(), eng::kForward), 0, 1e-3);

    l->look = true;
    const eng::Vec3 right60{std::sin(60 * eng::kDeg2Rad), 0, std::cos(60 * eng::kDeg2Rad)};
    // The point is measured from the head's own position and level with it, so the direction from
    // the head to it is exactly 60 degrees to the right.
    l->target = s.head->transform().position() + 5.0f * right60;
    frames(1);
    EXPECT_NEAR(eng::angle(s.head->transform().forward(), right60), 0, 0.1f) << "head weight 1 looks straight at it";
    EXPECT_NEAR(eng::angle(s.spine->transform().forward(), eng::kForward), 0, 1e-3) << "body weight 0";

    l->body_weight = 1;
    frames(1);
    // The spine turns 30 degrees about the vertical and carries the head with it; the head then
    // has to add only the other 30 to end on the point.
    float spine = eng::angle(s.spine->transform().forward(), eng::kForward);
    EXPECT_NEAR(spine, 30, 0.5f) << "the spine takes half the turn at full body weight";
    EXPECT_NEAR(eng::angle(s.head->transform().forward(), right60), 0, 0.1f) << "and the head still ends on the point";

    // The target is now 180 degrees away with the body weight still 1, so the 80 degrees expected
    // are spine and head together and not the head's share on top of the spine's.
    l->target = s.head->transform().position() + eng::Vec3(0, 0, -5);  // behind: more than the head can turn
    frames(1);
    EXPECT_NEAR(eng::angle(s.head->transform().forward(), eng::kForward), 80, 0.5f) << "the limit holds for the whole turn";

    l->look = false;
    frames(1);
    EXPECT_NEAR(eng::angle(s.head->transform().forward(), eng::kForward), 0, 1e-3) << "the goal lasts one pass";
}

TEST_F(AnimatorTest, WrongParameterNamesAndKindsAreReportedOnce) {
    auto s = skeleton();
    auto* a = animator(s.body);
    for (int i = 0; i < 3; ++i) {
        a->set_float("speed", 1);
        a->set_bool("velocity", true);
    }
    // Reading the float as a bool gives false and adds no error of its own, as the count below
    // stays at two.
    EXPECT_FALSE(a->get_bool("velocity"));
    auto e = errors();
    // The loop makes six bad calls but only two different mistakes: a name that does not exist and
    // a float used as a bool. No frame has run, so the setters report at the call itself.
    ASSERT_EQ(e.size(), 2u);
    EXPECT_NE(e[0].find("no float parameter 'speed'"), std::string::npos) << e[0];
    EXPECT_NE(e[1].find("(it is a float)"), std::string::npos) << e[1];
}

}  // namespace
