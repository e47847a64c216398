#pragma once
// Drawing the interface: every UiDraw as one quad whose shape (rectangle,
// rounded rectangle, circle, triangle, diamond, star), fill cut and edge
// smoothing are worked out per pixel in the fragment shader; text as glyph
// quads from the font; sprite images as textures read from the content folder
// once; pictures of models drawn once each (model_pictures.h) before the first
// interface that shows them. Quads are batched until the clip rectangle, the
// image or the kind of quad changes: each kind (text, image, rectangle,
// rounded rectangle, circle, the rest) with or without a fill cut has a
// program of its own, so a pixel pays only for its own shape.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/font.h"
#include "platform/render/gl_program.h"
#include "platform/render/model_pictures.h"
#include "platform/render/ui_layout.h"

namespace eng::gl {

inline constexpr int kAnyKind = 99;  // the program that draws every kind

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
    // On: every quad with the one program that draws every kind (to show
    // the picture is the same, and what the kinds' own programs save).
    void set_one_program(bool on) { one_program_ = on; }
    // The model pictures made so far (none until an interface shows one).
    const ModelPictures* pictures() const { return pictures_.get(); }

private:
    void shape(const UiDraw& d);
    void text(const UiDraw& d);
    void quad(const UiDraw& d, Vec2 a, Vec2 b, Vec2 uv_a, Vec2 uv_b, float kind);
    void flush();
    const Program& program(int kind, bool cut);
    unsigned image_texture(const std::string& path);

    Font font_;
    Dialect dialect_;
    std::unique_ptr<ModelPictures> pictures_;
    std::array<Program, 26> programs_;  // by kind (0..11, then every kind) and cut, built when first asked for
    bool one_program_ = false;
    int batch_kind_ = 0;
    bool batch_cut_ = false;
    unsigned vao_ = 0, vbo_ = 0, white_ = 0;
    std::vector<float> vertices_;
    std::map<std::string, unsigned> images_;  // content path -> texture (0: could not be read)
    unsigned bound_image_ = 0;
    Vec4 bound_clip_{0, 0, -1, -1};
    int width_ = 0, height_ = 0;
    int draw_calls_ = 0;
};

}  // namespace eng::gl
