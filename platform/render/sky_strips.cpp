/*
 * Projects the camera-facing faces of the tiled boxes onto the screen, then walks it in strips
 * from the bottom up and emits what lies left and right of the widest stretch a single face
 * covers. A projected face is convex, so what it covers along both the bottom and top edge of a
 * strip it covers in between. Doubtful cases leave more sky to draw, never a gap.
 */
#include "platform/render/sky_strips.h"

#include <algorithm>
#include <array>
#include <limits>

#include "platform/render/shadow_tiles.h"

namespace eng {

namespace {

struct Face {
    std::array<Vec2, 4> corner;  // on the screen, in pixels
};

// Where the line at height y crosses the face: [lo, hi], empty if lo > hi.
Vec2 chord(const Face& f, float y) {
    Vec2 c{std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
    for (std::size_t i = 0; i < 4; ++i) {
        const Vec2 a = f.corner[i], b = f.corner[(i + 1) % 4];
        // Skips edges that do not cross y, level ones included, so the division below never meets
        // zero. With no crossing the result stays inside out, which reads as empty.
        if ((a.y > y) == (b.y > y)) continue;
        const float x = a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y);
        c = {std::min(c.x, x), std::max(c.y, x)};
    }
    return c;
}

}  // namespace

void sky_strips(const DrawList& list, const Mat4& view_projection, Vec3 eye, int width, int height,
                std::vector<ScreenRect>& out) {
    out.clear();
    thread_local std::vector<Face> faces;  // kept between frames
    faces.clear();
    const Vec2 size{static_cast<float>(width), static_cast<float>(height)};
    for (const DrawItem& it : list.items) {
        // This also passes over see-through boxes, behind which the sky must still be drawn.
        if (!wants_tiles(it)) continue;
        const glm::mat3 normal_to_world = glm::transpose(glm::inverse(glm::mat3(it.model)));
        for (int axis = 0; axis < 3; ++axis)
            for (float s : {-1.0f, 1.0f}) {
                Vec3 n(0), u(0), w(0);
                n[axis] = s;
                u[(axis + 1) % 3] = 0.5f;
                w[(axis + 2) % 3] = 0.5f;
                const Vec3 middle{it.model * glm::vec4(n * 0.5f, 1)};
                if (glm::dot(normal_to_world * n, eye - middle) <= 0) continue;  // turned away: culled
                Face f;
                bool whole = true;
                const std::array<Vec3, 4> local{n * 0.5f - u - w, n * 0.5f + u - w, n * 0.5f + u + w, n * 0.5f - u + w};
                for (std::size_t k = 0; k < 4; ++k) {
                    const glm::vec4 clip = view_projection * it.model * glm::vec4(local[k], 1);
                    // A face cut by the near or far plane would leave a hole without sky. Running
                    // off the sides is fine, as the stretch is clamped later.
                    whole = whole && clip.w > 1e-4f && clip.z >= -clip.w && clip.z <= clip.w;
                    if (!whole) break;
                    f.corner[k] = (Vec2(clip) / clip.w * 0.5f + 0.5f) * size;
                }
                if (whole) faces.push_back(f);
            }
    }
    for (int y0 = 0; y0 < height; y0 += kSkyStrip) {
        const float lo_y = static_cast<float>(y0), hi_y = static_cast<float>(std::min(y0 + kSkyStrip, height));
        // The widest stretch one face covers from the strip's bottom to its top.
        float left = 0, right = 0;
        for (const Face& f : faces) {
            const Vec2 a = chord(f, lo_y), b = chord(f, hi_y);
            // Chords of 100 to 500 and 120 to 480 leave 121 to 479.
            const float l = std::max(a.x, b.x) + 1, r = std::min(a.y, b.y) - 1;
            if (r - l > right - left) left = l, right = r;
        }
        // A stretch wholly off screen, say -300 to -50, collapses to 0 and 0, so the full strip is
        // drawn.
        left = std::clamp(left, 0.0f, size.x);
        right = std::clamp(right, 0.0f, size.x);
        if (right <= left) {
            out.push_back({{0, lo_y}, {size.x, hi_y}});
            continue;
        }
        if (left > 0) out.push_back({{0, lo_y}, {left, hi_y}});
        if (right < size.x) out.push_back({{right, lo_y}, {size.x, hi_y}});
    }
}

}  // namespace eng
