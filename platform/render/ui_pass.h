#pragma once
// Drawing the interface: every UiDraw as one quad whose shape (rectangle,
// rounded rectangle, circle, triangle, diamond, star), fill cut and edge
// smoothing are worked out per pixel in the fragment shader; text as glyph
// quads from the font; sprite images as textures read from the content folder
// once; pictures of models drawn once each (model_pictures.h) before the first
// interface that shows them. Quads are batched until the clip rectangle or the
// image changes.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/font.h"
#include "platform/render/gl_program.h"
#include "platform/render/model_pictures.h"
#include "platform/render/ui_layout.h"

namespace eng::gl {

class UiPass {
public:
    explicit UiPass(const std::string& font_folder, Dialect dialect = Dialect::Desktop330);
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    // Draws the layout over the bound framebuffer of `width` x `height` pixels.
    void draw(const UiLayout& layout, int width, int height);
    const Font& font() const { return font_; }
    int draw_calls() const { return draw_calls_; }  // by the last draw()
    // The model pictures made so far (none until an interface shows one).
    const ModelPictures* pictures() const { return pictures_.get(); }

private:
    void shape(const UiDraw& d);
    void text(const UiDraw& d);
    void quad(const UiDraw& d, Vec2 a, Vec2 b, Vec2 uv_a, Vec2 uv_b, float kind);
    void flush();
    unsigned image_texture(const std::string& path);

    Font font_;
    Program program_;
    Dialect dialect_;
    std::unique_ptr<ModelPictures> pictures_;
    unsigned vao_ = 0, vbo_ = 0, white_ = 0;
    std::vector<float> vertices_;
    std::map<std::string, unsigned> images_;  // content path -> texture (0: could not be read)
    unsigned bound_image_ = 0;
    Vec4 bound_clip_{0, 0, -1, -1};
    int width_ = 0, height_ = 0;
    int draw_calls_ = 0;
};

}  // namespace eng::gl
