// The interface laid out over windows of any size: anchors hold to the
// window's edges, what is switched off is not drawn, groups fade what is under
// them, canvases stack by sort order, text wraps inside its rectangle, a
// control that cannot be used is greyed, and a field that has the keyboard
// shows a blinking caret.
#include <gtest/gtest.h>

#include "platform/input/input_system.h"
#include "platform/input/register_input.h"
#include "platform/render/text_layout.h"
#include "platform/render/ui_pointer.h"
#include "platform/render/touch_overlay.h"
#include "platform/render/ui_layout.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "tests/platform/ui/fixture.h"

namespace {

using eng::Vec2;

// Shared by the LayoutTest cases: the engine and scene helpers come from the fixture, and one
// layout is filled again by each layout_ui call. A pointer taken from layout.draws is good only
// until the next layout, so the tests look their draws up again afterwards or copy out the values
// they want to compare.
struct LayoutTest : ::testing::Test, uitest::Fixture {
    eng::UiLayout layout;
    // Gives the first draw made for an object of that name, or null when it has none; draws that
    // belong to no object are passed over. An object can have several draws, as a field has its
    // image and its text, and then only the first is reachable this way.
    const eng::UiDraw* find(const std::string& name) const {
        for (auto& d : layout.draws)
            if (d.object && d.object->name() == name) return &d;
        return nullptr;
    }
    // The drawn rectangle's corners in window pixels: (left, top, right, bottom).
    static glm::vec4 box(const eng::UiDraw& d) {
        // An element's rectangle has y going up while window pixels have y going down, so rect.min
        // lands at the bottom left on screen. Taking the smaller and larger of each coordinate
        // puts the corners back in left, top, right, bottom order.
        Vec2 a = d.screen_point(d.rect.min), b = d.screen_point(d.rect.max());
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }
};

// Two tests read this scene. Coins hangs from the top right corner by its own top right pivot, Bar
// is stretched along the bottom with a height of 100, Panel is inactive, and Label gets its fading
// from the CanvasGroup on its parent.
const char* kHud = R"({"name": "Hud", "components": [
    {"type": "Canvas", "reference_resolution": [1080, 1920]},
    {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1], "size_delta": [0, 0]}],
  "children": [
    {"name": "Coins", "components": [
        {"type": "RectTransform", "anchor_min": [1, 1], "anchor_max": [1, 1], "pivot": [1, 1],
         "anchored_position": [-20, -20], "size_delta": [200, 80]},
        {"type": "Image", "color": "#FF0000"}]},
    {"name": "Bar", "components": [
        {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 0], "pivot": [0.5, 0],
         "size_delta": [0, 100]},
        {"type": "Image", "color": "#00FF00", "image_type": "Filled", "fill_amount": 0.25}]},
    {"name": "Panel", "active": false, "components": [
        {"type": "RectTransform"}, {"type": "Image"}]},
    {"name": "Faded", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup", "alpha": 0.5}],
     "children": [{"name": "Label", "components": [{"type": "RectTransform"},
                  {"type": "Text", "text": "hi", "color": "#FFFFFFCC"}]}]}
  ]})";

TEST_F(LayoutTest, AnchoredElementsKeepToTheWindowEdgesAtEverySize) {
    file("hud.json", kHud);
    make("hud.json");
    // Wide, tall and small windows against one tall reference resolution, so the scale differs
    // from window to window. The expected sizes are worked out with canvas_scale itself: this test
    // ties the layout to that function and does not check the scale it returns.
    for (Vec2 window : {Vec2(1280, 720), Vec2(720, 1280), Vec2(1920, 1080), Vec2(400, 300)}) {
        SCOPED_TRACE(testing::Message() << window.x << "x" << window.y);
        eng::layout_ui(engine, window, layout);
        const float s = eng::canvas_scale({1080, 1920}, window);
        const eng::UiDraw* coins = find("Coins");
        ASSERT_NE(coins, nullptr);
        glm::vec4 c = box(*coins);
        // 20 canvas units in from the top right corner, 200 x 80 units big.
        EXPECT_NEAR(c.z, window.x - 20 * s, 0.01f);
        // The anchored position is -20, which is down from the top edge in canvas units; in window
        // pixels that becomes a positive distance from the top.
        EXPECT_NEAR(c.y, 20 * s, 0.01f);
        EXPECT_NEAR(c.z - c.x, 200 * s, 0.01f);
        EXPECT_NEAR(c.w - c.y, 80 * s, 0.01f);
        const eng::UiDraw* bar = find("Bar");
        ASSERT_NE(bar, nullptr);
        glm::vec4 b = box(*bar);
        // Stretched along the whole bottom edge.
        EXPECT_NEAR(b.x, 0, 0.01f);
        EXPECT_NEAR(b.z, window.x, 0.01f);
        EXPECT_NEAR(b.w, window.y, 0.01f);
        // The fill amount travels with the draw and leaves the rectangle alone: the box checked
        // above spans the full window width although only a quarter of the bar is filled.
        EXPECT_FLOAT_EQ(bar->fill_amount, 0.25f);
        // One pixel inside and one pixel outside the left edge, at the same height, so only the
        // horizontal bound decides between the two answers.
        EXPECT_TRUE(coins->contains_screen({c.x + 1, c.y + 1}));
        EXPECT_FALSE(coins->contains_screen({c.x - 1, c.y + 1}));
    }
}

// The reference resolution equals the 800 x 600 window used below, so canvas units are pixels.
// With no anchors given the field sits in the middle, from 250 to 550 across and from 270 to 330
// down.
const char* kForm = R"({"name": "Form", "components": [{"type": "Canvas", "reference_resolution": [800, 600]}],
  "children": [
    {"name": "Name", "components": [
        {"type": "RectTransform", "size_delta": [300, 60]},
        {"type": "Image"},
        {"type": "InputField", "placeholder": "Your name"}]}]})";

TEST_F(LayoutTest, AFieldShowsABlinkingCaretOnlyWhileItHasTheKeyboardAndKeepsItsTextInside) {
    auto& input = engine.add_system<eng::InputSystem>();
    auto& pointer = engine.add_system<eng::UiPointer>();
    input.input().set_screen_size({800, 600});
    file("form.json", kForm);
    make("form.json");
    // Sets the clock by hand just before laying out, so the blink depends on the time passed in
    // and not on the frames stepped by touch. The pointers returned lead into layout.draws and go
    // stale at the next call.
    auto carets = [&](double real_seconds) {
        engine.time().real_time_since_startup = real_seconds;
        eng::layout_ui(engine, {800, 600}, layout);
        std::vector<const eng::UiDraw*> out;
        for (const auto& d : layout.draws)
            if (d.caret) out.push_back(&d);
        return out;
    };
    // A whole tap: the press and the release are each followed by a step, so that they fall into
    // different frames instead of cancelling out within one.
    auto touch = [&](Vec2 at) {
        input.input().touch_down(1, at);
        engine.step(1.0f / 60);
        input.input().touch_up(1, at);
        engine.step(1.0f / 60);
        engine.step(1.0f / 60);
    };
    // The same moment, 0.2 s, shows a caret once the field is focused below, so what keeps it away
    // here is the missing focus and not the blink.
    EXPECT_TRUE(carets(0.2).empty()) << "no field has the keyboard yet";

    touch({400, 300});
    ASSERT_NE(pointer.focused_field(), nullptr);
    // Empty: the caret stands at the start of the field, over the placeholder.
    auto shown = carets(0.2);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->kind, eng::UiDrawKind::Text);
    EXPECT_EQ(shown[0]->text, "");
    EXPECT_EQ(shown[0]->alignment, eng::TextAlignment::MiddleLeft);
    EXPECT_EQ(shown[0]->object->name(), "Name");
    // One kCaretBlink is a full cycle, lit in its first half. At 0.75 the cycle is in its second
    // half and the caret is gone; 1.25 is a quarter into the next cycle, so it is back.
    EXPECT_TRUE(carets(eng::kCaretBlink * 0.75).empty()) << "the blink's dark half";
    EXPECT_EQ(carets(eng::kCaretBlink * 1.25).size(), 1u);

    // With text, after the text: on the text's own draw.
    ASSERT_TRUE(pointer.type_text("Bob"));
    shown = carets(eng::kCaretBlink * 2.1);
    // Still a single caret: once there is text, the flag sits on the draw that holds the text, and
    // no separate empty draw is added for it.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->text, "Bob");

    // A long text stays on one line and inside the field: clipped to its
    // rectangle on screen (300 x 60 in the middle of the window).
    ASSERT_TRUE(pointer.type_text(" is a name far too long to fit in this field"));
    eng::layout_ui(engine, {800, 600}, layout);
    // find would not do here, since the field's image belongs to the same object and may be met
    // first. The kind is checked as well, to get at the text.
    const eng::UiDraw* typed = nullptr;
    for (const auto& d : layout.draws)
        if (d.kind == eng::UiDrawKind::Text && d.object && d.object->name() == "Name") typed = &d;
    ASSERT_NE(typed, nullptr);
    EXPECT_TRUE(typed->single_line);
    // The clip is left, top, right, bottom in window pixels: 400 - 150, 300 - 30, 400 + 150 and
    // 300 + 30.
    EXPECT_NEAR(typed->clip.x, 250, 0.01f);
    EXPECT_NEAR(typed->clip.y, 270, 0.01f);
    EXPECT_NEAR(typed->clip.z, 550, 0.01f);
    EXPECT_NEAR(typed->clip.w, 330, 0.01f);

    // A touch beside the interface takes the keyboard away, and the caret.
    touch({20, 20});
    EXPECT_EQ(pointer.focused_field(), nullptr);
    // 3.1 cycles is in the lit half, where a focused field would show its caret, so an empty
    // result can only come from the lost focus.
    EXPECT_TRUE(carets(eng::kCaretBlink * 3.1).empty());
}

// Ready is the plain button the others are measured against. Off is disabled by its own flag,
// Inside only by the CanvasGroup above it, and Volume is a slider without an Image, so whatever is
// drawn for it comes from the slider.
const char* kControls = R"({"name": "Menu", "components": [{"type": "Canvas", "reference_resolution": [800, 600]}],
  "children": [
    {"name": "Ready", "components": [{"type": "RectTransform"}, {"type": "Image", "color": "#3050E0"},
        {"type": "Button"}]},
    {"name": "Off", "components": [{"type": "RectTransform"}, {"type": "Image", "color": "#3050E0"},
        {"type": "Button", "interactable": false}]},
    {"name": "Group", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup", "interactable": false}],
     "children": [{"name": "Inside", "components": [{"type": "RectTransform"},
                   {"type": "Image", "color": "#3050E0"}, {"type": "Button"}]}]},
    {"name": "Volume", "components": [{"type": "RectTransform"}, {"type": "Slider", "interactable": false}]}]})";

TEST_F(LayoutTest, AControlThatCannotBeUsedNowIsDrawnGreyedAndHalfSeeThrough) {
    file("controls.json", kControls);
    make("controls.json");
    eng::layout_ui(engine, {800, 600}, layout);
    // Copied by value, because the second layout below replaces the draws and this colour is
    // compared once more after it.
    const eng::Color blue = find("Ready")->color;
    EXPECT_FLOAT_EQ(blue.a, 1.0f);
    for (const char* name : {"Off", "Inside"}) {
        SCOPED_TRACE(name);
        const eng::Color c = find(name)->color;
        // The tint multiplies the element's own colour, channel by channel. The image's alpha is
        // 1, so the result's alpha is the tint's alone.
        EXPECT_FLOAT_EQ(c.b, blue.b * eng::kLockedTint.b);
        EXPECT_FLOAT_EQ(c.a, eng::kLockedTint.a);
    }
    // The slider that draws itself: every part of it.
    int parts = 0;
    for (const auto& d : layout.draws)
        if (d.object && d.object->name() == "Volume") {
            ++parts;
            // At most the tint's alpha, not equal to it: a part that is see-through by itself ends
            // up lower still.
            EXPECT_LE(d.color.a, eng::kLockedTint.a);
        }
    // The count also keeps the loop above from passing without having checked anything.
    EXPECT_EQ(parts, 3);
    // Switched back on, the button is drawn as it is again.
    find("Off")->object->get_component<eng::Button>()->interactable = true;
    // The flag is set straight on the component, and the draws already made keep their old
    // colours; it takes a new layout to show the change.
    eng::layout_ui(engine, {800, 600}, layout);
    EXPECT_FLOAT_EQ(find("Off")->color.a, 1.0f);
    EXPECT_FLOAT_EQ(find("Off")->color.b, blue.b);
}

TEST_F(LayoutTest, SwitchedOffElementsAreNotDrawnAndGroupsFadeWhatIsUnderThem) {
    file("hud.json", kHud);
    make("hud.json");
    eng::layout_ui(engine, {1280, 720}, layout);
    EXPECT_EQ(find("Panel"), nullptr);
    const eng::UiDraw* label = find("Label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->kind, eng::UiDrawKind::Text);
    // The text's alpha CC is 204 / 255 = 0.8, and the group halves it to 0.4. The fade is
    // multiplied into the colour the element already has.
    EXPECT_NEAR(label->color.a, 0.8f * 0.5f, 1e-3f);
    EXPECT_EQ(label->text, "hi");
}

TEST_F(LayoutTest, CanvasesStackBySortOrderAndChildrenDrawAfterTheirParents) {
    file("top.json", R"({"name": "Top", "components": [{"type": "Canvas", "sort_order": 5}],
        "children": [{"name": "TopImage", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]})");
    file("low.json", R"({"name": "Low", "components": [{"type": "Canvas", "sort_order": -1}, {"type": "Image"}],
        "children": [{"name": "LowChild", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]})");
    // The canvas that belongs on top is made first, so the order of creation would give the wrong
    // answer and only the sort order, -1 before 5, can give the right one. Top has no Image and so
    // no draw, while Low has one on the canvas object itself, drawn ahead of its child.
    make("top.json");
    make("low.json");
    eng::layout_ui(engine, {800, 600}, layout);
    std::vector<std::string> order;
    for (auto& d : layout.draws) order.push_back(d.object->name());
    EXPECT_EQ(order, (std::vector<std::string>{"Low", "LowChild", "TopImage"}));
}

TEST_F(LayoutTest, AScaledElementGrowsAboutItsPivotAndTakesItsChildrenWithIt) {
    file("s.json", R"({"name": "C", "components": [{"type": "Canvas", "reference_resolution": [800, 600]}],
        "children": [{"name": "Big", "components": [{"type": "RectTransform", "size_delta": [100, 100]}, {"type": "Image"}],
          "children": [{"name": "Inner", "components": [{"type": "RectTransform", "anchor_min": [0, 0],
              "anchor_max": [1, 1], "size_delta": [0, 0]}, {"type": "Image"}]}]}]})");
    eng::Object* c = make("s.json");
    // Only Big is scaled. Inner keeps its own scale and is stretched over its parent's 100 x 100,
    // so it reaches the same 200 x 200 box on screen only if the parent's scale is handed down to
    // it.
    c->find("Big")->transform().set_local_scale({2, 2, 1});
    eng::layout_ui(engine, {800, 600}, layout);
    for (const char* name : {"Big", "Inner"}) {
        SCOPED_TRACE(name);
        glm::vec4 b = box(*find(name));
        EXPECT_NEAR(b.x, 300, 0.01f);  // 200 wide about the centre (400, 300)
        EXPECT_NEAR(b.z, 500, 0.01f);
        EXPECT_NEAR(b.y, 200, 0.01f);
        EXPECT_NEAR(b.w, 400, 0.01f);
    }
}

TEST_F(LayoutTest, TheTouchControlsAreDrawnWhereTheyTakeTouches) {
    eng::TouchControls tc;
    // Jump has to be offered for its button, labelled "SKIP SLOW-MO", to be among the draws
    // counted below.
    tc.set_offered("Jump", true);
    eng::UiLayout overlay;
    const Vec2 window{1280, 720};
    eng::layout_touch_controls(tc, window, overlay);
    // The stick's ring is the first draw: centred where the stick reads touches.
    ASSERT_FALSE(overlay.draws.empty());
    const eng::UiDraw& ring = overlay.draws.front();
    // The stick's centre is a fraction of the window in each direction, but its radius is a
    // fraction of the window's height alone. That is why the sideways offset below is also
    // multiplied by window.y; with the width the ring would be an ellipse.
    Vec2 centre{tc.stick.centre.x * window.x, tc.stick.centre.y * window.y};
    Vec2 drawn = ring.screen_point(ring.rect.center());
    EXPECT_NEAR(glm::length(drawn - centre), 0, 0.01f);
    EXPECT_TRUE(ring.contains_screen(centre + Vec2(tc.stick.radius * window.y * 0.7f, 0)));
    // The knob follows the stick's value, up on screen for up.
    tc.stick.value = {0, 1};
    // The list is emptied by hand before each new call, so that draws left from the last one
    // cannot satisfy or spoil the checks that follow.
    overlay.draws.clear();
    eng::layout_touch_controls(tc, window, overlay);
    bool knob_above = false;
    for (auto& d : overlay.draws) {
        Vec2 p = d.screen_point(d.rect.center());
        // Up on screen means a smaller y. A full push must carry the knob at least nine tenths of
        // the radius above the centre, which the ring, centred on the stick, can never meet.
        if (std::abs(p.x - centre.x) < 0.5f && p.y < centre.y - tc.stick.radius * window.y * 0.9f) knob_above = true;
    }
    EXPECT_TRUE(knob_above);
    int labels = 0;
    for (auto& d : overlay.draws)
        if (d.kind == eng::UiDrawKind::Text) labels += d.text == "PUNCH" || d.text == "SKIP SLOW-MO";
    EXPECT_EQ(labels, 2);

    // Hidden, a control is not drawn; under a covering panel, none is.
    tc.set_shown("Jump", false);
    overlay.draws.clear();
    eng::layout_touch_controls(tc, window, overlay);
    labels = 0;
    for (auto& d : overlay.draws)
        if (d.kind == eng::UiDrawKind::Text) labels += d.text == "SKIP SLOW-MO";
    EXPECT_EQ(labels, 0);
    tc.block();
    overlay.draws.clear();
    eng::layout_touch_controls(tc, window, overlay);
    EXPECT_TRUE(overlay.draws.empty());
}

// A match's controls as the scene draws them: a stick image with its knob
// under it and a punch image, both far from where the layer puts them by default.
const char* kHudControls = R"({"name": "Hud", "components": [
    {"type": "Canvas", "reference_resolution": [1280, 720]},
    {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1], "size_delta": [0, 0]}],
  "children": [
    {"name": "Joystick", "components": [
        {"type": "RectTransform", "anchor_min": [0.3, 0.5], "anchor_max": [0.3, 0.5], "size_delta": [300, 300]},
        {"type": "Image", "color": "#FFFFFF40"},
        {"type": "TouchControlView", "control": "Stick"}],
     "children": [{"name": "Knob", "components": [
        {"type": "RectTransform", "anchor_min": [0.5, 0.5], "anchor_max": [0.5, 0.5], "size_delta": [100, 100]},
        {"type": "Image", "color": "#FFFFFFB3"}]}]},
    {"name": "hitBtn", "components": [
        {"type": "RectTransform", "anchor_min": [0.6, 0.5], "anchor_max": [0.6, 0.5], "size_delta": [240, 160]},
        {"type": "Image", "color": "#E4572ECC"},
        {"type": "TouchControlView", "control": "Fire1"}],
     "children": [{"name": "Label", "components": [
        {"type": "RectTransform"}, {"type": "Text", "text": "Punch"}]}]}]})";

TEST_F(LayoutTest, TheInterfacesOwnImagesOfTheControlsAreTheControlsAndAreNotDrawnTwice) {
    // Done before the scene is made, because the scene names a TouchControlView component and the
    // components are built from registered types.
    eng::register_input_types(eng::Registry::global());
    file("hud.json", kHudControls);
    make("hud.json");
    eng::TouchControls tc;
    tc.set_offered("Jump", true);
    const Vec2 window{1280, 720};
    eng::layout_ui(engine, window, layout);
    // Needs the interface laid out first, as it works from those draws. It moves the controls'
    // touch circles onto the images, adjusts the images to the controls' state, and returns the
    // names of the controls the interface draws itself.
    auto drawn = eng::fit_touch_controls_to_interface(layout, window, tc);
    EXPECT_EQ(drawn, (std::vector<std::string>{"Stick", "Fire1"}));
    // The touch circles are the images': centre, and the circle inside the rectangle.
    EXPECT_NEAR(tc.stick.centre.x, 0.3f, 1e-4f);
    EXPECT_NEAR(tc.stick.centre.y, 0.5f, 1e-4f);
    // The radius is half the image's shorter side: 150 for the 300 x 300 stick and 80 for the 240
    // x 160 punch button. Canvas and window are the same size, so no scaling enters.
    EXPECT_NEAR(tc.stick.radius * window.y, 150, 1e-3f);
    EXPECT_NEAR(tc.buttons[0].centre.x, 0.6f, 1e-4f);
    EXPECT_NEAR(tc.buttons[0].radius * window.y, 80, 1e-3f);

    // The window adds no copy of those two; "Jump" has no image, so it is drawn.
    eng::UiLayout overlay;
    // Passing the names on is what keeps the stick and the punch button from being drawn a second
    // time over their images.
    eng::layout_touch_controls(tc, window, overlay, drawn);
    std::vector<std::string> labels;
    for (auto& d : overlay.draws)
        if (d.kind == eng::UiDrawKind::Text) labels.push_back(d.text);
    EXPECT_EQ(labels, std::vector<std::string>{"SKIP SLOW-MO"});
    EXPECT_EQ(overlay.draws.size(), 3u) << "Jump's ring, face and label, nothing of the stick";

    // A press on the punch image's edge, outside the layer's own circle, punches;
    // a thumb on the stick image's rim, up and right, pushes it that way.
    eng::Input in;
    in.set_screen_size(window);
    // The punch touch is 70 pixels from its centre, inside the radius of 80. The thumb lands 100
    // right and 100 up of the stick's centre, about 141 pixels away and so just inside 150. Both
    // rely on the circles having been fitted above.
    in.touch_down(1, {0.6f * 1280 + 70, 360});
    in.touch_down(2, {0.3f * 1280 + 100, 360 - 100});  // inside the image, outside the layer's own ring
    in.begin_frame();
    tc.update(in);
    // The thumb goes to 110 by 110, about 156 pixels out and past the rim. The press and the move
    // are in separate frames, each begun and then read by update, so the stick is taken hold of
    // before it is pushed.
    in.touch_move(2, {0.3f * 1280 + 110, 360 - 110});
    in.begin_frame();
    tc.update(in);
    EXPECT_TRUE(tc.button("Fire1"));
    // On a diagonal push both axes read a full 1 and not 0.707, while the knob below moves by the
    // true share of the radius, 150 / sqrt(2), or about 106 pixels each way.
    EXPECT_FLOAT_EQ(tc.axis("Horizontal"), 1);
    EXPECT_FLOAT_EQ(tc.axis("Vertical"), 1);

    // Drawn again, the knob has moved up and right with the stick, by the ring's
    // radius along the push, and the held punch is a shade darker.
    eng::layout_ui(engine, window, layout);
    // Taken between the new layout and the fit: the layout has put the knob back at rest and the
    // button in its plain colour, and the fit then applies the push and the press that tc still
    // holds.
    const Vec2 knob_before = find("Knob")->screen_point(find("Knob")->rect.center());
    const float red_before = find("hitBtn")->color.r;
    eng::fit_touch_controls_to_interface(layout, window, tc);
    const Vec2 knob = find("Knob")->screen_point(find("Knob")->rect.center());
    EXPECT_NEAR(knob.x - knob_before.x, 150 / std::sqrt(2.0f), 0.01f);
    // Negative because up on screen is a smaller y.
    EXPECT_NEAR(knob.y - knob_before.y, -150 / std::sqrt(2.0f), 0.01f);
    EXPECT_LT(find("hitBtn")->color.r, red_before - 0.1f);
}

// An interface image of a control that reads nothing now is not drawn, nor
// anything under it: the game does not offer the control, or a panel covers
// the controls. The others stay.
TEST_F(LayoutTest, AnImageOfAControlThatReadsNothingNowIsNotDrawn) {
    eng::register_input_types(eng::Registry::global());
    file("hud.json", R"({"name": "Hud", "components": [
        {"type": "Canvas", "reference_resolution": [1280, 720]},
        {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1], "size_delta": [0, 0]}],
      "children": [
        {"name": "hitBtn", "components": [
            {"type": "RectTransform", "anchor_min": [0.8, 0.3], "anchor_max": [0.8, 0.3], "size_delta": [200, 200]},
            {"type": "Image"}, {"type": "TouchControlView", "control": "Fire1"}],
         "children": [{"name": "PunchLabel", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "Punch"}]}]},
        {"name": "SlowBtn", "components": [
            {"type": "RectTransform", "anchor_min": [0.8, 0.7], "anchor_max": [0.8, 0.7], "size_delta": [120, 120]},
            {"type": "Image"}, {"type": "TouchControlView", "control": "Jump"}],
         "children": [{"name": "SlowLabel", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "Slow"}]}]},
        {"name": "Badge", "components": [
            {"type": "RectTransform", "anchor_min": [0.5, 0.9], "anchor_max": [0.5, 0.9], "size_delta": [200, 60]},
            {"type": "Image"}]}]})");
    make("hud.json");
    // The four combinations of the two switches. Being covered wins over being offered, and Badge,
    // which stands for no control, is left in all of them.
    struct Case {
        bool jump_offered, covered;
        std::vector<std::string> drawn;
    } cases[] = {
        {false, false, {"hitBtn", "PunchLabel", "Badge"}},
        {true, false, {"hitBtn", "PunchLabel", "SlowBtn", "SlowLabel", "Badge"}},
        {true, true, {"Badge"}},
        {false, true, {"Badge"}},
    };
    const Vec2 window{1280, 720};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.jump_offered ? "Jump offered" : "Jump not offered") + (c.covered ? ", covered" : ""));
        // New controls for each case, so no state carries over, while the scene is made once.
        // Laying it out again matters too, since the fit takes draws out of the list and the next
        // case needs them back.
        eng::TouchControls tc;
        tc.set_offered("Jump", c.jump_offered);
        tc.set_covered(c.covered);
        eng::layout_ui(engine, window, layout);
        eng::fit_touch_controls_to_interface(layout, window, tc);
        std::vector<std::string> names;
        // Comparing the whole list checks the order as well as what is absent, and a hidden button
        // must take its label with it. A draw without an object turns up as "?", a readable
        // mismatch.
        for (auto& d : layout.draws) names.push_back(d.object ? d.object->name() : "?");
        EXPECT_EQ(names, c.drawn);
        eng::UiLayout overlay;
        eng::layout_touch_controls(tc, window, overlay, {"Stick", "Fire1", "Jump"});
        EXPECT_TRUE(overlay.draws.empty()) << "nor does the window draw a copy";
    }
}

// A font whose every character is half a unit wide.
eng::FontMeasures half_wide() { return {[](char32_t) { return 0.5f; }, 0.8f, 1.2f}; }

// At size 10 the test font gives 5 units a character, a baseline 8 below the line's top and 12
// from line to line. "one two" is 35 wide and fits in 40, while the full text needs 65 and wraps.
// In a width of 20, "three" is 25 wide and still stays whole: lines break only between words.
// Centred, "one" is 15 wide and starts at 10 - 7.5 = 2.5.
TEST(TextLayout, WordsWrapAtTheWidthAndLinesSitWhereTheAlignmentSays) {
    struct Case {
        const char* text;
        float width;
        eng::TextAlignment align;
        std::vector<std::u32string> lines;
        float first_x;
    };
    const Case cases[] = {
        {"one two three", 100, eng::TextAlignment::UpperLeft, {U"one two three"}, 0},
        {"one two three", 40, eng::TextAlignment::UpperLeft, {U"one two", U"three"}, 0},
        {"one two three", 20, eng::TextAlignment::MiddleCenter, {U"one", U"two", U"three"}, 10 - 7.5f},
        {"a\nb", 100, eng::TextAlignment::LowerRight, {U"a", U"b"}, 100 - 5},
        {"unbreakableword", 10, eng::TextAlignment::UpperLeft, {U"unbreakableword"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        eng::UiRect rect{{0, 0}, {c.width, 100}};
        auto lines = eng::layout_text(c.text, rect, 10, c.align, half_wide());
        // Has to stop the test when it fails, since the loops below index both lists by the same
        // count.
        ASSERT_EQ(lines.size(), c.lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_TRUE(lines[i].text == c.lines[i]);
        EXPECT_NEAR(lines[0].baseline.x, c.first_x, 1e-4f);
        // The rectangle's y goes up, so each following line has a smaller baseline.
        for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_NEAR(lines[i - 1].baseline.y - lines[i].baseline.y, 12, 1e-4f);
    }
}

// The rectangle runs from x = 10 to 50. Eight characters are exactly 40 wide and still start at
// 10. Nine are 45 wide, so the line starts at 5 and its end stays at 50; fourteen are 70 wide and
// start at -20. The start lies outside the rectangle then, and it is up to the clip to hide it.
TEST(TextLayout, AOneLineFieldNeverWrapsAndKeepsTheEndOfALongTextInSight) {
    eng::UiRect rect{{10, 0}, {40, 20}};  // eight characters of 5 units
    struct Case {
        const char* text;
        float first_x;
    };
    for (const Case& c : {Case{"ab cd", 10}, Case{"abc defg", 10}, Case{"abcd efgh", 50 - 45}, Case{"abcd efgh ijkl", 50 - 70}}) {
        SCOPED_TRACE(c.text);
        auto lines = eng::layout_text(c.text, rect, 10, eng::TextAlignment::MiddleLeft, half_wide(), true);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(lines[0].text == eng::decode_utf8(c.text));
        EXPECT_NEAR(lines[0].baseline.x, c.first_x, 1e-4f);
    }
}

TEST(TextLayout, VerticalAlignmentPlacesTheBlockAtTheTopMiddleOrBottom) {
    eng::UiRect rect{{0, 0}, {100, 100}};
    auto top = eng::layout_text("x", rect, 10, eng::TextAlignment::UpperLeft, half_wide());
    auto mid = eng::layout_text("x", rect, 10, eng::TextAlignment::MiddleLeft, half_wide());
    auto low = eng::layout_text("x", rect, 10, eng::TextAlignment::LowerLeft, half_wide());
    EXPECT_NEAR(top[0].baseline.y, 100 - 8, 1e-4f);   // ascent below the top
    // A single line counts as 10 high, its size, and not the 12 of the line spacing: its top is 5
    // above the middle and the baseline 8 below that, at 47.
    EXPECT_NEAR(mid[0].baseline.y, 50 + 5 - 8, 1e-4f);
    EXPECT_NEAR(low[0].baseline.y, 10 - 8, 1e-4f);    // the line's full size above the bottom
}

TEST(TextLayout, BrokenUtf8ReadsAsReplacementCharacters) {
    EXPECT_TRUE(eng::decode_utf8("a\xC3\xA9") == U"a\u00E9");
    // C3 opens a two-byte sequence that the end of the text cuts short, which gives one
    // replacement character.
    EXPECT_TRUE(eng::decode_utf8("\xC3") == U"\uFFFD");
    // FF never occurs in UTF-8. Only that byte is replaced, and reading goes on with the z after
    // it. The letter matters in the literal too: a hex digit there would be taken into the escape.
    EXPECT_TRUE(eng::decode_utf8("\xFFz") == U"\uFFFDz");
}

}  // namespace
