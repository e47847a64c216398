// Touches on the interface: a press and release on a button calls its
// binding; what covers a button or locks it keeps it from being pressed;
// a slider follows the finger.
#include <gtest/gtest.h>

#include "platform/input/input_system.h"
#include "platform/render/ui_pointer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/slider.h"
#include "tests/platform/ui/fixture.h"

namespace {

using eng::Vec2;

// The reference resolution equals the 800 by 600 screen set in the fixture, so canvas units are
// window pixels here. Play, centred, covers x 300 to 500 and y 250 to 350. Canvas y grows upwards
// and touch y downwards, so Volume's -200 puts it at y 500. Shade comes after Play among the
// children, so once switched on it lies over the button.
const char* kMenu = R"({"name": "Canvas", "components": [
    {"type": "Canvas", "reference_resolution": [800, 600]}, {"type": "Menu"}],
  "children": [
    {"name": "Play", "components": [
        {"type": "RectTransform", "size_delta": [200, 100]},
        {"type": "Image"},
        {"type": "Button", "on_click": [{"target": ".", "type": "Menu", "method": "Play"}]}]},
    {"name": "Volume", "components": [
        {"type": "RectTransform", "anchored_position": [0, -200], "size_delta": [400, 40]},
        {"type": "Slider", "min_value": 0, "max_value": 10}]},
    {"name": "Shade", "active": false, "components": [
        {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1], "size_delta": [0, 0]},
        {"type": "Image", "color": "#00000080"}]}
  ]})";

struct PointerTest : ::testing::Test, uitest::Fixture {
    // The Fixture base is built before these members, so engine already exists when the references
    // are bound.
    eng::InputSystem& input = engine.add_system<eng::InputSystem>();
    eng::UiPointer& pointer = engine.add_system<eng::UiPointer>();
    eng::Object* canvas = nullptr;
    uitest::Menu* menu = nullptr;
    PointerTest() {
        input.input().set_screen_size({800, 600});
        file("menu.json", kMenu);
        canvas = make("menu.json");
        menu = canvas->get_component<uitest::Menu>();
    }
    void frame() { engine.step(1.0f / 60); }
    // Runs a whole touch with finger 1, stepping the engine after each change so that every phase
    // is seen in its own frame. The move is sent only when the two points differ. Two frames
    // follow the release, so a click that came a frame late, or twice, would still be counted.
    void tap(Vec2 down, Vec2 up) {
        input.input().touch_down(1, down);
        frame();
        if (up != down) {
            input.input().touch_move(1, up);
            frame();
        }
        input.input().touch_up(1, up);
        frame();
        frame();
    }
};

// kBeside is 50 pixels above the button's top edge and on no other element.
const Vec2 kButton{400, 300}, kBeside{400, 200};

TEST_F(PointerTest, APressAndReleaseOnAButtonCallsItsBindingOnce) {
    tap(kButton, kButton);
    EXPECT_EQ(menu->calls, std::vector<std::string>{"Play"});
}

TEST_F(PointerTest, NoClickUnlessTheTouchBeginsAndEndsOnTheButton) {
    struct Case {
        const char* what;
        Vec2 down, up;
    };
    // The cases share one menu and its calls are not cleared, so a stray click in one case also
    // fails those after it.
    for (Case c : {Case{"slid off before letting go", kButton, kBeside},
                   Case{"slid on from outside", kBeside, kButton},
                   Case{"nowhere near", {10, 10}, {10, 10}}}) {
        SCOPED_TRACE(c.what);
        tap(c.down, c.up);
        EXPECT_TRUE(menu->calls.empty());
    }
}

TEST_F(PointerTest, ACoveringGraphicOrALockedGroupKeepsTheButtonFromBeingPressed) {
    canvas->find("Shade")->set_active(true);
    tap(kButton, kButton);
    EXPECT_TRUE(menu->calls.empty());

    // With the shade off again, the lock on the root canvas is the only thing left to stop the
    // press.
    canvas->find("Shade")->set_active(false);
    auto* lock = canvas->add_component<eng::CanvasGroup>();
    lock->interactable = false;
    tap(kButton, kButton);
    EXPECT_TRUE(menu->calls.empty());

    // A group that lets touches through leaves the button under it pressable.
    lock->interactable = true;
    canvas->find("Shade")->set_active(true);
    canvas->find("Shade")->add_component<eng::CanvasGroup>()->blocks_raycasts = false;
    tap(kButton, kButton);
    EXPECT_EQ(menu->calls, std::vector<std::string>{"Play"});
}

TEST_F(PointerTest, ASliderFollowsTheFingerAlongItsTrack) {
    auto* slider = canvas->find("Volume")->get_component<eng::Slider>();
    // The track runs from x = 200 to 600 at y = 500 (200 below the middle).
    input.input().touch_down(1, {300, 500});
    frame();
    // (300 - 200) / 400 is a quarter of the track, and a quarter of 0 to 10 is 2.5.
    EXPECT_NEAR(slider->value(), 2.5f, 1e-3f);
    input.input().touch_move(1, {700, 505});  // past the end: held at the top
    frame();
    EXPECT_NEAR(slider->value(), 10, 1e-3f);
    input.input().touch_up(1, {700, 505});
    frame();
    // The track's left end would read 0 if the slider still followed.
    input.input().touch_move(1, {200, 500});
    frame();
    EXPECT_NEAR(slider->value(), 10, 1e-3f);  // let go: no longer follows
}

}  // namespace
