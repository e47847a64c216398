// Raw input: key edges at the frame boundary, touches and their phases, the
// mouse acting as one touch, and the engine buttons.
#include <gtest/gtest.h>

#include "platform/input/input_system.h"
#include "tests/support/engine_fixture.h"

namespace {

// Each test gets a new engine with its own InputSystem. Events are fed straight into Input, and
// frames(n) runs the engine so that they take effect.
struct InputTest : ::testing::Test, rumble::test::EngineFixture {
    InputTest() {
        // The system has to be added before the first call of in(): eng::input() throws while the
        // engine has none.
        engine.add_system<eng::InputSystem>();
        // Cleared last, so that the tests counting errors() see only what they cause themselves.
        eng::log().clear();
    }
    eng::Input& in() { return eng::input(); }
};

TEST_F(InputTest, KeyEdgesBelongToTheFrameAfterTheEvent) {
    in().key_event(eng::Key::W, true);
    EXPECT_FALSE(in().key(eng::Key::W)) << "fed state shows only from the next frame";
    frames(1);
    EXPECT_TRUE(in().key(eng::Key::W));
    EXPECT_TRUE(in().key_down(eng::Key::W));
    frames(1);
    EXPECT_TRUE(in().key(eng::Key::W));
    EXPECT_FALSE(in().key_down(eng::Key::W));
    in().key_event(eng::Key::W, false);
    frames(1);
    EXPECT_FALSE(in().key(eng::Key::W));
    EXPECT_TRUE(in().key_up(eng::Key::W));
    frames(1);
    EXPECT_FALSE(in().key_up(eng::Key::W));
}

// Both events fall into one frame. The key ends that frame up, so the held state is false, yet
// both edges are reported.
TEST_F(InputTest, ATapBetweenTwoFramesIsNotLost) {
    in().key_event(eng::Key::LeftShift, true);
    in().key_event(eng::Key::LeftShift, false);
    frames(1);
    EXPECT_FALSE(in().button("Fire3"));
    EXPECT_TRUE(in().button_down("Fire3"));
    EXPECT_TRUE(in().button_up("Fire3"));
}

TEST_F(InputTest, EngineButtonsReadTheirKeysAndUnknownNamesSayWhatExists) {
    struct Case {
        const char* button;
        eng::Key key;
    } cases[] = {{"Fire1", eng::Key::LeftControl}, {"Fire2", eng::Key::LeftAlt},
                 {"Fire3", eng::Key::LeftShift}, {"Jump", eng::Key::Space}};
    for (auto& c : cases) {
        in().key_event(c.key, true);
        frames(1);
        EXPECT_TRUE(in().button(c.button)) << c.button;
        EXPECT_TRUE(in().button_down(c.button)) << c.button;
        // Let go before the next case, so that each button starts from up and its press is a fresh
        // edge.
        in().key_event(c.key, false);
        frames(1);
        EXPECT_TRUE(in().button_up(c.button)) << c.button;
        EXPECT_FALSE(in().button(c.button)) << c.button;
    }
    EXPECT_TRUE(errors().empty());
    // An unknown name reads false and logs one error. The search is for Fire3 because that name
    // can only come from the list of existing buttons, not from an echo of the request.
    EXPECT_FALSE(in().button_down("Fire4"));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("Fire3"), std::string::npos) << errors()[0];
}

TEST_F(InputTest, TouchPhasesFollowTheFinger) {
    using P = eng::TouchPhase;
    // Finger 3 lands first on purpose: index 0 is then finger 1 and index 1 is finger 3, which
    // order of arrival would swap.
    in().touch_down(3, {100, 100});
    in().touch_down(1, {50, 50});
    frames(1);
    ASSERT_EQ(in().touch_count(), 2);
    EXPECT_EQ(in().touch(0).finger_id, 1) << "touches come in finger-id order";
    EXPECT_EQ(in().touch(1).phase, P::Began);

    // The delta is the movement since the previous frame: (110, 95) - (100, 100) = (10, -5).
    in().touch_move(3, {110, 95});
    frames(1);
    EXPECT_EQ(in().touch(1).phase, P::Moved);
    EXPECT_EQ(in().touch(1).delta_position, eng::Vec2(10, -5));
    EXPECT_EQ(in().touch(0).phase, P::Stationary);

    frames(1);
    EXPECT_EQ(in().touch(1).phase, P::Stationary);
    EXPECT_EQ(in().touch(1).delta_position, eng::Vec2(0));

    // A finished touch stays listed for one more frame so its last phase can be read. The lift
    // position still counts as movement: 120 - 110 gives the delta (10, 0).
    in().touch_up(3, {120, 95});
    in().touch_cancel(1);
    frames(1);
    ASSERT_EQ(in().touch_count(), 2);
    EXPECT_EQ(in().touch(0).phase, P::Canceled);
    EXPECT_EQ(in().touch(1).phase, P::Ended);
    EXPECT_EQ(in().touch(1).delta_position, eng::Vec2(10, 0));
    frames(1);
    EXPECT_EQ(in().touch_count(), 0);
}

// A touch holds one phase per frame, so unlike a key tap, whose two edges share a frame, the end
// is held back until the frame after Began.
TEST_F(InputTest, AQuickTouchShowsItsBeginningThenItsEnd) {
    in().touch_down(2, {10, 10});
    in().touch_up(2, {10, 10});
    frames(1);
    ASSERT_EQ(in().touch_count(), 1);
    EXPECT_EQ(in().touch(0).phase, eng::TouchPhase::Began);
    frames(1);
    ASSERT_EQ(in().touch_count(), 1);
    EXPECT_EQ(in().touch(0).phase, eng::TouchPhase::Ended);
    frames(1);
    EXPECT_EQ(in().touch_count(), 0);
}

TEST_F(InputTest, TheMouseInTheWindowActsAsOneTouch) {
    in().mouse_in_window(true);
    in().mouse_move({200, 300});
    in().mouse_button_event(0, true);
    frames(1);
    ASSERT_EQ(in().touch_count(), 1);
    EXPECT_EQ(in().touch(0).finger_id, eng::Input::kMouseFinger);
    EXPECT_EQ(in().touch(0).phase, eng::TouchPhase::Began);
    EXPECT_TRUE(in().mouse_button_down(0));

    in().mouse_move({230, 300});
    frames(1);
    EXPECT_EQ(in().touch(0).phase, eng::TouchPhase::Moved);
    EXPECT_EQ(in().mouse_delta(), eng::Vec2(30, 0));

    // Leaving the window cancels the touch although the button is still down, and the later
    // release adds no second ending.
    in().mouse_in_window(false);  // dragged out of the window
    frames(1);
    ASSERT_EQ(in().touch_count(), 1);
    EXPECT_EQ(in().touch(0).phase, eng::TouchPhase::Canceled);
    in().mouse_button_event(0, false);
    frames(1);
    EXPECT_EQ(in().touch_count(), 0);

    // A click outside the window, or with the right button, is no touch.
    in().mouse_button_event(0, true);
    // The left button went down outside, so entering with it held must not begin a touch.
    in().mouse_in_window(true);
    in().mouse_button_event(1, true);
    frames(1);
    EXPECT_EQ(in().touch_count(), 0);
}

TEST_F(InputTest, GoingToTheBackgroundLetsGoOfEverything) {
    in().key_event(eng::Key::D, true);
    in().touch_down(1, {5, 5});
    frames(1);
    // No release or lift is fed here. Pausing alone yields the key's up edge, and the touch ends
    // as Canceled, not Ended.
    engine.set_paused(true);
    frames(1);
    EXPECT_FALSE(in().key(eng::Key::D));
    EXPECT_TRUE(in().key_up(eng::Key::D));
    ASSERT_EQ(in().touch_count(), 1);
    EXPECT_EQ(in().touch(0).phase, eng::TouchPhase::Canceled);
}

// A plain TEST, since the fixture would add the very system that has to be absent.
TEST(InputWithoutSystem, SaysHowToAddIt) {
    eng::Engine engine;
    EXPECT_THROW(eng::input(), std::logic_error);
}

}  // namespace
