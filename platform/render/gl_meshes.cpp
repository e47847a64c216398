/*
 * Builds the unit box, spheres and cylinders as vertex and index lists and puts them in OpenGL
 * buffers. The constructor generates each shape on the CPU and passes it to upload, making the
 * round ones once per detail level; round_detail picks among those levels by size on screen. The
 * make_ functions wind triangles counter-clockwise seen from outside. Construction, drawing and
 * destruction all need the OpenGL context to be current.
 */
#include "platform/render/gl_meshes.h"

#include <cmath>

#include "platform/math/math.h"
#include "platform/render/gl.h"

namespace eng::gl {

namespace {
using Verts = std::vector<float>;
using Idx = std::vector<unsigned>;

// Six floats per vertex, position then normal. The stride in upload and the divisions by 6 that
// count vertices depend on this layout.
void vertex(Verts& v, Vec3 p, Vec3 n) { v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z}); }

// A quad a-b-c-d counter-clockwise seen from where its normal points.
void quad(Verts& v, Idx& i, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    // Indices start from the vertices already in the list, so several quads can share one buffer.
    auto base = static_cast<unsigned>(v.size() / 6);
    for (Vec3 p : {a, b, c, d}) vertex(v, p, n);
    i.insert(i.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void make_box(Verts& v, Idx& i) {
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (float s : {-1.0f, 1.0f}) {
            Vec3 n(0);
            n[axis] = s;
            Vec3 u(0), w(0);
            u[(axis + 1) % 3] = 1;
            w[(axis + 2) % 3] = 1;
            // The quad faces along u x w. For axis 0 that is Y x Z = +X; swapped, Z x Y = -X.
            if (s < 0) std::swap(u, w);  // keep the winding outward on both sides
            Vec3 c = n * h;
            quad(v, i, c - u * h - w * h, c + u * h - w * h, c + u * h + w * h, c - u * h + w * h, n);
        }
}

// Each row repeats its first vertex at the end to close the seam, so 12 rings and 18 segments make
// 13 * 19 = 247 vertices. On a unit sphere the position is also the normal.
void make_sphere(Verts& v, Idx& i, int rings = 12, int segments = 18) {
    for (int r = 0; r <= rings; ++r) {
        float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s <= segments; ++s) {
            float theta = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            Vec3 p{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
            vertex(v, p, p);
        }
    }
    auto row = static_cast<unsigned>(segments + 1);
    for (unsigned r = 0; r < static_cast<unsigned>(rings); ++r)
        for (unsigned s = 0; s < static_cast<unsigned>(segments); ++s) {
            unsigned a = r * row + s, b = a + row;
            // Two triangles per cell; in the rows at the poles one of them collapses to zero area.
            i.insert(i.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
}

// Side vertices come in bottom and top pairs. The caps get vertices of their own because their
// normals point along Y, which keeps the rim a hard edge.
void make_cylinder(Verts& v, Idx& i, int segments = 18) {
    auto base = static_cast<unsigned>(v.size() / 6);
    for (int s = 0; s <= segments; ++s) {
        float t = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        Vec3 n{std::cos(t), 0, std::sin(t)};
        vertex(v, n + Vec3(0, -0.5f, 0), n);
        vertex(v, n + Vec3(0, 0.5f, 0), n);
    }
    for (unsigned s = 0; s < static_cast<unsigned>(segments); ++s) {
        unsigned a = base + 2 * s;
        i.insert(i.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
    for (float side : {-1.0f, 1.0f}) {
        auto centre = static_cast<unsigned>(v.size() / 6);
        Vec3 n{0, side, 0};
        vertex(v, Vec3(0, 0.5f * side, 0), n);
        for (int s = 0; s <= segments; ++s) {
            float t = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            vertex(v, Vec3(std::cos(t), 0.5f * side, std::sin(t)), n);
        }
        for (unsigned s = 0; s < static_cast<unsigned>(segments); ++s) {
            unsigned a = centre + 1 + s;
            // Seen from above, growing angles run clockwise, so the top cap takes its rim points
            // in reverse and the bottom cap in order.
            if (side > 0) i.insert(i.end(), {centre, a + 1, a});
            else i.insert(i.end(), {centre, a, a + 1});
        }
    }
}
}  // namespace

// A circle drawn with n segments strays from the true one by at most r * (1 - cos(pi / n)): with
// 18 segments and a 100 pixel radius, about 1.5 pixels. The first level within the limit is taken,
// and level 2 serves everything larger, whatever its error.
int round_detail(float radius_pixels) {
    for (int level = 0; level < 2; ++level)
        if (radius_pixels * (1 - std::cos(kPi / static_cast<float>(kRoundSegments[static_cast<std::size_t>(level)]))) <=
            kRoundnessError)
            return level;
    return 2;
}

void Mesh::draw() const {
    // The vertex array remembers the index buffer and attributes, so nothing else is bound here.
    // It stays bound afterwards.
    glBindVertexArray(vao);
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
}

Mesh Meshes::upload(const std::vector<float>& vertices, const std::vector<unsigned>& indices) {
    Mesh m;
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &m.ibo);
    // The index buffer binding is stored in the vertex array, so this must happen while `m.vao` is
    // bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned)), indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    m.count = static_cast<int>(indices.size());
    return m;
}

void Meshes::release(Mesh& m) {
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    glDeleteVertexArrays(1, &m.vao);
    // Clearing the names makes a second release harmless, since OpenGL ignores deletion of name 0.
    m = {};
}

Meshes::Meshes() {
    Verts v;
    Idx i;
    make_box(v, i);
    box = upload(v, i);
    v.clear();
    i.clear();
    for (std::size_t level = 0; level < kRoundSegments.size(); ++level) {
        const int segments = kRoundSegments[level];
        v.clear();
        i.clear();
        // Two rings for every three segments: 18 segments give 12 rings.
        make_sphere(v, i, segments * 2 / 3, segments);
        sphere[level] = upload(v, i);
        v.clear();
        i.clear();
        make_cylinder(v, i, segments);
        cylinder[level] = upload(v, i);
    }
}

Meshes::~Meshes() {
    release(box);
    for (Mesh& m : sphere) release(m);
    for (Mesh& m : cylinder) release(m);
}

}  // namespace eng::gl
