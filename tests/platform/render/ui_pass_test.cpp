// The interface pass drawing a field's text: the caret is a bar just after
// the last letter when the draw asks for it, and nothing there when not; and
// every kind of quad drawn by its own program looks as drawn by the one
// program that draws them all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/render/gl.h"
#include "platform/render/screenshot.h"
#include "platform/render/ui_pass.h"
#include "platform/render/window.h"
#include "tests/support/display.h"

namespace {

TEST(UiPassCaret, ABarStandsAfterTheTextOnlyWhenTheDrawAsksForIt) {
    if (std::string why = rumble::test::ensure_display(); !why.empty()) GTEST_SKIP() << why;
    constexpr int kW = 320, kH = 120;
    eng::Window window(eng::WindowOptions{"caret test", kW, kH});
    eng::gl::UiPass pass(RUMBLE_FONT_DIR);

    // Dark text on a white field filling the window; canvas units are pixels.
    eng::UiDraw field;
    field.to_screen = glm::mat3(1);
    field.to_screen[1] = {0, -1, 0};
    field.to_screen[2] = {0, kH, 1};
    field.rect = {{0, 0}, {kW, kH}};
    field.color = {1, 1, 1, 1};
    eng::UiDraw text = field;
    text.kind = eng::UiDrawKind::Text;
    text.rect = {{20, 0}, {kW - 40, kH}};
    text.text = "Bob";
    text.font_size = 48;
    text.alignment = eng::TextAlignment::MiddleLeft;
    text.color = {0.1f, 0.1f, 0.1f, 1};

    // Dark pixels per column, left to right.
    auto columns = [&](bool caret) {
        eng::UiLayout layout;
        layout.draws = {field, text};
        layout.draws[1].caret = caret;
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        pass.draw(layout, kW, kH);
        glFinish();
        const std::vector<unsigned char> px = eng::gl::read_pixels(kW, kH);
        std::vector<int> dark(kW, 0);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (px[static_cast<std::size_t>((y * kW + x) * 4)] < 100) ++dark[static_cast<std::size_t>(x)];
        return dark;
    };
    const std::vector<int> without = columns(false), with = columns(true);
    int last_letter = 0;
    for (int x = 0; x < kW; ++x)
        if (without[static_cast<std::size_t>(x)] > 0) last_letter = x;
    ASSERT_GT(last_letter, 40) << "the text was not drawn";
    // Past the last letter: empty without the caret; with it, a column dark
    // for most of the letters' height (48 units of font), within a few pixels.
    int tallest = 0, at = -1;
    for (int x = last_letter + 1; x < kW; ++x) {
        EXPECT_EQ(without[static_cast<std::size_t>(x)], 0) << x;
        if (with[static_cast<std::size_t>(x)] > tallest) tallest = with[static_cast<std::size_t>(x)], at = x;
    }
    EXPECT_GE(tallest, 36) << "no caret after the text";
    EXPECT_LE(at - last_letter, 8) << "the caret stands off the text";
    // The letters themselves are the same either way.
    for (int x = 0; x <= last_letter; ++x) EXPECT_EQ(with[static_cast<std::size_t>(x)], without[static_cast<std::size_t>(x)]);
}

TEST(UiPassPrograms, EachKindsOwnProgramDrawsWhatTheOneForAllDraws) {
    if (std::string why = rumble::test::ensure_display(); !why.empty()) GTEST_SKIP() << why;
    constexpr int kW = 480, kH = 200;
    eng::Window window(eng::WindowOptions{"ui programs test", kW, kH});
    eng::gl::UiPass pass(RUMBLE_FONT_DIR);

    // Every shape, whole and cut by each fill method, then text over a
    // see-through panel, in canvas units of pixels.
    eng::UiLayout layout;
    eng::UiDraw d;
    d.to_screen = glm::mat3(1);
    d.to_screen[1] = {0, -1, 0};
    d.to_screen[2] = {0, kH, 1};
    d.corner_radius = 9;
    for (int shape = 0; shape < 6; ++shape)
        for (int fill = -1; fill < 5; ++fill) {
            d.shape = static_cast<eng::SpriteShape>(shape);
            d.rect = {{8.0f + 78.0f * static_cast<float>(shape), 6.0f + 31.0f * static_cast<float>(fill + 1)}, {70, 27}};
            d.fill_method = static_cast<eng::FillMethod>(std::max(fill, 0));
            d.fill_amount = fill < 0 ? 1.0f : 0.62f;
            d.color = {0.2f + 0.12f * static_cast<float>(shape), 0.9f - 0.1f * static_cast<float>(fill + 1), 0.5f, 1};
            layout.draws.push_back(d);
        }
    eng::UiDraw panel = d;
    panel.shape = eng::SpriteShape::RoundedRectangle;
    panel.fill_amount = 1;
    panel.rect = {{100, 60}, {280, 80}};
    panel.color = {0, 0, 0, 0.5f};
    layout.draws.push_back(panel);
    eng::UiDraw text = panel;
    text.kind = eng::UiDrawKind::Text;
    text.text = "Level 23";
    text.font_size = 40;
    text.alignment = eng::TextAlignment::MiddleCenter;
    text.color = {1, 0.8f, 0.2f, 1};
    layout.draws.push_back(text);

    auto draw = [&](bool one_program) {
        pass.set_one_program(one_program);
        glClearColor(0.3f, 0.4f, 0.5f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        pass.draw(layout, kW, kH);
        glFinish();
        return eng::gl::read_pixels(kW, kH);
    };
    const std::vector<unsigned char> all = draw(true), own = draw(false);
    int differ = 0, background = 0;
    for (std::size_t i = 0; i < all.size(); i += 4) {
        int dd = 0;
        for (std::size_t c = 0; c < 3; ++c) dd = std::max(dd, std::abs(int(all[i + c]) - int(own[i + c])));
        differ += dd > 1;
        background += own[i] == own[0] && own[i + 1] == own[1] && own[i + 2] == own[2];  // as the corner
    }
    EXPECT_EQ(differ, 0);
    // The shapes and the cuts cover much of the window, not all of it.
    EXPECT_GT(background, kW * kH / 10);
    EXPECT_LT(background, kW * kH * 7 / 10);
}

}  // namespace
