// Widget state: layout rectangles, slider clamping and notices, input field
// limits, scroll switches, image fill, and sprite assets checked at load.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "tests/platform/ui/fixture.h"

using namespace eng;
using uitest::Fixture;

// The tests drive widgets directly through their methods and read the state back. Several write a
// JSON object to the fixture's files, make it and fetch its component, which also covers how
// content fills the fields; others create the component in code. Listeners collect notices in
// local vectors, so the order of notices and their absence are both checked. The last two tests
// turn to sprite assets, first small ones the test writes, then those in the game's content
// folder.
TEST(RectLayout, AnchorsPivotAndOffsetsPlaceTheRectangleInItsParent) {
    struct Case {
        const char* what;
        Vec2 amin, amax, pivot, pos, size;
        UiRect want;
    };
    const UiRect parent{{100, 200}, {1000, 500}};
    // Size is the anchor span times the parent's size, plus size_delta; the pivot lands on the
    // matching point between the anchors, plus the position. With margins the width is 1000 - 20 =
    // 980, centred on x 600, so it starts at 600 - 490 = 110. In the corner row the pivot lands on
    // (1090, 690), so a 50 x 50 box starts at (1040, 640).
    const Case cases[] = {
        {"centred fixed size", Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0), {200, 100}, {{500, 400}, {200, 100}}},
        {"stretched with margins", Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), {-20, -40}, {{110, 220}, {980, 460}}},
        {"top-right corner, pivot there", Vec2(1), Vec2(1), Vec2(1), {-10, -10}, {50, 50}, {{1040, 640}, {50, 50}}},
        {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 80}, {{100, 205}, {1000, 80}}},
    };
    for (const Case& c : cases) {
        // A RectTransform attached to no object is enough here, because rect_in is handed the
        // parent rectangle.
        RectTransform rt;
        rt.anchor_min = c.amin;
        rt.anchor_max = c.amax;
        rt.pivot = c.pivot;
        rt.anchored_position = c.pos;
        rt.size_delta = c.size;
        UiRect r = rt.rect_in(parent);
        EXPECT_EQ(r.min, c.want.min) << c.what;
        EXPECT_EQ(r.size, c.want.size) << c.what;
    }
}

// Panel takes the half of the 1000 x 2000 canvas from y 1000 to 2000, so its centre is (500,
// 1500). Bar gives no anchors or pivot and rests on defaults that centre it: half of 100 x 10
// taken off gives (450, 1495).
TEST(RectLayout, NestedElementsLayOutFromTheCanvasReference) {
    Fixture f;
    f.file("t.json", R"({"name": "Canvas",
      "components": [{"type": "Canvas", "reference_resolution": [1000, 2000]}],
      "children": [{"name": "Panel",
        "components": [{"type": "RectTransform", "anchor_min": [0, 0.5], "anchor_max": [1, 1], "size_delta": [0, 0]}],
        "children": [{"name": "Bar", "components": [{"type": "RectTransform", "size_delta": [100, 10]}]}]}]})");
    Object* canvas = f.make("t.json");
    UiRect bar = canvas->find("Panel/Bar")->get_component<RectTransform>()->canvas_rect();
    EXPECT_EQ(bar.min, Vec2(450, 1495));
    EXPECT_EQ(bar.size, Vec2(100, 10));
}

// The stored result decides whether a notice goes out, not the argument: two different arguments
// that round to the same number give one notice.
TEST(SliderState, ValuesAreClampedRoundedAndNotifiedOnlyWhenTheyChange) {
    Fixture f;
    f.file("t.json", R"({"name": "S", "components": [
        {"type": "Slider", "min_value": 0, "max_value": 3, "whole_numbers": true, "value": 9}]})");
    auto* s = f.make("t.json")->get_component<Slider>();
    EXPECT_EQ(s->value(), 3) << "content's value is clamped at creation";
    // The listener joins after creation, so the clamp from 9 to 3 is not in the record.
    std::vector<float> seen;
    s->on_value_changed.add_listener([&](float v) { seen.push_back(v); });
    s->set_value(1.4f);   // rounds to 1
    s->set_value(1.2f);   // still 1: no notice
    s->set_value(-5);     // clamps to 0
    // Two thirds of the range 0 to 3 is 2, and rounding absorbs any float error. The silent set
    // that follows leaves no entry, so the record ends at 2 while the slider stands at 3.
    s->set_normalized_value(2.0f / 3.0f);
    s->set_value_without_notify(3);
    EXPECT_EQ(seen, (std::vector<float>{1, 0, 2}));
    EXPECT_FLOAT_EQ(s->normalized_value(), 1);
    s->interactable = false;
    EXPECT_FALSE(s->drag_to(0));
    EXPECT_EQ(s->value(), 3);
}

// Text over the limit is cut to the part that fits, not refused whole, by type and set_text alike.
// Cuts fall between characters, so a two-byte "é" is never split here.
TEST(InputFieldState, CharacterLimitCountsCharactersAndEndEditReportsTheText) {
    Fixture f;
    Object* o = f.engine.create_object("Name");
    auto* field = o->add_component<InputField>();
    field->character_limit = 4;
    std::vector<std::string> ended;
    field->on_end_edit.add_listener([&](const std::string& t) { ended.push_back(t); });

    field->type("Zoé");          // 3 characters, 4 bytes
    field->type("!?x");          // only "!" fits
    EXPECT_EQ(field->text(), "Zoé!");
    field->erase_last();
    field->erase_last();         // takes the whole "é"
    EXPECT_EQ(field->text(), "Zo");
    field->set_text("ééééé");
    EXPECT_EQ(field->text(), "éééé");
    field->end_edit();
    // Switched off after the first end_edit, the field refuses the second one without a report, so
    // the record keeps a single entry.
    field->interactable = false;
    EXPECT_FALSE(field->type("a"));
    EXPECT_FALSE(field->end_edit());
    EXPECT_EQ(ended, (std::vector<std::string>{"éééé"}));
}

// The content gives no vertical position, so the check relies on a default of 1: 1 - 0.25 = 0.75.
// A switched-off axis still takes its starting position from content; only scroll_by passes it
// over.
TEST(ScrollViewState, ScrollingFollowsTheAxisSwitchesAndStaysInRange) {
    Fixture f;
    f.file("t.json", R"({"name": "View", "components": [
        {"type": "ScrollRect", "horizontal": false, "horizontal_normalized_position": 0.25}]})");
    auto* view = f.make("t.json")->get_component<ScrollRect>();
    EXPECT_FLOAT_EQ(view->horizontal_normalized_position(), 0.25f);
    view->scroll_by({0.5f, -0.25f});
    EXPECT_FLOAT_EQ(view->horizontal_normalized_position(), 0.25f) << "horizontal scrolling is off";
    EXPECT_FLOAT_EQ(view->vertical_normalized_position(), 0.75f);
    view->horizontal = true;
    // From 0.25 a step of 2 would reach 2.25, so it stops at 1; the setter below is held at the
    // other end.
    view->scroll_by({2, 0});
    EXPECT_FLOAT_EQ(view->horizontal_normalized_position(), 1);
    view->set_horizontal_normalized_position(-1);
    EXPECT_FLOAT_EQ(view->horizontal_normalized_position(), 0);
}

TEST(ImagesAndSprites, FillStaysInRangeAndSpritesAreCheckedAtLoad) {
    Fixture f;
    f.file("ui/gold.json", R"({"type": "Sprite", "shape": "Circle", "color": "#FFCC00"})");
    f.file("t.json", R"({"name": "Bar", "components": [
        {"type": "Image", "sprite": "ui/gold.json", "image_type": "Filled", "fill_amount": 0.4},
        {"type": "Text", "text": "40%", "alignment": "MiddleLeft"}]})");
    Object* o = f.make("t.json");
    auto* img = o->get_component<Image>();
    // This must be an ASSERT, since the next lines dereference the sprite.
    ASSERT_TRUE(img->sprite);
    EXPECT_EQ(img->sprite->shape, SpriteShape::Circle);
    // CC is 204, and 204 / 255 = 0.8.
    EXPECT_FLOAT_EQ(img->sprite->color.g, 0.8f);
    EXPECT_FLOAT_EQ(img->fill_amount(), 0.4f);
    img->set_fill_amount(1.5f);
    EXPECT_FLOAT_EQ(img->fill_amount(), 1);
    EXPECT_EQ(o->get_component<Text>()->alignment, TextAlignment::MiddleLeft);

    const char* bad[] = {
        R"({"type": "Sprite", "image": "ui/none.ppm"})",
        R"({"type": "Sprite", "image": "../../etc/passwd"})",
        R"({"type": "Sprite", "shape": "Hexagon"})",
        R"({"type": "Sprite", "size": [0, 10]})",
        // Pictures of models: the template, and the objects named in it, must be there.
        R"({"type": "Sprite", "model": "templates/none.json"})",
        R"({"type": "Sprite", "model": "templates/doll.json", "model_part": "Arm/Hat"})",
        R"({"type": "Sprite", "model": "templates/doll.json", "model_focus": "Nose"})",
        R"({"type": "Sprite", "model_part": "Head"})",
        R"({"type": "Sprite", "model": "templates/doll.json", "image": "ui/gold.json"})",
        R"({"type": "Sprite", "model": "templates/doll.json", "model_margin": 0.5})",
    };
    // The doll must exist before the loop, or the rows naming it would throw for a missing
    // template and prove nothing about their own wrong field.
    f.file("templates/doll.json", R"({"name": "Doll", "children": [{"name": "Head", "children": [{"name": "Hat"}]}]})");
    f.file("ui/doll.json", R"({"type": "Sprite", "model": "templates/doll.json", "model_part": "Head/Hat",
                               "model_focus": "Head", "model_yaw": 30})");
    // A valid model sprite loads first, which shows that the template itself is not what the bad
    // rows fail on.
    EXPECT_EQ(f.content.load_asset<Sprite>("ui/doll.json")->model_part, "Head/Hat");
    for (const char* text : bad) {
        // Each row reuses the same path, so the cache is emptied to have the new text read.
        f.content.clear_cache();
        f.file("ui/bad.json", text);
        EXPECT_THROW(f.content.load_asset<Sprite>("ui/bad.json"), ContentError) << text;
    }
}

TEST(ImagesAndSprites, TheGamesSpriteAssetsLoad) {
    eng::Engine engine;
    uitest::register_types();
    const char* env = std::getenv("RUMBLE_CONTENT_DIR");
    // A variable that is set but empty counts as unset and falls back to the built-in folder.
    eng::Content content(env && *env ? env : RUMBLE_SOURCE_CONTENT);
    int n = 0;
    // Each entry of the folder is loaded as a Sprite, so a file of another kind placed there fails
    // the test.
    for (auto& e : std::filesystem::directory_iterator(content.root() / "ui/sprites")) {
        std::string path = "ui/sprites/" + e.path().filename().string();
        EXPECT_NO_THROW(content.load_asset<Sprite>(path)) << path;
        ++n;
    }
    // Without this an empty folder would pass with nothing checked.
    EXPECT_GT(n, 0);
}
