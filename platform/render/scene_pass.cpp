#include "platform/render/scene_pass.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/gl.h"

namespace eng::gl {

namespace {

const char* kLitVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
uniform mat4 u_model;
uniform mat3 u_normal_matrix;
uniform mat4 u_view_proj;
uniform mat4 u_light_view_proj;
out vec3 v_world;
out vec3 v_normal;
out vec4 v_light;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_normal = u_normal_matrix * a_normal;
    v_light = u_light_view_proj * world;
    gl_Position = u_view_proj * world;
}
)";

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
uniform sampler2D u_shadow;
uniform float u_texel;
layout(location = 0) out vec4 o_color;
float lit_fraction(vec3 n) {
    vec3 p = v_light.xyz / v_light.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = 0.0015 + 0.003 * (1.0 - max(dot(n, u_sun_dir), 0.0));
    float sum = 0.0;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y) {
            float d = texture(u_shadow, p.xy + vec2(float(x), float(y)) * u_texel * 1.5).r;
            sum += p.z - bias > d ? 0.0 : 1.0;
        }
    return sum / 9.0;
}
void main() {
    vec3 n = normalize(v_normal);
    float sun = max(dot(n, u_sun_dir), 0.0) * lit_fraction(n);
    vec3 ambient = mix(u_ambient_ground, u_ambient_sky, n.y * 0.5 + 0.5);
    vec3 c = u_color.rgb * (ambient + u_sun_color * sun);
    // A soft rim so shapes stand off the sky.
    vec3 to_eye = normalize(u_eye - v_world);
    c += vec3(0.08) * pow(1.0 - max(dot(n, to_eye), 0.0), 3.0);
    float haze = clamp((length(u_eye - v_world) - 40.0) / 160.0, 0.0, 0.7);
    o_color = vec4(mix(c, u_haze, haze), u_color.a);
}
)";

const char* kDepthVertex = R"(
layout(location = 0) in vec3 a_position;
uniform mat4 u_model;
uniform mat4 u_light_view_proj;
void main() { gl_Position = u_light_view_proj * u_model * vec4(a_position, 1.0); }
)";

const char* kDepthFragment = R"(
layout(location = 0) out vec4 o_color;
void main() { o_color = vec4(1.0); }
)";

// One triangle over the whole screen; the colour from the view direction.
const char* kSkyVertex = R"(
out vec2 v_ndc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_ndc = p;
    gl_Position = vec4(p, 0.9999, 1.0);
}
)";

const char* kSkyFragment = R"(
in vec2 v_ndc;
uniform mat4 u_inverse_view_proj;
uniform vec3 u_eye;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_ground;
uniform vec3 u_sun_dir;
uniform vec3 u_sun_color;
layout(location = 0) out vec4 o_color;
void main() {
    vec4 far_point = u_inverse_view_proj * vec4(v_ndc, 1.0, 1.0);
    vec3 dir = normalize(far_point.xyz / far_point.w - u_eye);
    float up = dir.y;
    vec3 c = up >= 0.0 ? mix(u_horizon, u_zenith, pow(clamp(up, 0.0, 1.0), 0.6))
                       : mix(u_horizon, u_ground, clamp(-up * 4.0, 0.0, 1.0));
    float sun = max(dot(dir, u_sun_dir), 0.0);
    c += u_sun_color * (pow(sun, 600.0) * 1.5 + pow(sun, 12.0) * 0.15);
    o_color = vec4(c, 1.0);
}
)";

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

void set(int loc, const Mat4& m) { glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(m)); }
void set(int loc, Vec3 v) { glUniform3f(loc, v.x, v.y, v.z); }
void set(int loc, Color c) { glUniform3f(loc, c.r, c.g, c.b); }
Vec3 rgb(Color c) { return {c.r, c.g, c.b}; }

}  // namespace

ScenePass::ScenePass(Dialect dialect, int shadow_size)
    : lit_(kLitVertex, kLitFragment, dialect),
      depth_(kDepthVertex, kDepthFragment, dialect),
      sky_(kSkyVertex, kSkyFragment, dialect),
      particle_(kParticleVertex, kParticleFragment, dialect),
      shadow_size_(shadow_size) {
    glGenTextures(1, &shadow_tex_);
    glBindTexture(GL_TEXTURE_2D, shadow_tex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadow_size_, shadow_size_, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &shadow_fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_tex_, 0);
    const GLenum none = GL_NONE;  // depth only
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGenVertexArrays(1, &empty_vao_);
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

ScenePass::~ScenePass() {
    glDeleteFramebuffers(1, &shadow_fbo_);
    glDeleteTextures(1, &shadow_tex_);
    glDeleteVertexArrays(1, &empty_vao_);
    glDeleteVertexArrays(1, &particle_vao_);
    glDeleteBuffers(1, &particle_vbo_);
}

const Mesh& ScenePass::mesh(Primitive p) const {
    return p == Primitive::Box ? meshes_.box : p == Primitive::Sphere ? meshes_.sphere : meshes_.cylinder;
}

void ScenePass::draw(const DrawList& list, const SceneView& view, int width, int height) {
    // The sun's box: centred a little ahead of the eye, along where it looks.
    Mat4 eye_to_world = glm::inverse(view.view);
    Vec3 forward = -Vec3(eye_to_world[2]);
    Vec3 focus = view.eye + forward * 12.0f;
    const float reach = 20.0f;
    Mat4 light_view = glm::lookAt(focus + view.sun_direction * 60.0f, focus,
                                  std::fabs(view.sun_direction.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0));
    Mat4 light_view_proj = glm::ortho(-reach, reach, -reach, reach, 1.0f, 160.0f) * light_view;

    shadows(list, light_view_proj);
    glViewport(0, 0, width, height);
    glClearColor(view.sky.horizon.r, view.sky.horizon.g, view.sky.horizon.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    sky(view);
    items(list, view, light_view_proj);
    particles(list, view);
}

void ScenePass::shadows(const DrawList& list, const Mat4& light_view_proj) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
    glViewport(0, 0, shadow_size_, shadow_size_);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    depth_.use();
    set(depth_.uniform("u_light_view_proj"), light_view_proj);
    int model = depth_.uniform("u_model");
    for (const DrawItem& it : list.items) {
        if (!it.cast_shadows) continue;
        set(model, it.model);
        mesh(it.primitive).draw();
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void ScenePass::sky(const SceneView& view) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    sky_.use();
    set(sky_.uniform("u_inverse_view_proj"), glm::inverse(view.projection * view.view));
    set(sky_.uniform("u_eye"), view.eye);
    set(sky_.uniform("u_zenith"), view.sky.zenith);
    set(sky_.uniform("u_horizon"), view.sky.horizon);
    set(sky_.uniform("u_ground"), view.sky.ground);
    set(sky_.uniform("u_sun_dir"), view.sun_direction);
    set(sky_.uniform("u_sun_color"), view.sun_color);
    glBindVertexArray(empty_vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

void ScenePass::items(const DrawList& list, const SceneView& view, const Mat4& light_view_proj) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    lit_.use();
    set(lit_.uniform("u_view_proj"), view.projection * view.view);
    set(lit_.uniform("u_light_view_proj"), light_view_proj);
    set(lit_.uniform("u_sun_dir"), view.sun_direction);
    set(lit_.uniform("u_sun_color"), view.sun_color);
    set(lit_.uniform("u_ambient_sky"), rgb(view.ambient));
    set(lit_.uniform("u_ambient_ground"), rgb(view.ambient) * 0.55f);
    set(lit_.uniform("u_eye"), view.eye);
    set(lit_.uniform("u_haze"), view.sky.horizon);
    glUniform1f(lit_.uniform("u_texel"), 1.0f / static_cast<float>(shadow_size_));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadow_tex_);
    glUniform1i(lit_.uniform("u_shadow"), 0);
    int model = lit_.uniform("u_model"), color = lit_.uniform("u_color"), normal = lit_.uniform("u_normal_matrix");
    // Opaque first, then see-through ones over them.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        }
        for (const DrawItem& it : list.items) {
            if ((it.color.a < 0.999f) != (pass == 1)) continue;
            set(model, it.model);
            glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(it.model)));
            glUniformMatrix3fv(normal, 1, GL_FALSE, glm::value_ptr(n));
            glUniform4f(color, it.color.r, it.color.g, it.color.b, it.color.a);
            mesh(it.primitive).draw();
        }
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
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
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace eng::gl
