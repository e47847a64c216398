#pragma once
// The unit primitives on the graphics card: a box of side 1, a sphere of
// radius 1, a cylinder of radius 1 and height 1 along Y, all centred, with
// outward normals, wound counter-clockwise seen from outside.
//
// Round shapes come in three levels of detail, picked by how big they are
// where they land (in pixels on screen, in texels in the shadow map): the
// coarser ones only where their flat sides stray from the true round edge by
// under `kRoundnessError` of a pixel, so a player never sees the difference.
#include <array>
#include <vector>

namespace eng::gl {

struct Mesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int count = 0;  // indices
    void draw() const;
};

inline constexpr float kRoundnessError = 0.75f;
// Segments round a sphere's or a cylinder's middle at each level, finest last.
inline constexpr std::array<int, 3> kRoundSegments{9, 12, 18};
// The level for a round shape `radius_pixels` across its middle: the
// coarsest whose silhouette stays within kRoundnessError of a true circle.
int round_detail(float radius_pixels);

class Meshes {
public:
    Meshes();
    ~Meshes();
    Meshes(const Meshes&) = delete;
    Meshes& operator=(const Meshes&) = delete;

    Mesh box;
    std::array<Mesh, 3> sphere, cylinder;  // by level of detail, finest last

private:
    static Mesh upload(const std::vector<float>& vertices, const std::vector<unsigned>& indices);
    static void release(Mesh& m);
};

}  // namespace eng::gl
