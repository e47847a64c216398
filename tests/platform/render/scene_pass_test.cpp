// The 3D pass's shadows: the sun's box wraps what casts in view and holds
// still shadows still, and a shadow's edge on the floor comes out soft and
// straight (no staircase of shadow-map texels, no speckles on lit floor) with
// each filter the options offer, in the desktop and the phone's dialect alike;
// and what the pass leaves out to save work leaves the picture as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <string>
#include <tuple>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/gl.h"
#include "platform/render/scene_pass.h"
#include "platform/render/screenshot.h"
#include "platform/render/window.h"
#include "tests/support/display.h"

namespace {

using eng::DrawItem;
using eng::DrawList;
using eng::Mat4;
using eng::Primitive;
using eng::SceneView;
using eng::Vec3;

DrawItem box(Vec3 at, Vec3 size, float turn_degrees = 0, eng::Color color = {0.8f, 0.8f, 0.8f, 1}) {
    Mat4 m = glm::translate(Mat4(1), at);
    m = glm::rotate(m, glm::radians(turn_degrees), Vec3(0, 1, 0));
    return {Primitive::Box, glm::scale(m, size), color, true};
}

SceneView view_from(Vec3 eye, Vec3 target, float aspect = 16.0f / 9.0f) {
    SceneView v;
    v.eye = eye;
    v.view = eng::view_matrix(eye, eng::look_rotation(target - eye));
    v.projection = glm::perspective(glm::radians(50.0f), aspect, 0.3f, 500.0f);
    v.sun_direction = eng::normalized(Vec3(-0.45f, 0.8f, -0.35f));
    return v;
}

// A 40 m floor and two fighter-sized posts near the middle.
DrawList arena() {
    DrawList list;
    list.items.push_back(box({0, -0.5f, 0}, {40, 1, 40}));
    list.items.push_back(box({-1, 0.9f, 0}, {0.4f, 1.8f, 0.4f}));
    list.items.push_back(box({1.5f, 0.9f, 1}, {0.4f, 1.8f, 0.4f}));
    return list;
}

glm::vec3 in_map(const eng::gl::ShadowBox& b, Vec3 world) {
    glm::vec4 p = b.light_view_proj * glm::vec4(world, 1);
    return glm::vec3(p) / p.w;
}

TEST(ShadowBox, WrapsTheCastersInViewAndSpendsNoTexelsOnThoseOutOfIt) {
    const SceneView view = view_from({0, 4, -9}, {0, 0.5f, 0});
    DrawList list = arena();
    const eng::gl::ShadowBox near_only = eng::gl::fit_shadow_box(list, view, 2048);
    ASSERT_TRUE(near_only.any);
    // Every corner of both posts lies inside the map, in depth too.
    for (std::size_t i = 1; i < list.items.size(); ++i)
        for (float x : {-0.5f, 0.5f})
            for (float y : {-0.5f, 0.5f})
                for (float z : {-0.5f, 0.5f}) {
                    glm::vec3 p = in_map(near_only, Vec3(list.items[i].model * glm::vec4(x, y, z, 1)));
                    EXPECT_LT(std::fabs(p.x), 1.0f);
                    EXPECT_LT(std::fabs(p.y), 1.0f);
                    EXPECT_LT(std::fabs(p.z), 1.0f);
                }
    // Looking down at the fight, the box is what the camera sees of the floor,
    // not the whole 40 m of it (some 47 m across, turned to the sun).
    const eng::gl::ShadowBox steep = eng::gl::fit_shadow_box(list, view_from({0, 9, -4}, {0, 0, 0}), 2048);
    EXPECT_LT(steep.texel * 2048, 26.0f);

    // A tower far behind the camera and off to the side changes nothing.
    list.items.push_back(box({60, 5, -80}, {2, 10, 2}));
    const eng::gl::ShadowBox with_far = eng::gl::fit_shadow_box(list, view, 2048);
    EXPECT_EQ(with_far.texel, near_only.texel);
    for (Vec3 p : {Vec3(-1, 1.8f, 0), Vec3(1.5f, 0, 1)})
        EXPECT_EQ(glm::vec2(in_map(with_far, p)), glm::vec2(in_map(near_only, p)));

    // Nothing that casts: no shadow pass at all.
    for (DrawItem& it : list.items) it.cast_shadows = false;
    EXPECT_FALSE(eng::gl::fit_shadow_box(list, view, 2048).any);
}

TEST(ShadowBox, AStillCasterMovesOnTheMapByWholeTexelsWhileTheCameraDrifts) {
    const DrawList list = arena();
    const Vec3 post{-1, 1.8f, 0};
    const eng::gl::ShadowBox first = eng::gl::fit_shadow_box(list, view_from({0, 4, -9}, {0, 0.5f, 0}), 2048);
    // Where a point falls in a box's drawn part, in texels from its corner.
    auto texels_in = [](const eng::gl::ShadowBox& b, Vec3 p) {
        return (glm::vec2(in_map(b, p)) * 0.5f + 0.5f) * static_cast<float>(b.texels);
    };
    const glm::vec2 at_first = texels_in(first, post);
    for (float drift : {0.013f, 0.07f, 0.31f}) {
        SCOPED_TRACE(drift);
        const eng::gl::ShadowBox b = eng::gl::fit_shadow_box(list, view_from({drift, 4, -9 + drift}, {drift, 0.5f, drift}), 2048);
        ASSERT_EQ(b.texel, first.texel) << "the box's side steps in whole metres";
        // Map coordinates in texels: the post's position differs by a whole number.
        const glm::vec2 moved = texels_in(b, post) - at_first;
        EXPECT_NEAR(moved.x, std::round(moved.x), 0.02f);
        EXPECT_NEAR(moved.y, std::round(moved.y), 0.02f);
    }
}

// The pass drawn for real, with a coarse shadow map so a texel covers a few
// pixels and any staircase along an edge shows.
// Each dialect, each filter the quality settings choose from.
class ShadowPixels : public ::testing::TestWithParam<std::tuple<bool, int>> {
protected:
    static constexpr int kW = 480, kH = 360, kMap = 256;
    std::unique_ptr<eng::Window> window;
    void SetUp() override {
        std::string why = rumble::test::ensure_display();
        if (!why.empty()) GTEST_SKIP() << why;
        window = std::make_unique<eng::Window>(eng::WindowOptions{"shadow test", kW, kH, gles()});
    }
    bool gles() const { return std::get<0>(GetParam()); }
    int taps() const { return std::get<1>(GetParam()); }
    // Luminance, top row first.
    std::vector<float> draw(const DrawList& list, const SceneView& view) {
        eng::gl::ScenePass pass(gles() ? eng::gl::Dialect::Es300 : eng::gl::Dialect::Desktop330, kMap);
        eng::RenderOptions options;
        options.shadow_taps = taps();
        options.shadow_map_size = kMap;
        pass.set_options(options);
        const eng::Vec2 size = window->drawable_size();
        const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
        EXPECT_EQ(w, kW);
        EXPECT_EQ(h, kH);
        pass.draw(list, view, w, h);
        glFinish();
        if (std::getenv("RUMBLE_WINDOW_TEST_SHOTS"))
            eng::gl::save_screenshot("shadow_" + std::string(gles() ? "es300_" : "desktop330_") +
                                         std::to_string(taps()) + ".png", w, h);
        std::vector<unsigned char> px = eng::gl::read_pixels(w, h);
        std::vector<float> lum(static_cast<std::size_t>(w * h));
        for (std::size_t i = 0; i < lum.size(); ++i)
            lum[i] = 0.299f * px[i * 4] + 0.587f * px[i * 4 + 1] + 0.114f * px[i * 4 + 2];
        return lum;
    }
};

TEST_P(ShadowPixels, AnEdgeFallsSoftAndStraightAndLitFloorStaysClean) {
    // A flat roof turned against the map's texel rows, high over a white
    // floor; the camera looks straight down, so the screen is the floor.
    DrawList list;
    list.items.push_back(box({0, -0.5f, 0}, {40, 1, 40}, 0, {0.9f, 0.9f, 0.9f, 1}));
    list.items.push_back(box({0, 1.5f, 0}, {3, 0.1f, 3}, 27, {0.9f, 0.9f, 0.9f, 1}));
    SceneView view = view_from({0, 9, -2}, {0, 0, 0}, static_cast<float>(kW) / kH);
    view.sun_direction = eng::normalized(Vec3(-0.6f, 1.0f, -0.3f));
    const std::vector<float> lum = draw(list, view);
    auto at = [&](int x, int y) { return lum[static_cast<std::size_t>(y * kW + x)]; };

    // Lit floor far right of everything, the shade under the roof's middle.
    std::vector<float> patch;
    for (int y = 20; y < 60; ++y)
        for (int x = kW - 60; x < kW - 20; ++x) patch.push_back(at(x, y));
    std::sort(patch.begin(), patch.end());
    const float lit = patch[patch.size() / 2];
    EXPECT_LE(patch.back() - patch.front(), 3.0f) << "speckles on lit floor: the floor shadows itself";

    // The roof sits over the middle and its shadow peeks out on its right,
    // away from the sun; the shade's darkest level along the middle row.
    float dark = lit;
    for (int x = 0; x < kW; ++x) dark = std::min(dark, at(x, kH / 2));
    ASSERT_LT(dark, lit - 40) << "no shadow on the floor at all";

    // Rows through the shade, from the right, where the light gives way. The
    // shade's edge crosses 50 % somewhere; count the pixels between 15 % and
    // 85 % and note where 50 % falls (between pixels).
    std::vector<float> ys, xs;
    std::vector<int> soft;
    for (int y = kH / 2 - 30; y <= kH / 2 + 40; ++y) {
        int x = kW - 1;
        const float half = (lit + dark) * 0.5f;
        while (x - 1 > 0 && at(x - 1, y) > half) --x;
        if (x - 1 <= 0 || x > kW - 10) continue;
        const float a = at(x, y), b = at(x - 1, y);
        xs.push_back(static_cast<float>(x) - (a - half) / std::max(a - b, 1e-3f));
        ys.push_back(static_cast<float>(y));
        int between = 0;
        for (int k = std::max(0, x - 12); k < std::min(kW, x + 13); ++k) {
            float t = (lit - at(k, y)) / (lit - dark);
            if (t > 0.15f && t < 0.85f) ++between;
        }
        soft.push_back(between);
    }
    ASSERT_GT(ys.size(), 50u) << "the shade's right edge is not in view";
    std::sort(soft.begin(), soft.end());
    // One tap is the cheapest filter and the hardest edge: the sampler's own
    // blend between texels, still no staircase a texel high. Four taps close
    // enough together to blend without bands smooth the steps less than
    // sixteen spread over a disk, but well within a pixel.
    const bool one_tap = taps() == 1;
    const float straight = one_tap ? 0.8f : taps() == 4 ? 0.6f : 0.45f;
    EXPECT_GE(soft[soft.size() / 2], one_tap ? 2 : 3) << "a hard edge: the light stops within a pixel or two";

    // The 50 % line is straight: off its best-fitting line by well under one
    // shadow-map texel (about four pixels here), where a texel staircase
    // swings by half a texel either way (some 1.15 pixels rms).
    const float n = static_cast<float>(ys.size());
    const float my = std::accumulate(ys.begin(), ys.end(), 0.0f) / n, mx = std::accumulate(xs.begin(), xs.end(), 0.0f) / n;
    float sxy = 0, syy = 0;
    for (std::size_t i = 0; i < ys.size(); ++i) {
        sxy += (ys[i] - my) * (xs[i] - mx);
        syy += (ys[i] - my) * (ys[i] - my);
    }
    const float slope = sxy / syy;
    float sq = 0;
    for (std::size_t i = 0; i < ys.size(); ++i) {
        float off = xs[i] - (mx + slope * (ys[i] - my));
        sq += off * off;
    }
    const float rms = std::sqrt(sq / n);
    EXPECT_LT(rms, straight) << "the edge wanders off a straight line by " << rms << " pixels (rms)";
    EXPECT_GT(std::fabs(slope), 0.15f) << "the edge should run slanted across the texel rows";
}

INSTANTIATE_TEST_SUITE_P(DialectsAndTaps, ShadowPixels, ::testing::Combine(::testing::Bool(), ::testing::Values(1, 4, 16)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) ? "Es300" : "Desktop330") + "_" +
                                    std::to_string(std::get<1>(info.param)) + "Taps";
                         });

// What the frame leaves out to save work leaves the picture as it was: faces
// turned away culled in both passes (a mirrored shape too), the sky drawn
// after the opaque shapes, round shapes in the detail their size calls for.
class SavingsPixels : public ::testing::TestWithParam<bool> {
protected:
    static constexpr int kW = 480, kH = 360;
    std::unique_ptr<eng::Window> window;
    std::unique_ptr<eng::gl::ScenePass> pass;
    void SetUp() override {
        std::string why = rumble::test::ensure_display();
        if (!why.empty()) GTEST_SKIP() << why;
        window = std::make_unique<eng::Window>(eng::WindowOptions{"savings test", kW, kH, GetParam()});
        pass = std::make_unique<eng::gl::ScenePass>(GetParam() ? eng::gl::Dialect::Es300 : eng::gl::Dialect::Desktop330,
                                                    1024);
    }
    std::vector<unsigned char> draw(const eng::RenderOptions& options, const char* shot) {
        return draw(options, shot, scene(), view_from({1, 3, -7}, {0, 0.8f, 0}, static_cast<float>(kW) / kH));
    }
    std::vector<unsigned char> draw(const eng::RenderOptions& options, const char* shot, const DrawList& list,
                                    const SceneView& view) {
        pass->set_options(options);
        pass->draw(list, view, kW, kH);
        glFinish();
        if (std::getenv("RUMBLE_WINDOW_TEST_SHOTS")) eng::gl::save_screenshot(shot, kW, kH);
        return eng::gl::read_pixels(kW, kH);
    }
    // A floor, a fighter's worth of round parts near and far, a mirrored
    // crate and a see-through pane in front of it all.
    static DrawList scene() {
        DrawList list;
        list.items.push_back(box({0, -0.5f, 0}, {12, 1, 12}, 0, {0.6f, 0.7f, 0.6f, 1}));
        auto place = [&](Primitive p, Vec3 at, Vec3 size, eng::Color c) {
            list.items.push_back({p, glm::scale(glm::translate(Mat4(1), at), size), c, true});
        };
        for (float z : {0.0f, 6.0f, 20.0f}) {
            place(Primitive::Sphere, {-1, 1.7f, z}, Vec3(0.25f), {0.9f, 0.3f, 0.2f, 1});
            place(Primitive::Cylinder, {-1, 0.9f, z}, {0.2f, 1.2f, 0.2f}, {0.9f, 0.3f, 0.2f, 1});
            place(Primitive::Sphere, {-0.6f, 1.1f, z}, Vec3(0.06f), {0.9f, 0.6f, 0.4f, 1});
        }
        // Round shapes from a few pixels across to a hundred and more.
        place(Primitive::Sphere, {-2.4f, 0.8f, -2.5f}, Vec3(0.8f), {0.8f, 0.8f, 0.3f, 1});
        place(Primitive::Cylinder, {2.6f, 0.4f, -3}, {0.5f, 0.8f, 0.5f}, {0.3f, 0.8f, 0.8f, 1});
        place(Primitive::Sphere, {0.3f, 0.3f, 3}, Vec3(0.3f), {0.8f, 0.3f, 0.8f, 1});
        DrawItem mirrored = box({1.5f, 0.6f, 0.5f}, {-1.2f, 1.2f, 1.2f}, 30, {0.3f, 0.4f, 0.9f, 1});
        list.items.push_back(mirrored);
        list.items.push_back(box({0.5f, 1.2f, -2.5f}, {1.5f, 1.0f, 0.05f}, 0, {0.9f, 0.9f, 1.0f, 0.4f}));
        return list;
    }
};

TEST_P(SavingsPixels, CullingAndTheSkyLastLeaveThePictureAsItWas) {
    eng::RenderOptions plain;
    plain.cull_back_faces = false;
    plain.sky_last = false;
    plain.detail_by_size = false;
    eng::RenderOptions saving = plain;
    saving.cull_back_faces = true;
    saving.sky_last = true;
    const std::vector<unsigned char> a = draw(plain, "savings_plain.png"), b = draw(saving, "savings_culled.png");
    int differ = 0, worst = 0, sky = 0;
    for (std::size_t i = 0; i < a.size(); i += 4) {
        int d = 0;
        for (std::size_t c = 0; c < 3; ++c) d = std::max(d, std::abs(int(a[i + c]) - int(b[i + c])));
        worst = std::max(worst, d);
        differ += d > 1;
        sky += a[i + 2] > a[i] + 20;  // bluish: the sky
    }
    // The picture is a scene, not all sky: shapes fill much of it.
    EXPECT_LT(sky, kW * kH * 6 / 10);
    EXPECT_GT(sky, kW * kH / 20);
    // The same but for a few pixels on shadow outlines, where the sun grazes
    // a round shape and the map's depth there came from its far side before.
    EXPECT_LT(differ, 40) << "pixels changed by culling or the sky's turn, by up to " << worst;
}

TEST_P(SavingsPixels, RoundShapesInLessDetailStrayFromTheFineOnesOnlyAlongTheirEdges) {
    eng::RenderOptions fine;
    fine.detail_by_size = false;
    const std::vector<unsigned char> a = draw(fine, "savings_fine.png"),
                                     b = draw(eng::RenderOptions{}, "savings_by_size.png");
    int differ = 0;
    for (std::size_t i = 0; i < a.size(); i += 4) {
        int d = 0;
        for (std::size_t c = 0; c < 3; ++c) d = std::max(d, std::abs(int(a[i + c]) - int(b[i + c])));
        differ += d > 40;
    }
    // A ring of single pixels round the far shapes at most.
    EXPECT_LT(differ, 150) << "pixels plainly changed by coarser round shapes";
}

// Pixels of two pictures that differ by more than `by` in a channel.
int differing(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int by) {
    int n = 0;
    for (std::size_t i = 0; i < a.size(); i += 4) {
        int d = 0;
        for (std::size_t c = 0; c < 3; ++c) d = std::max(d, std::abs(int(a[i + c]) - int(b[i + c])));
        n += d > by;
    }
    return n;
}

TEST_P(SavingsPixels, TheFloorsTilesLeaveThePictureAsItWasShadowsBelowTheEdgeToo) {
    // The floor's edge from the side the shadows fall to, a fighter fallen
    // past it, in the floor's shadow, and one standing near the edge.
    DrawList list = scene();
    list.items.push_back(box({6.6f, -1.4f, 0.5f}, {0.5f, 1.6f, 0.5f}, 20, {0.9f, 0.6f, 0.3f, 1}));
    list.items.push_back(box({5.2f, 0.9f, -0.5f}, {0.4f, 1.8f, 0.4f}, 0, {0.9f, 0.3f, 0.2f, 1}));
    const SceneView view = view_from({8.5f, -0.3f, -5}, {6.2f, -1.0f, 0.5f}, static_cast<float>(kW) / kH);
    eng::RenderOptions whole;
    whole.shadow_tiles = false;
    const std::vector<unsigned char> a = draw(whole, "tiles_off.png", list, view),
                                     b = draw(eng::RenderOptions{}, "tiles_on.png", list, view);
    EXPECT_LT(differing(a, b, 2), 20) << "pixels changed by drawing the floor as tiles";
    // The picture shows what the tiles must keep: without the floor in the
    // shadow map the fallen fighter would come out lit.
    list.items[0].cast_shadows = false;
    const std::vector<unsigned char> unshaded = draw(whole, "tiles_floor_casting_nothing.png", list, view);
    EXPECT_GT(differing(a, unshaded, 20), 300) << "the fallen fighter is not in the floor's shadow here";
}

INSTANTIATE_TEST_SUITE_P(Dialects, SavingsPixels, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Es300" : "Desktop330"; });

}  // namespace
