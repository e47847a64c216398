#pragma once
// How much the window spends on a frame: the choices a quality setting makes.
// The defaults are the game's as it ships; every field can be changed between
// frames (WindowSystem::set_render_options) and takes effect on the next one.
//
// The five a quality level turns (quality_levels.h):
//   - shadow_taps: comparisons each lit pixel makes in the shadow map. 16 on a
//     disk (five first, the rest skipped where those agree), 4 on a rotated
//     square, or 1 (the sampler's own filtering between four texels: the
//     cheapest, with the hardest edge);
//   - shadow_map_size: texels along a side of the sun's shadow map;
//   - render_scale: the 3D scene drawn at this fraction of the window's size
//     and stretched onto it; the interface stays sharp at the full size;
//   - particles: whether particle effects are drawn (they go on being
//     simulated either way: drawing never changes the match);
//   - shadows: whether the sun casts shadows at all (off: no shadow pass,
//     and the lit pass looks nothing up).
// The others are what the frame does to save work without changing the
// picture; they are switches only so a benchmark can show what each saves.
namespace eng {

struct RenderOptions {
    int shadow_taps = 4;          // 1, 4 or 16; anything else counts as the nearest of those
    int shadow_map_size = 2048;   // 256 .. 4096
    float render_scale = 1.0f;    // 0.25 .. 1
    bool particles = true;        // effects: particle billboards drawn
    bool shadows = true;          // the sun's shadows drawn
    bool cull_back_faces = true;  // faces turned away are not drawn, in both passes
    bool sky_last = true;         // the sky fills only what the opaque shapes left
    bool detail_by_size = true;   // round shapes as fine as their size in pixels needs (gl_meshes.h)
    bool shadow_tiles = true;     // big flat shapes look up the shadow map only where one can fall (shadow_tiles.h)
    bool interface_by_kind = true;  // each kind of interface quad drawn by a program of its own (ui_pass.h)
    // Under a panel that covers the whole window the scene is not drawn: a
    // see-through one shows the scene as it was when the panel came up.
    bool hold_scene_under_panels = true;

    friend bool operator==(const RenderOptions&, const RenderOptions&) = default;
};

// The tap counts the lit shader is built for.
inline int shadow_taps_supported(int asked) { return asked <= 2 ? 1 : asked <= 10 ? 4 : 16; }

}  // namespace eng
