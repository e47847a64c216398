#pragma once
// Drawing the 3D scene: the sky as a gradient behind everything, every item
// lit by one sun and a sky-coloured ambient, with soft-edged shadows from a
// shadow map fitted around what the camera looks at, a little haze towards the
// horizon colour far away, and the particles as soft round billboards facing
// the camera.
#include <memory>

#include "platform/render/draw_list.h"
#include "platform/render/gl_meshes.h"
#include "platform/render/gl_program.h"
#include "platform/render/view.h"

namespace eng::gl {

class ScenePass {
public:
    explicit ScenePass(Dialect dialect = Dialect::Desktop330, int shadow_size = 1024);
    ~ScenePass();
    ScenePass(const ScenePass&) = delete;
    ScenePass& operator=(const ScenePass&) = delete;

    // Draws into the bound framebuffer of `width` x `height` pixels.
    void draw(const DrawList& list, const SceneView& view, int width, int height);

private:
    void shadows(const DrawList& list, const Mat4& light_view_proj);
    void sky(const SceneView& view);
    void items(const DrawList& list, const SceneView& view, const Mat4& light_view_proj);
    void particles(const DrawList& list, const SceneView& view);
    const Mesh& mesh(Primitive p) const;

    Meshes meshes_;
    Program lit_, depth_, sky_, particle_;
    unsigned shadow_fbo_ = 0, shadow_tex_ = 0, empty_vao_ = 0, particle_vao_ = 0, particle_vbo_ = 0;
    int shadow_size_;
    std::vector<float> particle_vertices_;
};

}  // namespace eng::gl
