#pragma once
// Pictures of models for the interface: a sprite that names a template
// (ui/sprite.h: model, model_part, model_focus, model_yaw, model_margin) is
// drawn here once, through the scene pass into a texture of its own, and kept
// for as long as the window's interface pass lives. The picture looks at the
// model's front (its -Z side, where the stand's models face) from a little
// above, framed round the focus, on a clear background, so it lies over any
// panel. A sprite asked for again, by any image, is the texture already made;
// one that cannot be drawn (no such template, nothing in it drawn) is said
// once on the warning channel and drawn as its plain shape.
//
// Only the window draws these; headless builds never make one.
#include <map>
#include <memory>
#include <string>

#include "platform/render/gl_program.h"
#include "platform/render/scene_target.h"

namespace eng {
struct Sprite;
}

namespace eng::gl {

class ScenePass;

class ModelPictures {
public:
    explicit ModelPictures(Dialect dialect = Dialect::Desktop330, int size = 256);
    ~ModelPictures();
    ModelPictures(const ModelPictures&) = delete;
    ModelPictures& operator=(const ModelPictures&) = delete;

    // The sprite's picture (RGBA, top row first, premultiplied by nothing: the
    // clear background is transparent black), drawn now if it is new; 0 when
    // it cannot be drawn. Leaves the framebuffer and viewport as they were;
    // other state is the caller's to set again.
    unsigned texture(const Sprite& sprite);

    // Pictures drawn so far (each sprite once).
    int drawn() const { return drawn_; }
    int size() const { return size_; }

private:
    unsigned draw(const Sprite& sprite);

    Dialect dialect_;
    int size_;
    std::unique_ptr<ScenePass> pass_;
    Program clear_;
    SceneTarget target_;  // the picture drawn at twice its size, colour and depth
    unsigned out_fbo_ = 0, empty_vao_ = 0;
    std::map<std::string, unsigned> textures_;  // the sprite's model fields -> texture (0: cannot be drawn)
    int drawn_ = 0;
};

// The key a sprite's picture is kept under: every field that changes it.
std::string model_picture_key(const Sprite& sprite);

}  // namespace eng::gl
