#pragma once
// The unit primitives on the graphics card: a box of side 1, a sphere of
// radius 1, a cylinder of radius 1 and height 1 along Y, all centred, with
// outward normals. Faces are not culled, so winding never matters.
#include <vector>

namespace eng::gl {

struct Mesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int count = 0;  // indices
    void draw() const;
};

class Meshes {
public:
    Meshes();
    ~Meshes();
    Meshes(const Meshes&) = delete;
    Meshes& operator=(const Meshes&) = delete;

    Mesh box, sphere, cylinder;

private:
    static Mesh upload(const std::vector<float>& vertices, const std::vector<unsigned>& indices);
    static void release(Mesh& m);
};

}  // namespace eng::gl
