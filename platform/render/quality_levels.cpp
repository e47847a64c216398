#include "platform/render/quality_levels.h"

#include <algorithm>
#include <array>

namespace eng {
namespace {

RenderOptions cheaper(int taps, int map_size, float scale, bool particles, bool shadows) {
    RenderOptions o;
    o.shadow_taps = std::min(o.shadow_taps, taps);
    o.shadow_map_size = std::min(o.shadow_map_size, map_size);
    o.render_scale = std::min(o.render_scale, scale);
    o.particles = o.particles && particles;
    o.shadows = o.shadows && shadows;
    return o;
}

RenderOptions finer(int taps, int map_size) {
    RenderOptions o;
    o.shadow_taps = std::max(o.shadow_taps, taps);
    o.shadow_map_size = std::max(o.shadow_map_size, map_size);
    return o;
}

const std::array<QualityLevel, 4>& levels() {
    // Low: no shadows, the scene at half the window's size and no particles;
    // for a phone that cannot keep up, so frames are not held back to the
    // display's refresh either.
    static const std::array<QualityLevel, 4> table{{
        {"Low", cheaper(1, 512, 0.5f, false, false), 0},
        {"Medium", cheaper(1, 1024, 0.75f, true, true), 1},
        {"High", RenderOptions{}, 1},
        {"Ultra", finer(16, 4096), 1},
    }};
    return table;
}

}  // namespace

std::span<const QualityLevel> quality_levels() { return levels(); }

int quality_level_count() { return static_cast<int>(levels().size()); }

int clamp_quality_level(int level) { return std::clamp(level, 0, quality_level_count() - 1); }

const QualityLevel& quality_level(int level) { return levels()[static_cast<std::size_t>(clamp_quality_level(level))]; }

}  // namespace eng
