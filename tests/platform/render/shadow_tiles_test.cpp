// The big flat shapes' tiles: which ones look the shadow map up and which go
// into it, tile by tile, and that the tiles make up the box they replace.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/shadow_tiles.h"

namespace {

using eng::DrawItem;
using eng::DrawList;
using eng::Mat4;
using eng::Primitive;
using eng::Vec3;

const Vec3 kSun = eng::normalized(Vec3(-0.45f, 0.8f, -0.35f));

DrawItem shape(Primitive p, Vec3 at, Vec3 size, bool casts = true, float alpha = 1) {
    return {p, glm::scale(glm::translate(Mat4(1), at), size), {0.7f, 0.7f, 0.7f, alpha}, casts};
}

Mat4 sun_view() { return glm::lookAt(Vec3(0), -kSun, Vec3(0, 1, 0)); }

// A tile of the cut, in the world: its middle, its face's outward normal,
// and the run it is in (0 in the map only, 1 both, 2 looked up only, 3 neither).
struct Tile {
    Vec3 middle, normal;
    int run;
    float area;  // in the unit box's terms
};

std::vector<Tile> tiles_of(const DrawList& list, const eng::ShadowTiles& cut, const eng::TiledItem& t) {
    std::vector<Tile> out;
    const Mat4& model = list.items[t.item].model;
    int v = t.first;
    for (int run = 0; run < 4; ++run)
        for (int end = v + t.runs[static_cast<std::size_t>(run)]; v < end; v += 6) {
            auto at = [&](int k) {
                const float* f = &cut.vertices[static_cast<std::size_t>((v + k) * 6)];
                return Vec3(f[0], f[1], f[2]);
            };
            const float* n = &cut.vertices[static_cast<std::size_t>(v * 6 + 3)];
            const Vec3 a = at(0), b = at(1), c = at(2), d = at(5);
            const Vec3 local = (a + b + c + d) * 0.25f;
            out.push_back({Vec3(model * glm::vec4(local, 1)),
                           eng::normalized(glm::transpose(glm::inverse(glm::mat3(model))) * Vec3(n[0], n[1], n[2])), run,
                           glm::length(glm::cross(b - a, d - a))});
        }
    return out;
}

// The tile of the top face (+y) nearest a point on the floor.
const Tile& top_tile_at(const std::vector<Tile>& tiles, float x, float z) {
    const Tile* best = nullptr;
    for (const Tile& t : tiles)
        if (t.normal.y > 0.99f &&
            (!best || glm::length(Vec3(t.middle.x - x, 0, t.middle.z - z)) <
                          glm::length(Vec3(best->middle.x - x, 0, best->middle.z - z))))
            best = &t;
    return *best;
}

bool looked_up(const Tile& t) { return t.run == 1 || t.run == 2; }
bool mapped(const Tile& t) { return t.run == 0 || t.run == 1; }

TEST(ShadowTiles, OnlyBigOpaqueBoxesAreCut) {
    struct Case {
        const char* what;
        DrawItem item;
        bool tiled;
    };
    const std::vector<Case> cases{
        {"an arena floor", shape(Primitive::Box, {0, -0.5f, 0}, {12, 1, 12}), true},
        {"a wall, thin but long and tall", shape(Primitive::Box, {0, 1, 6}, {12, 2, 0.2f}), true},
        {"a beam, long one way only", shape(Primitive::Box, {0, 1, 0}, {12, 0.2f, 0.2f}), false},
        {"a fighter's part", shape(Primitive::Box, {0, 1, 0}, {0.3f, 0.6f, 0.3f}), false},
        {"a see-through pane", shape(Primitive::Box, {0, 1, 0}, {4, 4, 0.05f}, true, 0.4f), false},
        {"a big ball", shape(Primitive::Sphere, {0, 1, 0}, Vec3(3)), false},
    };
    for (const Case& c : cases) EXPECT_EQ(eng::wants_tiles(c.item), c.tiled) << c.what;
}

TEST(ShadowTiles, TheTilesMakeUpTheWholeBoxOnce) {
    DrawList list;
    list.items.push_back(shape(Primitive::Box, {0, -0.5f, 0}, {12, 1, 12}));
    list.items.push_back(shape(Primitive::Box, {1, 0.9f, 1}, {0.4f, 1.8f, 0.4f}));
    eng::ShadowTiles cut;
    eng::cut_shadow_tiles(list, sun_view(), kSun, 0.02f, cut);
    ASSERT_EQ(cut.items.size(), 1u);
    EXPECT_EQ(cut.items[0].item, 0u);
    // Each face of the unit box has an area of one; every tile faces out of the box.
    float area = 0;
    for (const Tile& t : tiles_of(list, cut, cut.items[0])) {
        area += t.area;
        const Vec3 from_middle = t.middle - Vec3(0, -0.5f, 0);
        EXPECT_GT(glm::dot(from_middle, t.normal), 0.0f);
    }
    EXPECT_NEAR(area, 6.0f, 1e-3f);
    // Cut again, the buffers are reused and the cut is the same.
    const std::vector<float> first = cut.vertices;
    eng::cut_shadow_tiles(list, sun_view(), kSun, 0.02f, cut);
    EXPECT_EQ(cut.vertices, first);
}

TEST(ShadowTiles, ATileIsLookedUpWhereACasterStandsAndMappedWhereSomethingBelowShows) {
    // A 12 m floor; the sun is up and to -x, -z, so shadows fall towards +x, +z.
    struct Case {
        const char* what;
        DrawItem other;
        Vec3 tile_at;  // x, z on the floor
        bool looked_up, mapped;
    };
    const std::vector<Case> cases{
        {"under a post standing on the floor", shape(Primitive::Box, {1, 0.9f, 1}, {0.4f, 1.8f, 0.4f}), {1, 0, 1},
         true, false},
        {"where the post's shadow falls", shape(Primitive::Box, {1, 0.9f, 1}, {0.4f, 1.8f, 0.4f}), {1.8f, 0, 1.6f},
         true, false},
        {"on the sun's side of the post", shape(Primitive::Box, {1, 0.9f, 1}, {0.4f, 1.8f, 0.4f}), {-1, 0, -1},
         false, false},
        {"far from the post", shape(Primitive::Box, {1, 0.9f, 1}, {0.4f, 1.8f, 0.4f}), {-5, 0, 5}, false, false},
        {"over a marker half sunk in the floor, casting nothing",
         shape(Primitive::Cylinder, {-3, 0.01f, 2}, {0.3f, 0.12f, 0.3f}, false), {-3, 0, 2}, false, false},
        {"over a ball half sunk in the floor, casting", shape(Primitive::Sphere, {-3, 0, 2}, Vec3(0.3f)), {-3, 0, 2},
         true, false},
        {"over a fighter fallen past the floor's edge", shape(Primitive::Box, {6.4f, -1.5f, 0}, {0.4f, 1.8f, 0.4f}),
         {5.6f, 0, -0.3f}, false, true},
        {"far from the fallen fighter", shape(Primitive::Box, {6.4f, -1.5f, 0}, {0.4f, 1.8f, 0.4f}), {-5, 0, -5},
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawList list;
        list.items.push_back(shape(Primitive::Box, {0, -0.5f, 0}, {12, 1, 12}));
        list.items.push_back(c.other);
        eng::ShadowTiles cut;
        eng::cut_shadow_tiles(list, sun_view(), kSun, 0.02f, cut);
        ASSERT_EQ(cut.items.size(), 1u);
        const std::vector<Tile> tiles = tiles_of(list, cut, cut.items[0]);
        const Tile& t = top_tile_at(tiles, c.tile_at.x, c.tile_at.z);
        EXPECT_EQ(looked_up(t), c.looked_up);
        EXPECT_EQ(mapped(t), c.mapped);
        // The faces turned from the sun are never looked up nor mapped.
        for (const Tile& other : tiles)
            if (glm::dot(other.normal, kSun) <= 0) {
                EXPECT_EQ(other.run, 3);
            }
    }
}

}  // namespace
