/*
 * Keeps one framebuffer with a colour and a depth renderbuffer, built when prepare() is first
 * called and rebuilt when the size asked for changes, and stretches its colour onto framebuffer 0
 * in show(). The stored size decides both whether prepare() can reuse the objects and how show()
 * filters the copy.
 */
#include "platform/render/scene_target.h"

#include "platform/render/gl.h"

namespace eng::gl {

SceneTarget::~SceneTarget() { release(); }

// Zeroing the names makes a second call harmless and forces the next prepare() to build afresh.
void SceneTarget::release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    fbo_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}

unsigned SceneTarget::prepare(int width, int height) {
    if (fbo_ && width == width_ && height == height_) return fbo_;
    release();
    width_ = width;
    height_ = height;
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    // A rebuild ends with framebuffer 0 bound and the early return binds nothing, so the caller
    // has to bind the returned name itself.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return fbo_;
}

void SceneTarget::show(int width, int height) const {
    if (!fbo_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Depth stays behind. Equal sizes copy pixel for pixel; 640x360 shown at 1280x720 is blended
    // by GL_LINEAR.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      width == width_ && height == height_ ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace eng::gl
