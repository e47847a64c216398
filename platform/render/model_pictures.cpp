#include "platform/render/model_pictures.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/content/content.h"
#include "platform/content/template.h"
#include "platform/core/log.h"
#include "platform/render/gl.h"
#include "platform/render/model_draw_list.h"
#include "platform/render/scene_pass.h"
#include "platform/render/view.h"
#include "platform/ui/sprite.h"

namespace eng::gl {

namespace {

// Drawn at twice the picture's size and halved, so edges come out smooth.
constexpr int kSupersample = 2;
constexpr float kFov = 24.0f;    // degrees, vertical: a long lens, little perspective
constexpr float kPitch = 10.0f;  // degrees the eye looks down

// Clears what lies at the far plane (nothing of the model there) to
// transparent, leaving the model's pixels as drawn.
const char* kClearVertex = R"(
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";
const char* kClearFragment = R"(
layout(location = 0) out vec4 o_color;
void main() { o_color = vec4(0.0); }
)";

}  // namespace

std::string model_picture_key(const Sprite& s) {
    return s.model + '|' + s.model_part + '|' + s.model_focus + '|' + std::to_string(s.model_yaw) + '|' +
           std::to_string(s.model_margin);
}

ModelPictures::ModelPictures(Dialect dialect, int size)
    : dialect_(dialect), size_(std::max(16, size)), clear_(kClearVertex, kClearFragment, dialect) {
    glGenVertexArrays(1, &empty_vao_);
}

ModelPictures::~ModelPictures() {
    for (auto& [key, tex] : textures_)
        if (tex) glDeleteTextures(1, &tex);
    if (out_fbo_) glDeleteFramebuffers(1, &out_fbo_);
    glDeleteVertexArrays(1, &empty_vao_);
}

unsigned ModelPictures::texture(const Sprite& sprite) {
    const std::string key = model_picture_key(sprite);
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    GLint draw_fb = 0, read_fb = 0;
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw_fb);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read_fb);
    glGetIntegerv(GL_VIEWPORT, viewport);
    unsigned tex = 0;
    try {
        tex = draw(sprite);
    } catch (const std::exception& e) {
        log().warning("The picture of " + sprite.model + " could not be drawn (" + e.what() +
                      "); it is drawn as its shape");
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<unsigned>(draw_fb));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<unsigned>(read_fb));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    textures_[key] = tex;
    return tex;
}

unsigned ModelPictures::draw(const Sprite& sprite) {
    auto t = Content::current().load_template(sprite.model);
    ModelShapes shapes;
    if (!build_model_shapes(*t, sprite.model_part, sprite.model_focus, sprite.model_yaw, shapes) || shapes.empty()) {
        log().warning("The picture of " + sprite.model + " has nothing to draw; it is drawn as its shape");
        return 0;
    }
    const int big = size_ * kSupersample;
    if (!pass_) {
        pass_ = std::make_unique<ScenePass>(dialect_, 1024);
        glGenFramebuffers(1, &out_fbo_);
    }
    // Every picture is drawn at the same size, so the target is made once.
    const unsigned fbo = target_.prepare(big, big);

    // The eye in front of the model (its -Z side), a little above, far enough
    // that the framed box's face towards it (its width and height, with the
    // margin) fills the view, its nearer half in front of that face too.
    const Vec3 mid = (shapes.min + shapes.max) * 0.5f;
    const Vec3 half_box = glm::max((shapes.max - shapes.min) * 0.5f, Vec3(1e-3f));
    const float frame = std::max(half_box.x, half_box.y) * sprite.model_margin;
    const float depth = glm::length(half_box);
    const float distance = frame / std::tan(glm::radians(kFov) * 0.5f) + half_box.z;
    const Quat turn = glm::angleAxis(glm::radians(kPitch), Vec3(1, 0, 0));
    const Vec3 forward = turn * Vec3(0, 0, 1);
    SceneView view;
    view.eye = mid - forward * distance;
    view.view = view_matrix(view.eye, turn);
    view.projection = glm::perspective(glm::radians(kFov), 1.0f, std::max(distance - depth * 2, 1e-3f),
                                       distance + depth * 2);
    // Lit from the front, above and to the left: no face in its own shadow.
    view.sun_direction = normalized(Vec3(-0.4f, 0.75f, -0.55f));
    pass_->draw(shapes.list, view, big, big, fbo);

    // What is not the model becomes see-through.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, big, big);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    clear_.use();
    glBindVertexArray(empty_vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glDisable(GL_DEPTH_TEST);

    // Halved into the picture's texture, upside down: images are kept top row first.
    unsigned tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size_, size_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, out_fbo_);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glBlitFramebuffer(0, 0, big, big, 0, size_, size_, 0, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, out_fbo_);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    ++drawn_;
    return tex;
}

}  // namespace eng::gl
