// The touch-control layer: each named axis and button from the keyboard, from
// the on-screen stick and buttons (by touch or mouse), and from a script.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/input_system.h"
#include "platform/input/touch_control_view.h"
#include "tests/support/engine_fixture.h"

namespace {

struct TouchControlsTest : ::testing::Test, rumble::test::EngineFixture {
    TouchControlsTest() {
        engine.add_system<eng::InputSystem>();
        eng::input().set_screen_size({1000, 500});
        // "Jump" is there only while the game offers it; here it is offered,
        // as the second button the cases press.
        eng::touch_controls().set_offered("Jump", true);
        eng::log().clear();
    }
    eng::Input& in() { return eng::input(); }
    eng::TouchControls& tc() { return eng::touch_controls(); }
    eng::Vec2 pixels(eng::Vec2 fraction) { return {fraction.x * 1000, fraction.y * 500}; }
};

TEST_F(TouchControlsTest, KeyboardFeedsEachAxis) {
    struct Case {
        eng::Key key;
        const char* axis;
        float value;
    } cases[] = {{eng::Key::W, "Vertical", 1},          {eng::Key::UpArrow, "Vertical", 1},
                 {eng::Key::S, "Vertical", -1},         {eng::Key::DownArrow, "Vertical", -1},
                 {eng::Key::A, "Horizontal", -1},       {eng::Key::LeftArrow, "Horizontal", -1},
                 {eng::Key::D, "Horizontal", 1},        {eng::Key::RightArrow, "Horizontal", 1}};
    for (auto& c : cases) {
        in().key_event(c.key, true);
        frames(1);
        EXPECT_EQ(tc().axis(c.axis), c.value) << eng::key_name(c.key);
        const char* other = std::string_view(c.axis) == "Vertical" ? "Horizontal" : "Vertical";
        EXPECT_EQ(tc().axis(other), 0) << eng::key_name(c.key);
        in().key_event(c.key, false);
        frames(1);
        EXPECT_EQ(tc().axis(c.axis), 0) << eng::key_name(c.key);
    }
    // Opposite keys cancel; two keys the same way do not go past 1.
    in().key_event(eng::Key::A, true);
    in().key_event(eng::Key::D, true);
    in().key_event(eng::Key::W, true);
    in().key_event(eng::Key::UpArrow, true);
    frames(1);
    EXPECT_EQ(tc().axis("Horizontal"), 0);
    EXPECT_EQ(tc().axis("Vertical"), 1);
}

TEST_F(TouchControlsTest, KeyboardFeedsEachButtonWithOneDownEdgePerPress) {
    struct Case {
        eng::Key key;
        const char* button;
    } cases[] = {{eng::Key::J, "Fire1"}, {eng::Key::K, "Fire1"}, {eng::Key::Space, "Jump"}};
    for (auto& c : cases) {
        in().key_event(c.key, true);
        frames(1);
        EXPECT_TRUE(tc().button_down(c.button)) << eng::key_name(c.key);
        EXPECT_TRUE(tc().button(c.button));
        frames(1);
        EXPECT_FALSE(tc().button_down(c.button)) << "held, not pressed again";
        EXPECT_TRUE(tc().button(c.button));
        in().key_event(c.key, false);
        frames(1);
        EXPECT_TRUE(tc().button_up(c.button));
        EXPECT_FALSE(tc().button(c.button));
    }
    // Holding J, then pressing K as well, is no new press of Fire1.
    in().key_event(eng::Key::J, true);
    frames(1);
    in().key_event(eng::Key::K, true);
    frames(1);
    EXPECT_FALSE(tc().button_down("Fire1"));
    // A tap between two frames still goes down once.
    in().key_event(eng::Key::Space, true);
    in().key_event(eng::Key::Space, false);
    frames(1);
    EXPECT_TRUE(tc().button_down("Jump"));
    frames(1);
    EXPECT_FALSE(tc().button_down("Jump"));
}

TEST_F(TouchControlsTest, ScriptSetsAxesAndPressesButtons) {
    in().key_event(eng::Key::D, true);
    tc().set_axis("Horizontal", 0.3f);
    tc().set_axis("Vertical", -0.7f);
    tc().set_axis("Mouse X", 4.0f);
    frames(1);
    EXPECT_FLOAT_EQ(tc().axis("Horizontal"), 0.3f) << "a scripted value replaces the keyboard";
    EXPECT_FLOAT_EQ(tc().axis("Vertical"), -0.7f);
    EXPECT_FLOAT_EQ(tc().axis("Mouse X"), 4.0f);
    frames(1);
    EXPECT_FLOAT_EQ(tc().axis("Mouse X"), 4.0f) << "holds until cleared";
    tc().clear_axis("Horizontal");
    frames(1);
    EXPECT_EQ(tc().axis("Horizontal"), 1) << "back to the keyboard";

    for (const char* b : {"Fire1", "Jump"}) {
        tc().press(b);
        EXPECT_FALSE(tc().button_down(b)) << "a press shows from the next frame";
        frames(1);
        EXPECT_TRUE(tc().button_down(b)) << b;
        EXPECT_TRUE(tc().button(b)) << b;
        frames(1);
        EXPECT_FALSE(tc().button_down(b)) << b;
        EXPECT_TRUE(tc().button_up(b)) << b;
        frames(1);
        EXPECT_FALSE(tc().button_up(b)) << b;
    }
    tc().set_button("Fire1", true);
    frames(3);
    EXPECT_TRUE(tc().button("Fire1"));
    tc().clear_script();
    frames(1);
    EXPECT_FALSE(tc().button("Fire1"));
    EXPECT_TRUE(tc().button_up("Fire1"));
    EXPECT_EQ(tc().axis("Mouse X"), 0);
    EXPECT_TRUE(errors().empty());
}

TEST_F(TouchControlsTest, OnScreenStickGivesAxesRelativeToItsCentre) {
    const eng::Vec2 c = pixels(tc().stick.centre);
    const float r = tc().stick.radius * 500;
    in().touch_down(1, c);
    frames(1);
    EXPECT_EQ(tc().axis("Horizontal"), 0);
    struct Case {
        eng::Vec2 offset;  // in radii, screen y down
        float h, v;
    } cases[] = {{{0, -1}, 0, 1}, {{0.475f, 0}, 0.5f, 0}, {{-3, 0}, -1, 0}, {{0, 0.02f}, 0, 0}};
    for (auto& k : cases) {
        in().touch_move(1, c + k.offset * r);
        frames(1);
        EXPECT_NEAR(tc().axis("Horizontal"), k.h, 1e-5) << k.offset.x << "," << k.offset.y;
        EXPECT_NEAR(tc().axis("Vertical"), k.v, 1e-5) << k.offset.x << "," << k.offset.y;
    }
    in().touch_move(1, c + eng::Vec2(3, -3) * r);
    frames(1);
    EXPECT_EQ(tc().axis("Horizontal"), 1) << "a push past the rim is a full push, not more";
    EXPECT_EQ(tc().axis("Vertical"), 1);
    in().touch_up(1, c);
    frames(1);
    EXPECT_EQ(tc().axis("Horizontal"), 0);
    EXPECT_EQ(tc().axis("Vertical"), 0);
}

// The round stick reads square: at the rim, whatever the direction, the larger
// axis is exactly 1 (the run threshold), inside it the push scales down.
TEST_F(TouchControlsTest, StickPushedToItsRimReachesTheFullValueInEveryDirection) {
    const eng::Vec2 c = pixels(tc().stick.centre);
    const float r = tc().stick.radius * 500;
    in().touch_down(1, c);
    frames(1);
    const float s30 = 0.5f, c30 = std::sqrt(3.0f) / 2;
    struct Case {
        eng::Vec2 offset;  // in radii, screen y down
        float h, v;
    } cases[] = {
        {{0, -1}, 0, 1},                         // fully up: runs
        {{0, -1.4f}, 0, 1},                      // past the rim
        {{0.02f, -1.2f}, 0.02f / 1.2f, 1},       // a thumb a little off straight up
        {{0.7071f, -0.7071f}, 1, 1},             // full diagonal
        {{-2, 2}, -1, -1},                       // full diagonal down-left, past the rim
        {{s30, -c30}, s30 / c30, 1},             // 30 degrees right of up, at the rim
        {{c30, s30}, 1, -s30 / c30},             // 30 degrees below right
        {{0.96f, 0}, 1, 0},                      // a thumb just inside the rim is a full push
        {{0.35f, -0.35f}, 0.521f, 0.521f},       // half-way diagonal: about half of the full value
        {{0, -0.475f}, 0, 0.5f},                 // half of the way to a full push
    };
    for (auto& k : cases) {
        in().touch_move(1, c + k.offset * r);
        frames(1);
        float h = tc().axis("Horizontal"), v = tc().axis("Vertical");
        EXPECT_NEAR(h, k.h, 2e-3) << k.offset.x << "," << k.offset.y;
        EXPECT_NEAR(v, k.v, 2e-3) << k.offset.x << "," << k.offset.y;
        if (std::max(std::fabs(k.h), std::fabs(k.v)) == 1) {
            EXPECT_EQ(std::max(std::fabs(h), std::fabs(v)), 1) << "exactly full, " << k.offset.x << "," << k.offset.y;
        }
    }
}

// A control whose on-screen object is inactive reads nothing, from any source;
// a panel over the controls (the pause panel) blocks the stick and buttons
// but leaves the view drag.
TEST_F(TouchControlsTest, HiddenControlsReadZeroFromEverySource) {
    const eng::Vec2 stick_top = pixels(tc().stick.centre) - eng::Vec2(0, tc().stick.radius * 500);
    tc().set_shown("Stick", false);
    tc().set_shown("Fire1", false);
    in().touch_down(1, stick_top);
    in().key_event(eng::Key::D, true);
    in().key_event(eng::Key::J, true);
    tc().press("Jump");
    frames(1);
    EXPECT_EQ(tc().axis("Vertical"), 0) << "no stick to touch";
    EXPECT_EQ(tc().axis("Horizontal"), 0) << "the keys stand in for the hidden stick";
    EXPECT_FALSE(tc().button_down("Fire1"));
    EXPECT_TRUE(tc().button_down("Jump")) << "the other button still shows";
    tc().set_axis("Vertical", 1);
    EXPECT_EQ(tc().axis("Vertical"), 0) << "nor can a script push it";

    // Shown again: the keys and scripts act at once; the finger that began
    // over nothing does not become the stick's.
    tc().clear_script();
    tc().set_shown("Stick", true);
    tc().set_shown("Fire1", true);
    frames(1);
    EXPECT_EQ(tc().axis("Horizontal"), 1);
    EXPECT_EQ(tc().axis("Vertical"), 0);
    EXPECT_TRUE(tc().button_down("Fire1")) << "a held key shows as a press once the button is there";
    in().touch_up(1, stick_top);
    frames(1);
    in().touch_down(2, stick_top);
    frames(1);
    EXPECT_EQ(tc().axis("Vertical"), 1);
    EXPECT_TRUE(errors().empty());
    tc().set_shown("Fire2", false);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("Stick, Fire1, Jump"), std::string::npos) << errors()[0];
}

// A control is there while the scene shows it and the game offers it: "Jump"
// from the start is neither drawn nor read until the game offers it.
TEST_F(TouchControlsTest, AControlIsThereOnlyWhileTheSceneShowsItAndTheGameOffersIt) {
    EXPECT_FALSE(eng::TouchControls().shown("Jump")) << "not offered until the game says so";
    EXPECT_TRUE(eng::TouchControls().shown("Fire1"));
    struct Case {
        bool scene_shows, offered, there;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
    eng::TouchButton& jump = tc().buttons[1];
    ASSERT_EQ(jump.name, "Jump");
    int finger = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("scene ") + (c.scene_shows ? "shows" : "hides") + ", game " +
                     (c.offered ? "offers" : "does not offer"));
        // Said in both orders, the outcome is the same.
        for (bool offer_first : {false, true}) {
            if (offer_first) tc().set_offered("Jump", c.offered);
            tc().set_shown("Jump", c.scene_shows);
            if (!offer_first) tc().set_offered("Jump", c.offered);
            EXPECT_EQ(tc().shown("Jump"), c.there);
            EXPECT_EQ(tc().offered("Jump"), c.offered);
            in().key_event(eng::Key::Space, true);
            in().touch_down(finger, pixels(jump.centre));
            frames(1);
            EXPECT_EQ(tc().button_down("Jump"), c.there) << "Space";
            EXPECT_EQ(jump.finger >= 0, c.there) << "a finger on it";
            in().key_event(eng::Key::Space, false);
            in().touch_up(finger++, pixels(jump.centre));
            frames(2);
        }
    }
    tc().set_offered("Fire9", true);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("Stick, Fire1, Jump"), std::string::npos) << errors()[0];
}

TEST_F(TouchControlsTest, ViewsOnTheInterfaceShowAndHideTheControls) {
    // The controls panel as the interface holds it, inactive at first, and a
    // stick view that was never active.
    eng::Object* panel = object("ControlsPanel");
    panel->set_active(false);
    object("Joystick", panel)->add_component<eng::TouchControlView>()->control = "Stick";
    object("HitBtn", panel)->add_component<eng::TouchControlView>()->control = "Fire1";
    in().key_event(eng::Key::W, true);
    in().key_event(eng::Key::J, true);
    frames(1);
    EXPECT_FALSE(tc().shown("Stick"));
    EXPECT_EQ(tc().axis("Vertical"), 0);
    EXPECT_FALSE(tc().button("Fire1"));
    panel->set_active(true);
    frames(1);
    EXPECT_EQ(tc().axis("Vertical"), 1);
    EXPECT_TRUE(tc().button_down("Fire1"));
    // Hiding the punch button alone (the match is won) leaves the stick.
    panel->find("HitBtn")->set_active(false);
    frames(1);
    EXPECT_EQ(tc().axis("Vertical"), 1);
    EXPECT_FALSE(tc().button("Fire1"));
    EXPECT_TRUE(tc().button_up("Fire1"));
    EXPECT_TRUE(errors().empty());
}

TEST_F(TouchControlsTest, PausePanelBlocksTheControlsBeneathItButNotTheViewDrag) {
    eng::Object* pause = object("PausePanel");
    pause->set_active(false);
    pause->add_component<eng::TouchControlsCover>();
    const eng::Vec2 stick_top = pixels(tc().stick.centre) - eng::Vec2(0, tc().stick.radius * 500);
    in().touch_down(1, stick_top);
    frames(1);
    ASSERT_EQ(tc().axis("Vertical"), 1);

    pause->set_active(true);
    frames(1);
    EXPECT_TRUE(tc().blocked());
    EXPECT_EQ(tc().axis("Vertical"), 0) << "the stick under the panel lets go";
    in().touch_down(2, pixels(tc().buttons[0].centre));  // a tap on the panel where Fire1 is
    in().key_event(eng::Key::K, true);
    tc().set_axis("Horizontal", -1);
    frames(1);
    EXPECT_FALSE(tc().button_down("Fire1"));
    EXPECT_FALSE(tc().button("Fire1"));
    EXPECT_EQ(tc().axis("Horizontal"), 0);
    in().touch_move(2, pixels(tc().buttons[0].centre) + eng::Vec2(-30, 0));
    frames(1);
    EXPECT_FLOAT_EQ(tc().axis("Mouse X"), -30 * tc().drag.sensitivity) << "dragging still turns the view";

    pause->set_active(false);
    in().touch_up(2, {0, 0});
    in().touch_move(1, stick_top + eng::Vec2(0, -1));
    frames(1);
    EXPECT_FALSE(tc().blocked());
    EXPECT_EQ(tc().axis("Vertical"), 0) << "a finger the panel took is not the stick's again";
    EXPECT_EQ(tc().axis("Horizontal"), -1);
    EXPECT_TRUE(tc().button("Fire1")) << "the held key works again";
    // Code may block too, one unblock per block.
    tc().block();
    tc().block();
    tc().unblock();
    frames(1);
    EXPECT_EQ(tc().axis("Horizontal"), 0);
    tc().unblock();
    frames(1);
    EXPECT_EQ(tc().axis("Horizontal"), -1);
}

TEST_F(TouchControlsTest, MouseClicksTheOnScreenButtonsAndDragsTheView) {
    in().mouse_in_window(true);
    in().mouse_move(pixels(tc().buttons[0].centre));  // the Fire1 button
    in().mouse_button_event(0, true);
    frames(1);
    EXPECT_TRUE(tc().button_down("Fire1"));
    in().mouse_button_event(0, false);
    frames(1);
    EXPECT_TRUE(tc().button_up("Fire1"));

    // A drag away from the controls turns the view by the horizontal movement.
    in().mouse_move({500, 100});
    in().mouse_button_event(0, true);
    frames(1);
    EXPECT_EQ(tc().axis("Mouse X"), 0);
    in().mouse_move({540, 130});
    frames(1);
    EXPECT_FLOAT_EQ(tc().axis("Mouse X"), 40 * tc().drag.sensitivity);
    frames(1);
    EXPECT_EQ(tc().axis("Mouse X"), 0) << "a drag is per frame";
    in().mouse_move({520, 130});
    frames(1);
    EXPECT_FLOAT_EQ(tc().axis("Mouse X"), -20 * tc().drag.sensitivity);
    EXPECT_FALSE(tc().button("Fire1"));
}

TEST_F(TouchControlsTest, TwoFingersSteerAndPunchAtOnce) {
    in().touch_down(1, pixels(tc().stick.centre) + eng::Vec2(0, -tc().stick.radius * 500));
    in().touch_down(2, pixels(tc().buttons[0].centre));
    frames(1);
    EXPECT_NEAR(tc().axis("Vertical"), 1, 1e-5);
    EXPECT_TRUE(tc().button_down("Fire1"));
    // The stick's finger sliding over the button does not press it.
    in().touch_up(2, pixels(tc().buttons[0].centre));
    frames(1);
    in().touch_move(1, pixels(tc().buttons[0].centre));
    frames(1);
    EXPECT_FALSE(tc().button("Fire1"));
}

// A control content adds under a name of its own reads as nothing (no axis
// or button of that name), but it takes its finger and lets go when lifted,
// and is never left looking held.
TEST_F(TouchControlsTest, AControlOfAnOtherNameLetsGoOfItsFingerWhenLifted) {
    eng::TouchButton extra;
    extra.name = "Taunt";
    extra.centre = {0.5f, 0.2f};
    extra.radius = 0.05f;
    tc().buttons.push_back(extra);
    in().touch_down(3, pixels(extra.centre));
    frames(1);
    EXPECT_EQ(tc().buttons.back().finger, 3);
    in().touch_up(3, pixels(extra.centre));
    frames(1);
    EXPECT_EQ(tc().buttons.back().finger, -1);
    in().touch_down(4, pixels(extra.centre));
    frames(1);
    EXPECT_EQ(tc().buttons.back().finger, 4) << "free again for the next touch";
}

TEST_F(TouchControlsTest, UnknownNamesSayWhichExist) {
    EXPECT_EQ(tc().axis("Mouse Y"), 0);
    EXPECT_FALSE(tc().button_down("Fire3"));
    auto e = errors();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_NE(e[0].find("Horizontal, Vertical, Mouse X"), std::string::npos) << e[0];
    EXPECT_NE(e[1].find("Fire1, Jump"), std::string::npos) << e[1];
}

}  // namespace
