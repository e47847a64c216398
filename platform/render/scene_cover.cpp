/*
 * Looks for a single draw that covers the window by itself; partial covers are not added together.
 * An opaque one settles the answer at once, while a see-through one is only remembered, since a
 * later draw may be opaque.
 */
#include "platform/render/scene_cover.h"

#include <algorithm>

namespace eng {

namespace {
bool covers_window(const UiDraw& d, Vec2 window) {
    if (d.kind != UiDrawKind::Shape || !d.image.empty()) return false;
    if (d.shape != SpriteShape::Rectangle && !(d.shape == SpriteShape::RoundedRectangle && d.corner_radius <= 0))
        return false;
    if (d.fill_amount < 1) return false;
    // Pixel centres at the window's corners: a rectangle holding all four holds every pixel.
    const Vec2 corners[4] = {{0.5f, 0.5f}, {window.x - 0.5f, 0.5f}, {0.5f, window.y - 0.5f},
                             {window.x - 0.5f, window.y - 0.5f}};
    // In a 1280 by 720 window the points run from (0.5, 0.5) to (1279.5, 719.5).
    return std::all_of(std::begin(corners), std::end(corners), [&](Vec2 c) { return d.contains_screen(c); });
}
}  // namespace

SceneCover scene_cover(const UiLayout& layout, Vec2 window) {
    SceneCover cover = SceneCover::None;
    if (window.x <= 0 || window.y <= 0) return cover;
    for (const UiDraw& d : layout.draws) {
        if (d.color.a < kCoverAlpha || !covers_window(d, window)) continue;
        if (d.color.a >= 0.999f) return SceneCover::Opaque;
        cover = SceneCover::SeeThrough;
    }
    return cover;
}

}  // namespace eng
