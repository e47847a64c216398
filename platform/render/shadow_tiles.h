#pragma once
// The arena's big flat shapes cut into tiles, so that only where a shadow can
// fall does a pixel pay for the shadow map. Under the software rasteriser a
// lit pixel's shadow lookup is the dearest part of its shading, and a branch
// in the shader saves nothing (both ways run), so the choice is made here,
// per tile, before drawing. Seen along the sunlight, a tile of a big opaque
// box that a shadow caster overlaps, the caster reaching out in front of the
// tile's face, is looked up; one that another shape overlaps, the shape
// reaching behind the face and out of the box (a fighter fallen past the
// floor's edge), goes into the shadow map. The rest is drawn plainly lit and
// left out of the map: a bare stretch of floor casts on nothing and nothing
// casts on it, so the picture is the same either way.
//
// The tiles are the box's faces cut into a grid of `kTileMetres` squares (at
// most `kMaxTilesAlong` along a side), built in the unit box's own frame
// (drawn with the item's model matrix, like the box mesh), wound and lit the
// same: neighbouring tiles share their corners exactly, so no seam shows.
#include <array>
#include <cstddef>
#include <vector>

#include "platform/render/draw_list.h"

namespace eng {

inline constexpr float kTileMetres = 0.75f;
inline constexpr int kMaxTilesAlong = 24;
// A box gets tiles when two of its sides are at least this long.
inline constexpr float kTiledSide = 2.0f;

// One tiled box of the list: its triangles' vertices (6 floats each, position
// then normal) from `first`, in four runs: in the map only, in the map and
// looked up, looked up only, neither. So the shadow pass draws the first two
// runs, the lookup the middle two.
struct TiledItem {
    std::size_t item = 0;  // index in DrawList::items
    int first = 0;         // in vertices
    std::array<int, 4> runs{};
    int mapped_first() const { return first; }
    int mapped() const { return runs[0] + runs[1]; }
    int looked_up_first() const { return first + runs[0]; }
    int looked_up() const { return runs[1] + runs[2]; }
};

// A shape's bounds seen along the sunlight (x and y in the sun's frame).
struct LightRect {
    Vec2 lo{0}, hi{0};
    float near = 0, far = 0;  // the sun's frame's z: larger is nearer the sun
    bool overlaps(const LightRect& o) const {
        return lo.x <= o.hi.x && o.lo.x <= hi.x && lo.y <= o.hi.y && o.lo.y <= hi.y;
    }
};

struct ShadowTiles {
    std::vector<TiledItem> items;  // in the list's order
    std::vector<float> vertices;   // every tiled item's, one after the other
    // Kept between frames so cutting allocates nothing once grown.
    std::vector<LightRect> rects;
    struct Near {
        std::size_t item;
        unsigned in_front, behind;  // a bit per face of the tiled box
    };
    std::vector<Near> near;
    std::array<std::vector<float>, 4> runs;
};

// Whether an item is drawn as tiles: an opaque box with two long sides.
bool wants_tiles(const DrawItem& it);

// Cuts every item that wants tiles and sorts its tiles by the shapes of the
// list that overlap them seen along `light_view`'s depth (a tile's rectangle
// widened by `margin` metres, the filter's reach). Faces turned from the sun
// are never looked up (their sunlight is nil however they are shadowed).
// Reuses `out`'s buffers.
void cut_shadow_tiles(const DrawList& list, const Mat4& light_view, Vec3 sun_direction, float margin,
                      ShadowTiles& out);

}  // namespace eng
