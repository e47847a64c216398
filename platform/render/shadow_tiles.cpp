/*
 * Cuts the faces of big opaque boxes into grid tiles and sorts the tiles by whether they belong in
 * the shadow map, need a shadow lookup, both or neither. Bounds of every item in the sun's frame
 * come first; each tiled box then picks out the shapes that overlap it, and its tiles are tested
 * against those alone. Tiles gather in four scratch runs, which are joined per box in the order
 * that TiledItem's offsets count on. The tests work with bounding boxes, so they may overstate
 * what a round or turned shape covers.
 */
#include "platform/render/shadow_tiles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace eng {

namespace {

// Half the size of each unit mesh before its model matrix: a box is 1 across, a sphere has radius
// 1, and the rest have radius 1 and height 1.
Vec3 unit_half(Primitive p) { return p == Primitive::Box ? Vec3(0.5f) : p == Primitive::Sphere ? Vec3(1) : Vec3(1, 0.5f, 1); }

// Absolute matrix columns times the half size give the half size of the upright bounds after
// turning. A box 4 by 1 turned 45 degrees in the sun's plane reaches 2.83 * 0.5 + 0.71 * 0.5 =
// 1.77 each way.
LightRect light_rect(const DrawItem& it, const Mat4& light_view) {
    const Mat4 m = light_view * it.model;
    const glm::mat3 a{glm::abs(Vec3(m[0])), glm::abs(Vec3(m[1])), glm::abs(Vec3(m[2]))};
    const Vec3 centre{m[3]}, half = a * unit_half(it.primitive);
    return {Vec2(centre - half), Vec2(centre + half), centre.z + half.z, centre.z - half.z};
}

void vertex(std::vector<float>& v, Vec3 p, Vec3 n) { v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z}); }

}  // namespace

bool wants_tiles(const DrawItem& it) {
    if (it.primitive != Primitive::Box || it.color.a < 0.999f) return false;
    int long_sides = 0;
    // The unit box is 1 across, so a column's length is that side in metres. A 10 x 0.2 x 10 floor
    // counts two long sides; a 3 x 0.5 x 0.5 beam counts one and is not tiled.
    for (int c = 0; c < 3; ++c) long_sides += glm::length(Vec3(it.model[c])) >= kTiledSide;
    return long_sides >= 2;
}

void cut_shadow_tiles(const DrawList& list, const Mat4& light_view, Vec3 sun_direction, float margin,
                      ShadowTiles& out) {
    out.items.clear();
    out.vertices.clear();
    out.rects.clear();
    // One rectangle per item, tiled or not, because the loops below index rects by the item's
    // place in the list.
    for (const DrawItem& it : list.items) out.rects.push_back(light_rect(it, light_view));

    for (std::size_t index = 0; index < list.items.size(); ++index) {
        const DrawItem& it = list.items[index];
        if (!wants_tiles(it)) continue;
        // The shapes that overlap the box at all: the only ones a tile can meet.
        // And which of the box's faces each reaches out in front of, or
        // behind and out of the box (a part inside the box nobody sees).
        out.near.clear();
        const Mat4 to_box = glm::inverse(it.model);
        Vec3 slack;  // a centimetre, in the unit box's terms
        // On a 4 m side the slack is 0.0025. The lower bound on the length avoids dividing by
        // zero.
        for (int c = 0; c < 3; ++c) slack[c] = 0.01f / std::max(glm::length(Vec3(it.model[c])), 1e-3f);
        for (std::size_t j = 0; j < list.items.size(); ++j) {
            if (j == index || !out.rects[j].overlaps(out.rects[index])) continue;
            const DrawItem& o = list.items[j];
            // The other shape's bounds are taken in the tiled box's own frame, where the faces lie
            // at -0.5 and 0.5 on each axis whatever the box's size or turn.
            const Mat4 m = to_box * o.model;
            const glm::mat3 a{glm::abs(Vec3(m[0])), glm::abs(Vec3(m[1])), glm::abs(Vec3(m[2]))};
            const Vec3 centre{m[3]}, half = a * unit_half(o.primitive);
            const Vec3 lo = centre - half, hi = centre + half;
            ShadowTiles::Near near{j, 0, 0};
            for (int axis = 0; axis < 3; ++axis) {
                bool sticks_out_sideways = false;
                for (int b = 1; b < 3; ++b) {
                    const int k = (axis + b) % 3;
                    sticks_out_sideways = sticks_out_sideways || lo[k] < -0.5f - slack[k] || hi[k] > 0.5f + slack[k];
                }
                for (int side = 0; side < 2; ++side) {
                    // Bits 0 to 5 are -x, +x, -y, +y, -z, +z; the tile loop below must number the
                    // faces the same way.
                    const unsigned bit = 1u << (axis * 2 + side);
                    // Seen from face (axis, side): how far in front, how far behind.
                    const float front = side ? hi[axis] - 0.5f : -0.5f - lo[axis];
                    const float back_end = side ? lo[axis] : hi[axis];       // deepest point behind the face
                    const bool behind = side ? back_end < 0.5f : back_end > -0.5f;
                    const bool past_far_face = side ? lo[axis] < -0.5f - slack[axis] : hi[axis] > 0.5f + slack[axis];
                    if (front > slack[axis]) near.in_front |= bit;
                    // For a floor's top face (+y, bit 3), a fighter standing on it has lo.y = 0.5
                    // and sets only in_front. A foot sunk into the floor is behind the face but
                    // still inside the box, so it sets nothing here; a body hanging over the edge
                    // sticks out sideways and does.
                    if (behind && (sticks_out_sideways || past_far_face)) near.behind |= bit;
                }
            }
            out.near.push_back(near);
        }

        // The start is read before this box's runs are appended; six floats make a vertex.
        TiledItem tiled{index, static_cast<int>(out.vertices.size() / 6), {}};
        for (auto& run : out.runs) run.clear();
        const Mat4 to_light = light_view * it.model;
        // The inverse transpose keeps normals square to their faces under uneven scaling. Only the
        // sign of the dot product is used, so there is no need to normalise.
        const glm::mat3 normal_to_world = glm::transpose(glm::inverse(glm::mat3(it.model)));
        std::array<int, 3> along{};
        // A 5 m side gives ceil(6.67) = 7 tiles. Past 18 m the cap of 24 holds and the tiles grow
        // instead: 40 m gives tiles of 1.67 m.
        for (int c = 0; c < 3; ++c)
            along[static_cast<std::size_t>(c)] = std::clamp(
                static_cast<int>(std::ceil(glm::length(Vec3(it.model[c])) / kTileMetres)), 1, kMaxTilesAlong);
        // The faces as the box mesh has them (gl_meshes.cpp), each a grid.
        for (int axis = 0; axis < 3; ++axis)
            for (float s : {-1.0f, 1.0f}) {
                Vec3 n(0), u(0), w(0);
                n[axis] = s;
                int iu = (axis + 1) % 3, iw = (axis + 2) % 3;
                if (s < 0) std::swap(iu, iw);  // keep the winding outward on both sides
                u[iu] = 1;
                w[iw] = 1;
                const int nu = along[static_cast<std::size_t>(iu)], nw = along[static_cast<std::size_t>(iw)];
                const bool sunlit = glm::dot(normal_to_world * n, sun_direction) > 0;
                const unsigned bit = 1u << (axis * 2 + (s > 0 ? 1 : 0));
                const Vec3 c = n * 0.5f;
                auto at = [&](int i, int j) {
                    return c + u * (static_cast<float>(i) / static_cast<float>(nu) - 0.5f) +
                           w * (static_cast<float>(j) / static_cast<float>(nw) - 0.5f);
                };
                for (int i = 0; i < nu; ++i)
                    for (int j = 0; j < nw; ++j) {
                        const std::array<Vec3, 4> q{at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
                        // Starts inside out, so the first corner sets every bound.
                        LightRect r{Vec2(std::numeric_limits<float>::max()), Vec2(-std::numeric_limits<float>::max()),
                                    -std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
                        for (Vec3 p : q) {
                            const Vec3 l{to_light * glm::vec4(p, 1)};
                            r.lo = glm::min(r.lo, Vec2(l));
                            r.hi = glm::max(r.hi, Vec2(l));
                            // The margin also widens the depth range, so in a close call the tile
                            // is mapped or looked up rather than missed.
                            r.near = std::max(r.near, l.z + margin);
                            r.far = std::min(r.far, l.z - margin);
                        }
                        r.lo -= margin;
                        r.hi += margin;
                        // A face turned from the sun is dark and hidden from it behind the rest.
                        bool mapped = false, looked_up = false;
                        for (const ShadowTiles::Near& o : out.near) {
                            if (!sunlit) break;
                            if (!out.rects[o.item].overlaps(r)) continue;
                            // Something behind the tile, where it can be seen, is in its shadow.
                            mapped = mapped || ((o.behind & bit) && out.rects[o.item].far < r.near);
                            // A caster out in front of the tile may shadow it.
                            looked_up = looked_up || (list.items[o.item].cast_shadows && (o.in_front & bit) &&
                                                      out.rects[o.item].near > r.far);
                            if (mapped && looked_up) break;
                        }
                        // Faces turned from the sun left the loop at once with both flags false,
                        // so they land in run 3.
                        const std::size_t run = mapped ? (looked_up ? 1 : 0) : (looked_up ? 2 : 3);
                        for (std::size_t k : {0u, 1u, 2u, 0u, 2u, 3u}) vertex(out.runs[run], q[k], n);
                        tiled.runs[run] += 6;
                    }
            }
        // Index order keeps runs 0 and 1 adjacent, and 1 and 2. With 12, 6, 18 and 60 vertices,
        // the shadow pass draws 18 from the start and the lookup draws 24 from vertex 12.
        for (const auto& run : out.runs) out.vertices.insert(out.vertices.end(), run.begin(), run.end());
        out.items.push_back(tiled);
    }
}

}  // namespace eng
