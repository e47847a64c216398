// The interface pass drawing a field's text: the caret is a bar just after
// the last letter when the draw asks for it, and nothing there when not.
#include <gtest/gtest.h>

#include <memory>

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

}  // namespace
