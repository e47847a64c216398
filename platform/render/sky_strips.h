#pragma once
// Where the sky needs drawing: the screen in strips `kSkyStrip` pixels high,
// each less the stretch that the face of a big opaque box (the ones that get
// tiles, shadow_tiles.h) turned to the camera is sure to cover. The sky is
// drawn after the opaque shapes and fills only what they left, but on the
// software rasteriser even a pixel the depth test turns away costs; under
// the floor it is spared the test. A face counts only wholly between the near
// and far planes; the stretch stays a pixel inside the face's edges.
#include <vector>

#include "platform/render/draw_list.h"

namespace eng {

inline constexpr int kSkyStrip = 8;

// A rectangle of the screen in pixels, x right and y up from the lower left.
struct ScreenRect {
    Vec2 lo{0}, hi{0};
};

// Fills `out` with the rectangles the sky is drawn over (reusing its buffer).
void sky_strips(const DrawList& list, const Mat4& view_projection, Vec3 eye, int width, int height,
                std::vector<ScreenRect>& out);

}  // namespace eng
