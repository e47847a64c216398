#pragma once
// Drawing the 3D scene: the sky as a gradient behind everything, every item
// lit by one sun and a sky-coloured ambient, with soft-edged shadows from a
// shadow map fitted to the shapes that cast them within sight of the camera, a
// little haze towards the horizon colour far away, and the particles as soft
// round billboards facing the camera. What it spends on that follows its
// RenderOptions (render_options.h): the shadow filter's taps, the shadow
// map's size, faces turned away culled, the sky's turn, the round shapes'
// detail, the big flat shapes' tiles (shadow_tiles.h).
#include <array>
#include <memory>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/gl_meshes.h"
#include "platform/render/gl_program.h"
#include "platform/render/gpu_counters.h"
#include "platform/render/render_options.h"
#include "platform/render/shadow_tiles.h"
#include "platform/render/sky_strips.h"
#include "platform/render/view.h"

namespace eng::gl {

// The sun's view for the shadow map: an orthographic box looking along the
// sunlight, wrapped round the shadow casters that lie in the camera's view up
// to `kShadowDistance` (a caster far off or behind the camera spends none of
// the map's texels), never smaller than `kShadowMinSide` across. Its size
// steps in whole metres and its middle moves in whole texels, so the shadows
// of still things hold still while the camera drifts. Of that square only the
// part where a shadow can fall is drawn (where a caster and another shape
// overlap seen along the sunlight, clear of the fading rim), on the same grid
// of texels, in the map's corner: `texels` across.
struct ShadowBox {
    Mat4 light_view_proj{1};  // onto the drawn part
    Mat4 light_view{1};       // the sun's frame alone
    int texels = 0;           // the drawn part's side in texels (at most the map's)
    float texel = 0;         // metres one shadow-map texel covers
    float depth_range = 1;   // metres from the box's near side to its far side
    bool any = false;        // false: nothing in view casts a shadow
};
inline constexpr float kShadowDistance = 36.0f;
inline constexpr float kShadowMinSide = 6.0f;
ShadowBox fit_shadow_box(const DrawList& list, const SceneView& view, int map_size);

class ScenePass {
public:
    explicit ScenePass(Dialect dialect = Dialect::Desktop330, int shadow_size = 2048);
    ~ScenePass();
    ScenePass(const ScenePass&) = delete;
    ScenePass& operator=(const ScenePass&) = delete;

    // Draws into `framebuffer` (0: the window's) of `width` x `height` pixels.
    void draw(const DrawList& list, const SceneView& view, int width, int height, unsigned framebuffer = 0);

    // Taps, shadow map size, culling and the sky's turn (render_options.h);
    // the render scale is the caller's, who picks the size drawn at.
    void set_options(const RenderOptions& options);
    const RenderOptions& options() const { return options_; }
    int shadow_map_size() const { return shadow_size_; }

    // Draw calls the last draw() made, the shadow pass's included.
    int draw_calls() const { return draw_calls_; }
    // When set, the shadow pass counts into slot 0 and the rest into slot 1.
    void set_counters(GpuCounters* counters) { counters_ = counters; }

private:
    void make_shadow_map();
    void use_lit_program();
    void cull(bool mirrored_item, bool mirrored_view);
    void set_lit_uniforms(const Program& program, const SceneView& view, const ShadowBox& box);
    void draw_tiles(int first, int count) const;
    void shadows(const DrawList& list, const ShadowBox& box);
    void sky(const DrawList& list, const SceneView& view, int width, int height);
    void items(const DrawList& list, const SceneView& view, const ShadowBox& box, bool see_through, int height);
    void particles(const DrawList& list, const SceneView& view);
    // The item's mesh, in the detail its size in pixels (or texels) calls for.
    const Mesh& mesh(const DrawItem& it, float pixels_per_metre) const;

    RenderOptions options_;
    Meshes meshes_;
    std::array<Program, 3> lit_by_taps_;  // 1, 4 and 16 taps, as asked for
    const Program* lit_ = nullptr;
    Program lit_plain_;  // no shadow lookup: the plain tiles
    ShadowTiles tiles_;
    unsigned tiles_vao_ = 0, tiles_vbo_ = 0;
    Program depth_, sky_, particle_;
    Dialect dialect_;
    unsigned shadow_fbo_ = 0, shadow_tex_ = 0, sky_vao_ = 0, sky_vbo_ = 0, particle_vao_ = 0, particle_vbo_ = 0;
    std::vector<ScreenRect> sky_rects_;  // where the sky is drawn (sky_strips.h)
    std::vector<float> sky_vertices_;
    int shadow_size_ = 0;
    struct ShadowMap {
        int size;
        unsigned fbo, tex;
    };
    std::vector<ShadowMap> shadow_maps_;  // every size asked for so far; the one in use above
    int draw_calls_ = 0;
    GpuCounters* counters_ = nullptr;
    std::vector<float> particle_vertices_;
};

}  // namespace eng::gl
