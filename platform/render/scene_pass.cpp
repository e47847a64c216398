#include "platform/render/scene_pass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/gl.h"
#include "platform/render/sky_strips.h"

namespace eng::gl {

namespace {

// The sources here have no #version line because Program adds it. Only the shadow lookup position
// is pushed off the surface; gl_Position uses the true point, so the shape itself does not swell.
// With the offset of 1.5 texels that items() sets, the push runs from 0.75 texels where the face
// looks straight at the sun to 2.25 where it is edge-on.
const char* kLitVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
uniform mat4 u_model;
uniform mat3 u_normal_matrix;
uniform mat4 u_view_proj;
uniform mat4 u_light_view_proj;
uniform vec3 u_sun_dir;
uniform float u_normal_offset;
out vec3 v_world;
out vec3 v_normal;
out vec4 v_light;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_normal = u_normal_matrix * a_normal;
    // The shadow map is read a little off the surface, along its normal and
    // more so where the sun grazes it, so a face never shadows itself.
    vec3 n = normalize(v_normal);
    float grazing = 1.0 - clamp(dot(n, u_sun_dir), 0.0, 1.0);
    v_light = u_light_view_proj * vec4(world.xyz + n * u_normal_offset * (0.5 + grazing), 1.0);
    gl_Position = u_view_proj * world;
}
)";

// The sun's share, from depth comparisons each filtered between its four
// texels by the sampler, so the steps between texels melt into a soft,
// steady edge (no per-pixel noise that would crawl as things move). As many
// as the build asks for (SHADOW_TAPS, put in front of this source):
//   16  scattered over a disk a few texels wide; four on the rim and the
//       middle one decide first, and where they agree the pixel is wholly
//       lit or wholly shaded and the rest are skipped;
//   4   on a square turned so that across and down they fall three
//       quarters of a texel apart: each blends into the next (taps further
//       apart show as parallel bands along an edge);
//   1   the sampler's filtering alone;
//   0   none: for what no shadow can reach (shadow_tiles.h), where the
//       lookup would find the sun anyway.
const char* kLitFragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec4 v_light;
uniform vec4 u_color;
uniform vec3 u_sun_dir;
uniform vec3 u_sun_color;
uniform vec3 u_ambient_sky;
uniform vec3 u_ambient_ground;
uniform vec3 u_eye;
uniform vec3 u_haze;
uniform highp sampler2DShadow u_shadow;
uniform float u_texel;
uniform float u_shadow_scale;
uniform float u_depth_bias;
uniform float u_softness;
uniform int u_has_shadows;
layout(location = 0) out vec4 o_color;
#if SHADOW_TAPS >= 16
const vec2 kDisk[16] = vec2[16](
    vec2(-0.9159, 0.4577), vec2(0.9748, 0.7565), vec2(0.9456, -0.7689), vec2(-0.8154, -0.8791),
    vec2(0.1438, -0.1410), vec2(-0.9420, -0.3991), vec2(-0.0942, -0.9294), vec2(0.3450, 0.2939),
    vec2(-0.3828, 0.2768), vec2(0.4432, -0.9751), vec2(0.5374, -0.4737), vec2(-0.2650, -0.4189),
    vec2(0.7920, 0.1909), vec2(-0.2419, 0.9971), vec2(-0.8141, 0.9144), vec2(0.1998, 0.7864));
#elif SHADOW_TAPS >= 4
const vec2 kSquare[4] = vec2[4](vec2(-0.375, -1.125), vec2(1.125, -0.375), vec2(0.375, 1.125), vec2(-1.125, 0.375));
#endif
float lit_fraction(float n_dot_l) {
#if SHADOW_TAPS == 0
    return 1.0;
#else
    if (u_has_shadows == 0) return 1.0;
    // The sun's view is orthographic: no division. The box fills the
    // corner of the map u_shadow_scale across.
    vec2 edge = abs(v_light.xy);
    if (max(edge.x, edge.y) >= 1.0 || v_light.z >= 1.0) return 1.0;
    vec3 p = vec3((v_light.xy * 0.5 + 0.5) * u_shadow_scale, v_light.z * 0.5 + 0.5);
    float ref = p.z - u_depth_bias * (1.0 + 2.0 * (1.0 - n_dot_l));
#if SHADOW_TAPS >= 16
    float radius = u_softness * u_texel;
    float rim = 0.0;
    for (int i = 0; i < 5; ++i) rim += texture(u_shadow, vec3(p.xy + kDisk[i] * radius, ref));
    float lit;
    if (rim < 0.001 || rim > 4.999) {
        lit = rim * 0.2;
    } else {
        float sum = rim;
        for (int i = 5; i < 16; ++i) sum += texture(u_shadow, vec3(p.xy + kDisk[i] * radius, ref));
        lit = sum / 16.0;
    }
#elif SHADOW_TAPS >= 4
    float lit = 0.0;
    for (int i = 0; i < 4; ++i) lit += texture(u_shadow, vec3(p.xy + kSquare[i] * u_texel, ref));
    lit *= 0.25;
#elif SHADOW_TAPS >= 1
    float lit = texture(u_shadow, vec3(p.xy, ref));
#endif
    // Shadows fade out towards the map's edge rather than stopping on a line.
    float fade = smoothstep(0.9, 1.0, max(edge.x, edge.y));
    return mix(lit, 1.0, fade);
#endif
}
void main() {
    vec3 n = normalize(v_normal);
    float n_dot_l = max(dot(n, u_sun_dir), 0.0);
    // Both sides of a branch run on the software rasteriser: no test here.
    float sun = n_dot_l * lit_fraction(n_dot_l);
    vec3 ambient = mix(u_ambient_ground, u_ambient_sky, n.y * 0.5 + 0.5);
    vec3 c = u_color.rgb * (ambient + u_sun_color * sun);
    // A soft rim so shapes stand off the sky.
    // (the distance to the eye and the way there from one square root)
    vec3 to_eye = u_eye - v_world;
    float eye_distance2 = dot(to_eye, to_eye), inverse_distance = inversesqrt(eye_distance2);
    float rim = 1.0 - max(dot(n, to_eye) * inverse_distance, 0.0);
    c += vec3(0.08) * (rim * rim * rim);
    float haze = clamp((eye_distance2 * inverse_distance - 40.0) / 160.0, 0.0, 0.7);
    o_color = vec4(mix(c, u_haze, haze), u_color.a);
}
)";

// Must transform points by the same light matrix as the lit shader, or the stored depths and the
// compared ones would not match.
const char* kDepthVertex = R"(
layout(location = 0) in vec3 a_position;
uniform mat4 u_model;
uniform mat4 u_light_view_proj;
void main() { gl_Position = u_light_view_proj * u_model * vec4(a_position, 1.0); }
)";

// Depth only: no colour is written, so the rasteriser can skip the shader.
const char* kDepthFragment = R"(
void main() {}
)";

// Quads at the far plane over the screen but where a big box's face is sure
// to cover it (sky_strips()), so drawn after the opaque shapes with a
// less-or-equal depth test it fills only what they left empty; the colour
// from the view direction. The way from the eye to the far
// plane is linear across the screen, so it is worked out at the corners and
// a pixel only normalises it; the sun's glow in multiplications (a pow() is
// dear on the software rasteriser).
const char* kSkyVertex = R"(
layout(location = 0) in vec2 a_position;
uniform mat4 u_inverse_view_proj;
uniform vec3 u_eye;
out vec3 v_ray;
void main() {
    vec2 p = a_position;
    vec4 far_point = u_inverse_view_proj * vec4(p, 1.0, 1.0);
    v_ray = far_point.xyz - u_eye * far_point.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(
in vec3 v_ray;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_ground;
uniform vec3 u_sun_dir;
uniform vec3 u_sun_color;
layout(location = 0) out vec4 o_color;
void main() {
    vec3 dir = normalize(v_ray);
    float up = dir.y;
    vec3 c = up >= 0.0 ? mix(u_horizon, u_zenith, pow(max(up, 1e-6), 0.6))
                       : mix(u_horizon, u_ground, clamp(-up * 4.0, 0.0, 1.0));
    // sun^600 for the disk, sun^12 for the glow round it
    float s = max(dot(dir, u_sun_dir), 0.0);
    float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8, s32 = s16 * s16, s64 = s32 * s32;
    float s128 = s64 * s64, s256 = s128 * s128, s512 = s256 * s256;
    c += u_sun_color * ((s512 * s64 * s16 * s8) * 1.5 + (s8 * s4) * 0.15);
    o_color = vec4(c, 1.0);
}
)";

// Positions arrive already turned towards the camera in world space, so only the view and
// projection are left to apply; the corner is passed on for the round falloff.
const char* kParticleVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_corner;
layout(location = 2) in vec4 a_color;
uniform mat4 u_view_proj;
out vec2 v_corner;
out vec4 v_color;
void main() {
    v_corner = a_corner;
    v_color = a_color;
    gl_Position = u_view_proj * vec4(a_position, 1.0);
}
)";

// The corner runs from -1 to 1 across the quad, so its length is 1 on the inscribed circle. Alpha
// falls with the square of it: halfway out, 1 - 0.25 leaves 75 percent.
const char* kParticleFragment = R"(
in vec2 v_corner;
in vec4 v_color;
layout(location = 0) out vec4 o_color;
void main() {
    float r = length(v_corner);
    if (r > 1.0) discard;
    o_color = vec4(v_color.rgb, v_color.a * (1.0 - r * r));
}
)";

// These setters write to the program in use, so use() has to come first. glm stores matrices by
// column as GL expects, hence no transpose.
void set(int loc, const Mat4& m) { glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(m)); }
void set(int loc, Vec3 v) { glUniform3f(loc, v.x, v.y, v.z); }
// Drops alpha, for the vec3 colour uniforms; items() sets u_color by hand because it needs all
// four parts.
void set(int loc, Color c) { glUniform3f(loc, c.r, c.g, c.b); }
Vec3 rgb(Color c) { return {c.r, c.g, c.b}; }

std::string lit_fragment(int taps) { return "#define SHADOW_TAPS " + std::to_string(taps) + "\n" + kLitFragment; }

// The mirror of an item's placement turns its faces' winding over.
bool mirrored(const Mat4& m) { return glm::determinant(glm::mat3(m)) < 0; }

}  // namespace

ScenePass::ScenePass(Dialect dialect, int shadow_size)
    : depth_(kDepthVertex, kDepthFragment, dialect),
      sky_(kSkyVertex, kSkyFragment, dialect),
      particle_(kParticleVertex, kParticleFragment, dialect),
      dialect_(dialect) {
    options_.shadow_map_size = shadow_size;
    use_lit_program();
    lit_plain_ = Program(kLitVertex, lit_fragment(0), dialect);
    make_shadow_map();
    glGenVertexArrays(1, &tiles_vao_);
    glGenBuffers(1, &tiles_vbo_);
    glBindVertexArray(tiles_vao_);
    glBindBuffer(GL_ARRAY_BUFFER, tiles_vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glGenVertexArrays(1, &sky_vao_);
    glGenBuffers(1, &sky_vbo_);
    glBindVertexArray(sky_vao_);
    glBindBuffer(GL_ARRAY_BUFFER, sky_vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glGenVertexArrays(1, &particle_vao_);
    glGenBuffers(1, &particle_vbo_);
    glBindVertexArray(particle_vao_);
    glBindBuffer(GL_ARRAY_BUFFER, particle_vbo_);
    const int stride = 9 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    glBindVertexArray(0);
}

void ScenePass::make_shadow_map() {
    // Kept per size once made, so switching sizes back and forth costs nothing.
    shadow_size_ = std::clamp(options_.shadow_map_size, 256, 4096);
    for (const ShadowMap& m : shadow_maps_)
        if (m.size == shadow_size_) {
            shadow_fbo_ = m.fbo;
            shadow_tex_ = m.tex;
            return;
        }
    glGenTextures(1, &shadow_tex_);
    glBindTexture(GL_TEXTURE_2D, shadow_tex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadow_size_, shadow_size_, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // Compared in the sampler and filtered between the four nearest texels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &shadow_fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_tex_, 0);
    const GLenum none = GL_NONE;  // depth only
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    shadow_maps_.push_back({shadow_size_, shadow_fbo_, shadow_tex_});
}

void ScenePass::use_lit_program() {
    // Built once per tap count and kept, so switching back and forth costs nothing.
    const int taps = shadow_taps_supported(options_.shadow_taps);
    const std::size_t slot = taps == 1 ? 0 : taps == 4 ? 1 : 2;
    if (!lit_by_taps_[slot].id()) lit_by_taps_[slot] = Program(kLitVertex, lit_fragment(taps), dialect_);
    lit_ = &lit_by_taps_[slot];
}

void ScenePass::set_options(const RenderOptions& options) {
    const RenderOptions old = options_;
    options_ = options;
    if (shadow_taps_supported(options.shadow_taps) != shadow_taps_supported(old.shadow_taps)) use_lit_program();
    if (std::clamp(options.shadow_map_size, 256, 4096) != shadow_size_) make_shadow_map();
}

ScenePass::~ScenePass() {
    for (const ShadowMap& m : shadow_maps_) {
        glDeleteFramebuffers(1, &m.fbo);
        glDeleteTextures(1, &m.tex);
    }
    glDeleteVertexArrays(1, &tiles_vao_);
    glDeleteBuffers(1, &tiles_vbo_);
    glDeleteVertexArrays(1, &sky_vao_);
    glDeleteBuffers(1, &sky_vbo_);
    glDeleteVertexArrays(1, &particle_vao_);
    glDeleteBuffers(1, &particle_vbo_);
}

const Mesh& ScenePass::mesh(const DrawItem& it, float pixels_per_metre) const {
    if (it.primitive == Primitive::Box) return meshes_.box;
    const float across = glm::length(Vec3(it.model[0])), along = glm::length(Vec3(it.model[1])),
                deep = glm::length(Vec3(it.model[2]));
    const float radius = it.primitive == Primitive::Sphere ? std::max({across, along, deep}) : std::max(across, deep);
    const auto level = options_.detail_by_size ? static_cast<std::size_t>(round_detail(radius * pixels_per_metre))
                                               : kRoundSegments.size() - 1;
    return it.primitive == Primitive::Sphere ? meshes_.sphere[level] : meshes_.cylinder[level];
}

namespace {

// Half the extents of a unit primitive.
Vec3 unit_half(Primitive p) { return p == Primitive::Box ? Vec3(0.5f) : p == Primitive::Sphere ? Vec3(1) : Vec3(1, 0.5f, 1); }

// Starts inside out, so the first point added sets both ends. Adding always touches all three
// axes, which is why empty() can look at x alone.
struct Bounds {
    Vec3 lo{std::numeric_limits<float>::max()}, hi{-std::numeric_limits<float>::max()};
    void add(Vec3 p) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    void add(Vec3 centre, Vec3 half) {
        add(centre - half);
        add(centre + half);
    }
    bool empty() const { return lo.x > hi.x; }
};

// A half-space: points p with dot(normal, p) + offset >= 0.
struct Plane {
    // The normal is not scaled to length 1 by through(), so side() gives a distance times some
    // positive factor. Its sign and the ratio of two results from one plane are still right, and
    // clipping uses nothing else.
    Vec3 normal{0};
    float offset = 0;
    float side(Vec3 p) const { return glm::dot(normal, p) + offset; }
    static Plane through(Vec3 a, Vec3 b, Vec3 c, Vec3 inside) {
        Plane pl{glm::cross(b - a, c - a), 0};
        pl.offset = -glm::dot(pl.normal, a);
        // The corner order of a face does not matter: the plane is flipped if the known inner
        // point falls on its negative side.
        if (pl.side(inside) < 0) pl = {-pl.normal, -pl.offset};
        return pl;
    }
    // For the low x face this gives x - lo.x >= 0, for the high one hi.x - x >= 0, and likewise
    // for y and z.
    static std::array<Plane, 6> box(Vec3 lo, Vec3 hi) {
        return {{{{1, 0, 0}, -lo.x}, {{-1, 0, 0}, hi.x}, {{0, 1, 0}, -lo.y},
                 {{0, -1, 0}, hi.y}, {{0, 0, 1}, -lo.z}, {{0, 0, -1}, hi.z}}};
    }
};

// The part of the segment a-b inside every half-space, if any.
std::optional<std::pair<Vec3, Vec3>> clip_segment(Vec3 a, Vec3 b, const std::array<Plane, 6>& planes) {
    // The kept stretch starts as the whole segment and each plane can only shorten it. With da =
    // -1 and db = 3 the segment enters at t = -1 / -4 = 0.25; with da = 3 and db = -1 it leaves at
    // 0.75. If the latest entry lies past the earliest exit, nothing is left.
    float t0 = 0, t1 = 1;
    for (const Plane& pl : planes) {
        const float da = pl.side(a), db = pl.side(b);
        if (da < 0 && db < 0) return std::nullopt;
        if (da < 0) t0 = std::max(t0, da / (da - db));
        else if (db < 0) t1 = std::min(t1, da / (da - db));
    }
    if (t0 > t1) return std::nullopt;
    return std::pair{a + (b - a) * t0, a + (b - a) * t1};
}

// Where, seen along the sunlight (in the sun's frame), a shape that casts
// and another one overlap within `seen`: the only places a shadow can fall.
// Each shape as its bounding rectangle there, swept along x.
Bounds overlaps(const DrawList& list, const Mat4& light_view, const Bounds& seen) {
    struct Rect {
        Vec2 lo, hi;
        bool casts;
    };
    thread_local std::vector<Rect> rects;  // kept from frame to frame: no allocation once grown
    rects.clear();
    for (const DrawItem& it : list.items) {
        const Mat4 m = light_view * it.model;
        const glm::mat3 a{glm::abs(Vec3(m[0])), glm::abs(Vec3(m[1])), glm::abs(Vec3(m[2]))};
        const Vec2 centre{m[3]}, half = Vec2(a * unit_half(it.primitive));
        const Vec2 lo = glm::max(centre - half, Vec2(seen.lo)), hi = glm::min(centre + half, Vec2(seen.hi));
        if (lo.x <= hi.x && lo.y <= hi.y) rects.push_back({lo, hi, it.cast_shadows});
    }
    std::sort(rects.begin(), rects.end(), [](const Rect& a, const Rect& b) { return a.lo.x < b.lo.x; });
    Bounds out;
    for (std::size_t i = 0; i < rects.size(); ++i)
        for (std::size_t j = i + 1; j < rects.size() && rects[j].lo.x <= rects[i].hi.x; ++j) {
            if (!rects[i].casts && !rects[j].casts) continue;
            const Vec2 lo = glm::max(rects[i].lo, rects[j].lo), hi = glm::min(rects[i].hi, rects[j].hi);
            if (lo.y > hi.y) continue;
            out.add(Vec3(lo, 0));
            out.add(Vec3(hi, 0));
        }
    return out;
}

}  // namespace

ShadowBox fit_shadow_box(const DrawList& list, const SceneView& view, int map_size) {
    ShadowBox box;
    const Vec3 sun = view.sun_direction;
    const Mat4 light_view = glm::lookAt(Vec3(0), -sun, std::fabs(sun.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0));

    // The frustum cut at the shadow distance.
    const Mat4 inverse_view_proj = glm::inverse(view.projection * view.view);
    const Vec3 forward = -Vec3(glm::inverse(view.view)[2]);
    std::array<Vec3, 8> corner;  // near quad then far quad, numbered by bits: x 1, y 2, far 4
    for (int i = 0; i < 4; ++i) {
        const float x = (i & 1) ? 1.0f : -1.0f, y = (i & 2) ? 1.0f : -1.0f;
        glm::vec4 n = inverse_view_proj * glm::vec4(x, y, -1, 1), f = inverse_view_proj * glm::vec4(x, y, 1, 1);
        const Vec3 near_point = Vec3(n) / n.w, far_point = Vec3(f) / f.w;
        const float dn = glm::dot(near_point - view.eye, forward), df = glm::dot(far_point - view.eye, forward);
        const float t = df > dn ? std::clamp((kShadowDistance - dn) / (df - dn), 0.0f, 1.0f) : 1.0f;
        corner[static_cast<std::size_t>(i)] = near_point;
        corner[static_cast<std::size_t>(i + 4)] = near_point + (far_point - near_point) * t;
    }
    const Vec3 inside = std::accumulate(corner.begin(), corner.end(), Vec3(0)) / 8.0f;
    std::array<Plane, 6> frustum;
    constexpr std::array<std::array<int, 3>, 6> kFaces{{{0, 1, 2}, {4, 6, 5}, {0, 4, 1}, {2, 3, 6}, {0, 2, 4}, {1, 5, 3}}};
    for (std::size_t f = 0; f < 6; ++f) {
        const auto [a, b, c] = kFaces[f];
        frustum[f] = Plane::through(corner[static_cast<std::size_t>(a)], corner[static_cast<std::size_t>(b)],
                                    corner[static_cast<std::size_t>(c)], inside);
    }

    // What the camera sees: each item's bounds where they lie inside that
    // (so the sky, the ground below the floor and whatever stands out of
    // sight spend no texels), bounded in the sun's frame. The corners of that
    // overlap are where the edges of one solid cross the faces of the other.
    Bounds seen;
    auto clip_edges = [&](const std::array<Vec3, 8>& p, const std::array<Plane, 6>& by) {
        constexpr std::array<std::pair<int, int>, 12> kEdges{{{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                                              {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}}};
        for (auto [a, b] : kEdges)
            if (auto cut = clip_segment(p[static_cast<std::size_t>(a)], p[static_cast<std::size_t>(b)], by)) {
                seen.add(Vec3(light_view * glm::vec4(cut->first, 1)));
                seen.add(Vec3(light_view * glm::vec4(cut->second, 1)));
            }
    };
    for (const DrawItem& it : list.items) {
        const glm::mat3 a{glm::abs(Vec3(it.model[0])), glm::abs(Vec3(it.model[1])), glm::abs(Vec3(it.model[2]))};
        const Vec3 centre{it.model[3]}, half = a * unit_half(it.primitive);
        const Vec3 lo = centre - half, hi = centre + half;
        std::array<Vec3, 8> item_corner;
        for (std::size_t i = 0; i < 8; ++i)
            item_corner[i] = {(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        clip_edges(corner, Plane::box(lo, hi));
        clip_edges(item_corner, frustum);
    }
    if (seen.empty()) return box;

    // The casters whose bounds reach into that, and how deep they all go.
    Bounds casters, depth;
    for (const DrawItem& it : list.items) {
        if (!it.cast_shadows) continue;
        const Mat4 m = light_view * it.model;
        const glm::mat3 a{glm::abs(Vec3(m[0])), glm::abs(Vec3(m[1])), glm::abs(Vec3(m[2]))};
        const Vec3 centre{m[3]}, half = a * unit_half(it.primitive);
        if (centre.x + half.x < seen.lo.x || centre.x - half.x > seen.hi.x || centre.y + half.y < seen.lo.y ||
            centre.y - half.y > seen.hi.y)
            continue;
        casters.add(centre, half);
        depth.add(centre, half);
    }
    if (casters.empty()) return box;
    depth.add(Vec3(0, 0, seen.lo.z));  // receivers in view lie within the box's depth too
    depth.add(Vec3(0, 0, seen.hi.z));

    const Vec2 lo = glm::max(Vec2(casters.lo), Vec2(seen.lo)), hi = glm::min(Vec2(casters.hi), Vec2(seen.hi));
    const float side = std::ceil(std::max({hi.x - lo.x, hi.y - lo.y, kShadowMinSide}) + 0.5f);
    box.texel = side / static_cast<float>(map_size);

    // Of that square only the part where a shadow can fall is drawn, on the
    // same grid of texels: where a caster and another shape overlap, seen
    // along the sunlight. A shape alone on its spot (the bare floor round
    // the fighters) shadows nothing (it is convex, and its faces turned from
    // the sun are dark anyway), so that spends no texels.
    const Bounds shaded = overlaps(list, light_view, seen);
    if (shaded.empty()) return box;
    const Vec2 shaded_lo = glm::max(Vec2(shaded.lo), lo), shaded_hi = glm::min(Vec2(shaded.hi), hi);
    if (shaded_lo.x > shaded_hi.x || shaded_lo.y > shaded_hi.y) return box;
    // Clear of the fading rim (the outer tenth) and of the filter's reach,
    // in whole steps of 16 texels so the map's size holds still a while.
    const float reach = std::max(shaded_hi.x - shaded_lo.x, shaded_hi.y - shaded_lo.y) / 0.9f + 8 * box.texel;
    box.texels = std::min(map_size, static_cast<int>(std::ceil(reach / box.texel / 16.0f)) * 16);
    const float drawn = static_cast<float>(box.texels) * box.texel;
    const Vec2 middle = glm::floor((box.texels == map_size ? lo + hi : shaded_lo + shaded_hi) * 0.5f / box.texel) * box.texel;
    const float near_side = -depth.hi.z - 1.0f, far_side = -depth.lo.z + 1.0f;
    box.depth_range = far_side - near_side;
    box.light_view_proj = glm::ortho(middle.x - drawn * 0.5f, middle.x + drawn * 0.5f, middle.y - drawn * 0.5f,
                                     middle.y + drawn * 0.5f, near_side, far_side) *
                          light_view;
    box.light_view = light_view;
    box.any = true;
    return box;
}

void ScenePass::draw(const DrawList& list, const SceneView& view, int width, int height, unsigned framebuffer) {
    draw_calls_ = 0;
    // Without shadows the box is empty: no pass, and the lit pass draws without the map.
    const ShadowBox box = options_.shadows ? fit_shadow_box(list, view, shadow_size_) : ShadowBox{};
    tiles_.items.clear();
    if (options_.shadow_tiles && box.any) {
        // Widened by the filter's reach: a tap near a tile's edge reads the next one.
        cut_shadow_tiles(list, box.light_view, view.sun_direction, box.texel * 4, tiles_);
        glBindBuffer(GL_ARRAY_BUFFER, tiles_vbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(tiles_.vertices.size() * sizeof(float)),
                     tiles_.vertices.data(), GL_STREAM_DRAW);
    }
    if (counters_) counters_->begin(0);
    shadows(list, box);
    if (counters_) counters_->begin(1);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    glClearColor(view.sky.horizon.r, view.sky.horizon.g, view.sky.horizon.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!options_.sky_last) sky(list, view, width, height);
    items(list, view, box, false, height);
    if (options_.sky_last) sky(list, view, width, height);
    items(list, view, box, true, height);
    glDisable(GL_CULL_FACE);
    particles(list, view);
    if (counters_) counters_->end();
}

void ScenePass::cull(bool mirror, bool mirrored_view) {
    if (!options_.cull_back_faces) {
        glDisable(GL_CULL_FACE);
        return;
    }
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The meshes wind counter-clockwise seen from outside in the world's own
    // terms. The camera's view mirrors the left-handed world into OpenGL's eye
    // space, so through it front faces turn clockwise; the sun's view is a
    // plain turn, so there they stay counter-clockwise. A mirrored item swaps again.
    glFrontFace(mirror != mirrored_view ? GL_CW : GL_CCW);
}

void ScenePass::shadows(const DrawList& list, const ShadowBox& box) {
    // Without a caster in view nothing reads the map (the pass draws without
    // it): nothing to clear. Else only the corner the box uses, and a rim
    // the filter may reach past it.
    if (box.any) {
        glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
        glViewport(0, 0, box.texels, box.texels);
        const int cleared = std::min(box.texels + 4, shadow_size_);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, cleared, cleared);
        glClear(GL_DEPTH_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.0f);
        depth_.use();
        set(depth_.uniform("u_light_view_proj"), box.light_view_proj);
        int model = depth_.uniform("u_model");
        int winding = -1;
        auto tiled = tiles_.items.begin();
        for (std::size_t i = 0; i < list.items.size(); ++i) {
            const DrawItem& it = list.items[i];
            const bool has_tiles = tiled != tiles_.items.end() && tiled->item == i;
            const TiledItem* t = has_tiles ? &*tiled++ : nullptr;
            if (!it.cast_shadows) continue;
            // A tiled shape's tiles with nothing behind them shadow nothing: not drawn here.
            if (t && t->mapped() == 0) continue;
            if (const int m = mirrored(it.model) ? 1 : 0; m != winding) {
                cull(m == 1, false);
                winding = m;
            }
            set(model, it.model);
            if (t) draw_tiles(t->mapped_first(), t->mapped());
            else mesh(it, 1.0f / std::max(box.texel, 1e-6f)).draw();
            ++draw_calls_;
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDisable(GL_CULL_FACE);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void ScenePass::sky(const DrawList& list, const SceneView& view, int width, int height) {
    // Drawn last, only where no big face is sure to cover it; drawn first,
    // over the whole screen.
    const Vec2 size{static_cast<float>(width), static_cast<float>(height)};
    if (options_.sky_last) {
        sky_strips(list, view.projection * view.view, view.eye, width, height, sky_rects_);
    } else {
        sky_rects_.clear();
        sky_rects_.push_back({{0, 0}, size});
    }
    sky_vertices_.clear();
    for (const ScreenRect& r : sky_rects_) {
        const Vec2 lo = r.lo / size * 2.0f - 1.0f, hi = r.hi / size * 2.0f - 1.0f;
        sky_vertices_.insert(sky_vertices_.end(), {lo.x, lo.y, hi.x, lo.y, hi.x, hi.y, lo.x, lo.y, hi.x, hi.y, lo.x, hi.y});
    }
    if (sky_vertices_.empty()) return;
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    if (options_.sky_last) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(GL_FALSE);
    sky_.use();
    set(sky_.uniform("u_inverse_view_proj"), glm::inverse(view.projection * view.view));
    set(sky_.uniform("u_eye"), view.eye);
    set(sky_.uniform("u_zenith"), view.sky.zenith);
    set(sky_.uniform("u_horizon"), view.sky.horizon);
    set(sky_.uniform("u_ground"), view.sky.ground);
    set(sky_.uniform("u_sun_dir"), view.sun_direction);
    set(sky_.uniform("u_sun_color"), view.sun_color);
    glBindVertexArray(sky_vao_);
    glBindBuffer(GL_ARRAY_BUFFER, sky_vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sky_vertices_.size() * sizeof(float)), sky_vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<int>(sky_vertices_.size() / 2));
    ++draw_calls_;
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

void ScenePass::items(const DrawList& list, const SceneView& view, const ShadowBox& box, bool see_through,
                      int height) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    if (see_through) {
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
    }
    // With nothing casting a shadow in view, no pixel looks the map up.
    // A tiled shape's plain tiles are drawn without the lookup, in the
    // shape's turn (coplanar shapes such as the floor's painted edges come
    // out as they always did).
    const Program& lit = box.any ? *lit_ : lit_plain_;
    if (!tiles_.items.empty()) set_lit_uniforms(lit_plain_, view, box);
    set_lit_uniforms(lit, view, box);
    const float pixels_per_metre_at_one = view.projection[1][1] * 0.5f * static_cast<float>(height);
    int winding = -1;
    auto place = [&](const Program& program, const DrawItem& it) {
        if (const int m = mirrored(it.model) ? 1 : 0; !see_through && m != winding) {
            cull(m == 1, true);
            winding = m;
        }
        set(program.uniform("u_model"), it.model);
        glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(it.model)));
        glUniformMatrix3fv(program.uniform("u_normal_matrix"), 1, GL_FALSE, glm::value_ptr(n));
        glUniform4f(program.uniform("u_color"), it.color.r, it.color.g, it.color.b, it.color.a);
    };
    auto tiled = tiles_.items.begin();
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        const DrawItem& it = list.items[i];
        const bool has_tiles = tiled != tiles_.items.end() && tiled->item == i;
        const TiledItem* t = has_tiles ? &*tiled++ : nullptr;
        if ((it.color.a < 0.999f) != see_through) continue;
        // A see-through shape shows its far side through its near one, so
        // only opaque ones lose the faces turned away.
        if (t) {
            if (t->looked_up() > 0) {
                place(lit, it);
                draw_tiles(t->looked_up_first(), t->looked_up());
                ++draw_calls_;
            }
            // The runs either side of the looked-up ones.
            if (t->runs[0] + t->runs[3] > 0) {
                lit_plain_.use();
                place(lit_plain_, it);
                if (t->runs[0] > 0) draw_tiles(t->first, t->runs[0]);
                if (t->runs[3] > 0) draw_tiles(t->looked_up_first() + t->looked_up(), t->runs[3]);
                draw_calls_ += (t->runs[0] > 0) + (t->runs[3] > 0);
                lit.use();
            }
            continue;
        }
        place(lit, it);
        // Pixels a metre spans at the item's nearest, on the drawn picture.
        const float radius = std::max({glm::length(Vec3(it.model[0])), glm::length(Vec3(it.model[1])),
                                       glm::length(Vec3(it.model[2]))});
        const float depth = std::max(-(view.view * it.model[3]).z - radius, 0.05f);
        mesh(it, pixels_per_metre_at_one / depth).draw();
        ++draw_calls_;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void ScenePass::draw_tiles(int first, int count) const {
    glBindVertexArray(tiles_vao_);
    glDrawArrays(GL_TRIANGLES, first, count);
}

void ScenePass::set_lit_uniforms(const Program& lit, const SceneView& view, const ShadowBox& box) {
    lit.use();
    set(lit.uniform("u_view_proj"), view.projection * view.view);
    set(lit.uniform("u_light_view_proj"), box.light_view_proj);
    set(lit.uniform("u_sun_dir"), view.sun_direction);
    set(lit.uniform("u_sun_color"), view.sun_color);
    set(lit.uniform("u_ambient_sky"), rgb(view.ambient));
    set(lit.uniform("u_ambient_ground"), rgb(view.ambient) * 0.55f);
    set(lit.uniform("u_eye"), view.eye);
    set(lit.uniform("u_haze"), view.sky.horizon);
    glUniform1f(lit.uniform("u_texel"), 1.0f / static_cast<float>(shadow_size_));
    glUniform1f(lit.uniform("u_shadow_scale"), static_cast<float>(box.texels) / static_cast<float>(shadow_size_));
    glUniform1i(lit.uniform("u_has_shadows"), box.any ? 1 : 0);
    // Off the surface by one and a half texels; in depth, a texel's worth.
    glUniform1f(lit.uniform("u_normal_offset"), box.texel * 1.5f);
    glUniform1f(lit.uniform("u_depth_bias"), box.texel / std::max(box.depth_range, 1e-3f));
    // The disk's radius in texels: a penumbra of some centimetres.
    glUniform1f(lit.uniform("u_softness"), 2.5f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadow_tex_);
    glUniform1i(lit.uniform("u_shadow"), 0);
}

void ScenePass::particles(const DrawList& list, const SceneView& view) {
    if (list.particles.empty()) return;
    Mat4 eye_to_world = glm::inverse(view.view);
    Vec3 right = Vec3(eye_to_world[0]), up = Vec3(eye_to_world[1]);
    particle_vertices_.clear();
    for (const DrawParticle& p : list.particles) {
        const Vec2 corners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
        for (Vec2 c : corners) {
            Vec3 at = p.position + (right * c.x + up * c.y) * p.size;
            particle_vertices_.insert(particle_vertices_.end(),
                                      {at.x, at.y, at.z, c.x, c.y, p.color.r, p.color.g, p.color.b, p.color.a});
        }
    }
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    particle_.use();
    set(particle_.uniform("u_view_proj"), view.projection * view.view);
    glBindVertexArray(particle_vao_);
    glBindBuffer(GL_ARRAY_BUFFER, particle_vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particle_vertices_.size() * sizeof(float)),
                 particle_vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<int>(list.particles.size() * 6));
    ++draw_calls_;
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace eng::gl
