// Which interface draws hide the 3D scene: only a plain shape over every
// pixel of the window, unclipped, counts, and its alpha says whether the
// scene still shows through it.
#include <gtest/gtest.h>

#include <string>

#include "platform/render/scene_cover.h"

using namespace eng;

namespace {

// Feeds hand-built layouts to scene_cover and compares the SceneCover that comes back. The shape
// helper makes the base draw; the first test varies it case by case, and the second puts two
// covers in one layout to see which one decides. The layouts are plain data, so no window is
// opened here.
const Vec2 kWindow{640, 360};

// A shape in window pixels (its canvas units are pixels here).
UiDraw shape(Vec2 min, Vec2 size, float alpha) {
    UiDraw d;
    // The second value is a size, not a far corner: {-50, -50} with kWindow + 100 spans -50 to 690
    // across and -50 to 410 down.
    d.rect = {min, size};
    d.color = {0.1f, 0.1f, 0.2f, alpha};
    return d;
}

TEST(SceneCover, OnlyAPlainShapeOverTheWholeWindowCoversTheScene) {
    struct Case {
        const char* what;
        UiDraw draw;
        SceneCover expected;
    };
    UiDraw image = shape({0, 0}, kWindow, 1);
    image.image = "ui/sprites/Panel.png";
    UiDraw round = shape({0, 0}, kWindow, 1);
    round.shape = SpriteShape::RoundedRectangle;
    round.corner_radius = 20;
    // Centred on the window at (320, 180) with a radius of 380 on its shorter side, it reaches
    // past the corners, about 367 away, so None can only come from its shape.
    UiDraw circle = shape({-200, -200}, kWindow + Vec2(400), 1);
    circle.shape = SpriteShape::Circle;
    UiDraw clipped = shape({0, 0}, kWindow, 1);
    clipped.clip = {0, 0, 320, 360};
    UiDraw text = shape({0, 0}, kWindow, 1);
    text.kind = UiDrawKind::Text;
    UiDraw filling = shape({0, 0}, kWindow, 1);
    filling.image_type = ImageType::Filled;
    filling.fill_amount = 0.6f;
    // The edge cases sit right at the limits: an alpha of exactly kCoverAlpha still counts, and a
    // panel ending at x = 639 does not.
    const Case cases[] = {
        {"an opaque panel", shape({0, 0}, kWindow, 1), SceneCover::Opaque},
        {"an opaque panel reaching past the edges", shape({-50, -50}, kWindow + Vec2(100), 1), SceneCover::Opaque},
        {"a panel's shade", shape({0, 0}, kWindow, 0.7f), SceneCover::SeeThrough},
        {"a shade at the least alpha that counts", shape({0, 0}, kWindow, kCoverAlpha), SceneCover::SeeThrough},
        {"a faint tint", shape({0, 0}, kWindow, kCoverAlpha - 0.05f), SceneCover::None},
        {"a pixel column short on the right", shape({0, 0}, kWindow - Vec2(1, 0), 1), SceneCover::None},
        {"a pixel row short at the top", shape({0, 1}, kWindow - Vec2(0, 1), 1), SceneCover::None},
        {"a sprite image", image, SceneCover::None},
        {"rounded corners", round, SceneCover::None},
        {"a circle round the window", circle, SceneCover::None},
        {"clipped to half the window", clipped, SceneCover::None},
        {"text", text, SceneCover::None},
        {"a bar filled part way", filling, SceneCover::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiLayout layout;
        // Opaque but small and first in the list, so it must neither count as a cover nor stop the
        // search before c.draw.
        layout.draws.push_back(shape({10, 10}, {100, 40}, 1));  // a button somewhere
        layout.draws.push_back(c.draw);
        EXPECT_EQ(scene_cover(layout, kWindow), c.expected);
    }
}

TEST(SceneCover, AnOpaqueCoverAnywhereInTheListWinsOverASeeThroughOne) {
    UiLayout layout;
    layout.draws.push_back(shape({0, 0}, kWindow, 1));
    layout.draws.push_back(shape({0, 0}, kWindow, 0.7f));
    EXPECT_EQ(scene_cover(layout, kWindow), SceneCover::Opaque);
    // Both orders are needed: the first would catch a last-one-wins rule, the swapped one a
    // first-one-wins rule.
    std::swap(layout.draws[0], layout.draws[1]);
    EXPECT_EQ(scene_cover(layout, kWindow), SceneCover::Opaque);
    EXPECT_EQ(scene_cover(UiLayout{}, kWindow), SceneCover::None);
}

}  // namespace
