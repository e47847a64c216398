// Where the sky is drawn: everywhere but what a big box's face turned to the
// camera is sure to cover, and everywhere when no such face is wholly in view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/sky_strips.h"
#include "platform/render/view.h"

namespace {

using eng::DrawItem;
using eng::DrawList;
using eng::Mat4;
using eng::Primitive;
using eng::Vec2;
using eng::Vec3;

constexpr int kW = 640, kH = 360;

DrawList floor_of(float side) {
    DrawList list;
    list.items.push_back(
        {Primitive::Box, glm::scale(glm::translate(Mat4(1), Vec3(0, -0.5f, 0)), Vec3(side, 1, side)), {0.5f, 0.7f, 0.5f, 1}, true});
    return list;
}

Mat4 view_projection(Vec3 eye, Vec3 target) {
    return glm::perspective(glm::radians(50.0f), static_cast<float>(kW) / kH, 0.3f, 500.0f) *
           eng::view_matrix(eye, eng::look_rotation(target - eye));
}

// How much of the screen the rectangles cover, and whether one covers a point.
float area(const std::vector<eng::ScreenRect>& rects) {
    float a = 0;
    for (const auto& r : rects) a += (r.hi.x - r.lo.x) * (r.hi.y - r.lo.y);
    return a;
}
bool covered(const std::vector<eng::ScreenRect>& rects, Vec2 p) {
    for (const auto& r : rects)
        if (p.x >= r.lo.x && p.x < r.hi.x && p.y >= r.lo.y && p.y < r.hi.y) return true;
    return false;
}

TEST(SkyStrips, TheSkyIsDrawnOnlyWhereNoBigFaceSurelyCoversTheScreen) {
    struct Case {
        const char* what;
        DrawList list;
        Vec3 eye, target;
        float most, least;  // of the screen the sky is drawn over
    };
    const float screen = static_cast<float>(kW * kH);
    const std::vector<Case> cases{
        {"looking down on a floor that fills the view", floor_of(40), {0, 6, -1}, {0, 0, 0}, 0.02f, 0.0f},
        {"a floor seen across, the horizon above it", floor_of(40), {0, 2, -25}, {0, 1.5f, 0}, 0.75f, 0.3f},
        {"from under the floor (its top turned away)", floor_of(40), {0, -3, -15}, {0, -3.5f, 0}, 1.0f, 1.0f},
        {"standing on a floor running behind the eye", floor_of(400), {0, 2, 0}, {0, 1, 10}, 1.0f, 1.0f},
        {"no big box at all", DrawList{}, {0, 2, -15}, {0, 1.5f, 0}, 1.0f, 1.0f},
    };
    std::vector<eng::ScreenRect> rects;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::sky_strips(c.list, view_projection(c.eye, c.target), c.eye, kW, kH, rects);
        EXPECT_LE(area(rects), c.most * screen + 1);
        EXPECT_GE(area(rects), c.least * screen - 1);
    }
}

TEST(SkyStrips, EveryPixelOffTheFloorIsInTheSky) {
    // Across a 40 m floor: a pixel is left out of the sky only where its
    // centre's ray meets the floor.
    const Vec3 eye{3, 2, -25}, target{0, 1.5f, 0};
    const Mat4 vp = view_projection(eye, target);
    const Mat4 inverse = glm::inverse(vp);
    std::vector<eng::ScreenRect> rects;
    eng::sky_strips(floor_of(40), vp, eye, kW, kH, rects);
    int left_out = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const Vec2 centre{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            if (covered(rects, centre)) continue;
            ++left_out;
            const glm::vec4 far = inverse * glm::vec4(centre / Vec2(kW, kH) * 2.0f - 1.0f, 1, 1);
            const Vec3 dir = Vec3(far) / far.w - eye;
            // The ray meets the floor's box (its top or the side facing the eye).
            float t0 = 0, t1 = 1e9f;
            const Vec3 lo{-20, -1, -20}, hi{20, 0, 20};
            for (int a = 0; a < 3; ++a) {
                if (std::abs(dir[a]) < 1e-9f) continue;
                float ta = (lo[a] - eye[a]) / dir[a], tb = (hi[a] - eye[a]) / dir[a];
                if (ta > tb) std::swap(ta, tb);
                t0 = std::max(t0, ta);
                t1 = std::min(t1, tb);
            }
            ASSERT_LE(t0, t1) << "pixel " << x << "," << y << " is off the floor but left out of the sky";
        }
    EXPECT_GT(left_out, kW * kH / 4) << "the floor spares the sky hardly anything";
}

}  // namespace
