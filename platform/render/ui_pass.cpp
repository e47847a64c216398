/*
 * Draws a UiLayout with OpenGL, gathering quads into one vertex list and sending them in as few
 * draw calls as their order allows. draw() goes through the list back to front and hands each
 * entry to text() or shape(), which turn it into quads; quad() appends six vertices, and flush()
 * uploads and draws what has gathered. The pending vertices depend on the current clip, image,
 * kind and cut flag, so flush() has to run before one of these changes in a way that affects them.
 * Textures and shader programs are made on first need and kept.
 */
#include "platform/render/ui_pass.h"

#include <stb_image.h>

#include <algorithm>

#include "platform/content/content.h"
#include "platform/core/log.h"
#include "platform/render/gl.h"

namespace eng::gl {

namespace {

// Has to equal the sum of the attribute sizes in the constructor (2 + 2 + 2 + 4 + 4 + 2) and the
// number of values quad() adds per vertex.
constexpr int kFloats = 16;  // per vertex

// Positions arrive in window pixels with y down, so y is turned over: on an 800 x 600 screen,
// pixel (0, 0) becomes (-1, 1) and (800, 600) becomes (1, -1). a_params holds the kind, corner
// radius, fill method and fill amount, in that order.
const char* kVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_local;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 a_params;
layout(location = 5) in vec2 a_size;
uniform vec2 u_screen;
out vec2 v_local;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_params;
out vec2 v_size;
void main() {
    v_local = a_local;
    v_uv = a_uv;
    v_color = a_color;
    v_params = a_params;
    v_size = a_size;
    gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

// Shapes by signed distance in the element's own units, centred. Built once
// per kind of quad (KIND: kText, kImage, a shape's number, or kAnyKind for
// every kind, chosen per pixel) and with or without the fill cut (CUT): on the
// software rasteriser every branch of a shader runs, so a program that can
// draw everything pays for every shape, the atan()s of the cut and both
// textures on every pixel.
const char* kFragment = R"(
in vec2 v_local;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_params;
in vec2 v_size;
uniform sampler2D u_font;
uniform sampler2D u_image;
layout(location = 0) out vec4 o_color;
const float PI = 3.14159265;
float round_box(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float ellipse(vec2 p, vec2 b) { return (length(p / b) - 1.0) * min(b.x, b.y); }
float triangle(vec2 p, vec2 b) {
    // apex at the top middle, base along the bottom
    vec2 q = vec2(b.x, 2.0 * b.y);
    p = vec2(abs(p.x), b.y - p.y);
    vec2 a = p - q * clamp(dot(p, q) / dot(q, q), 0.0, 1.0);
    vec2 c = p - q * vec2(clamp(p.x / q.x, 0.0, 1.0), 1.0);
    float s = -sign(q.y);
    vec2 d = min(vec2(dot(a, a), s * (p.x * q.y - p.y * q.x)), vec2(dot(c, c), s * (p.y - q.y)));
    return -sqrt(d.x) * sign(d.y);
}
float diamond(vec2 p, vec2 b) {
    p = abs(p);
    float h = clamp((b.x * (b.x - 2.0 * p.x) - b.y * (b.y - 2.0 * p.y)) / dot(b, b), -1.0, 1.0);
    float d = length(p - 0.5 * b * vec2(1.0 - h, 1.0 + h));
    return d * sign(p.x * b.y + p.y * b.x - b.x * b.y);
}
float star(vec2 p, float r, float rf) {
    const vec2 k1 = vec2(0.809016994375, -0.587785252292);
    const vec2 k2 = vec2(-k1.x, k1.y);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
#if CUT
bool cut(vec2 uv, float method, float amount) {
    if (amount >= 1.0) return false;
    if (amount <= 0.0) return true;
    float t;
    if (method < 0.5) t = uv.x;
    else if (method < 1.5) t = uv.y;
    else if (method < 2.5) t = atan(uv.x, uv.y) / (0.5 * PI);
    else if (method < 3.5) t = atan(uv.x - 0.5, uv.y) / PI + 0.5;
    else t = mod(atan(uv.x - 0.5, uv.y - 0.5) + 2.0 * PI, 2.0 * PI) / (2.0 * PI);
    return t > amount;
}
#endif
void main() {
    float kind = v_params.x;
    vec4 c = v_color;
#if KIND == 10
    c.a *= texture(u_font, v_uv).r;
#else
#if KIND == 99
    if (kind > 9.5 && kind < 10.5) {
        c.a *= texture(u_font, v_uv).r;
    } else {
#endif
#if CUT
        vec2 uv = v_local / max(v_size, vec2(1e-4));
        if (cut(uv, v_params.z, v_params.w)) discard;
#endif
        vec2 b = 0.5 * v_size;
        vec2 p = v_local - b;
        float d = -1.0;
#if KIND == 11
        c *= texture(u_image, v_uv);
#elif KIND == 0
        d = round_box(p, b, 0.0);
#elif KIND == 1
        d = round_box(p, b, min(v_params.y, min(b.x, b.y)));
#elif KIND == 2
        d = ellipse(p, b);
#else
        if (kind > 10.5) c *= texture(u_image, v_uv);
        else if (kind < 0.5) d = round_box(p, b, 0.0);
        else if (kind < 1.5) d = round_box(p, b, min(v_params.y, min(b.x, b.y)));
        else if (kind < 2.5) d = ellipse(p, b);
        else if (kind < 3.5) d = triangle(p, b);
        else if (kind < 4.5) d = diamond(p, b);
        else d = star(p * vec2(1.0, 1.0) + vec2(0.0, 0.06 * b.y), min(b.x, b.y), 0.45);
#endif
#if KIND != 11
        float w = max(fwidth(d), 1e-4);
        c.a *= clamp(0.5 - d / w, 0.0, 1.0);
#endif
#if KIND == 99
    }
#endif
#endif
    if (c.a <= 0.0) discard;
    o_color = c;
}
)";

// The program a quad is drawn with: its kind where one is built for it.
int program_kind(float kind, bool one_program) {
    const int k = static_cast<int>(kind);
    if (one_program) return kAnyKind;
    // Text (10), images (11) and the first three shapes have programs of their own; the remaining
    // shapes share the one that chooses per pixel.
    return k == 10 || k == 11 || k <= 2 ? k : kAnyKind;
}

}  // namespace

// Needs a current GL context, as does the destructor.
UiPass::UiPass(const std::string& font_folder, Dialect dialect) : font_(font_folder), dialect_(dialect) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // In the order of the shader's locations. The offsets count floats and become bytes in the
    // call: the colour, fourth in line, starts at float 6, which is byte 24.
    const int sizes[6] = {2, 2, 2, 4, 4, 2};
    std::size_t offset = 0;
    for (unsigned i = 0; i < 6; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, kFloats * sizeof(float),
                              reinterpret_cast<void*>(offset * sizeof(float)));
        offset += static_cast<std::size_t>(sizes[i]);
    }
    glBindVertexArray(0);
    // One white pixel, bound in flush() when no image is in use, so the image sampler has a
    // complete texture. The nearest filter matters: GL's default minifying filter wants mipmaps,
    // which it has not got.
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

UiPass::~UiPass() {
    for (auto& [path, tex] : images_)
        if (tex) glDeleteTextures(1, &tex);
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

unsigned UiPass::image_texture(const std::string& path) {
    auto it = images_.find(path);
    // Failures are found here too, as 0, so a bad path is tried and logged once rather than on
    // every frame.
    if (it != images_.end()) return it->second;
    unsigned tex = 0;
    std::string file;
    try {
        file = Content::current().resolve(path).string();
    } catch (const std::exception&) {
    }
    int w = 0, h = 0, n = 0;
    // The 4 makes stb_image return RGBA whatever the file holds, to match the upload format; n
    // only receives the file's own channel count.
    unsigned char* pixels = file.empty() ? nullptr : stbi_load(file.c_str(), &w, &h, &n, 4);
    if (pixels) {
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        // The rows come without padding, so an alignment left over from other code must not make
        // GL skip bytes between them.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        stbi_image_free(pixels);
    } else {
        log_warning("The sprite image " + path + " could not be read; it is drawn as its shape");
    }
    images_[path] = tex;
    return tex;
}

const Program& UiPass::program(int kind, bool cut) {
    // Two slots for each kind, without and with the cut: kind 2 uses 4 and 5, kind 11 uses 22 and
    // 23, and the program for every kind 24 and 25.
    const std::size_t slot = static_cast<std::size_t>(kind == kAnyKind ? 12 : kind) * 2 + (cut ? 1 : 0);
    Program& p = programs_[slot];
    if (!p.id()) {
        p = Program(kVertex,
                    "#define KIND " + std::to_string(kind) + "\n#define CUT " + (cut ? "1" : "0") + "\n" + kFragment,
                    dialect_);
    }
    return p;
}

void UiPass::flush() {
    // With nothing pending no draw call is made or counted, so callers can flush before a state
    // change without checking first.
    if (vertices_.empty()) return;
    const Program& p = program(batch_kind_, batch_cut_);
    p.use();
    glUniform2f(p.uniform("u_screen"), static_cast<float>(width_), static_cast<float>(height_));
    glUniform1i(p.uniform("u_font"), 0);
    glUniform1i(p.uniform("u_image"), 1);
    if (bound_clip_.z >= bound_clip_.x) {
        glEnable(GL_SCISSOR_TEST);
        // GL counts the scissor box from the bottom of the window, the clip from the top. In a
        // window 720 high, the clip (100, 50) to (400, 250) becomes x 100, y 470, 300 wide and 200
        // high. A negative size would be a GL error, hence the floor of 0.
        auto x = static_cast<int>(bound_clip_.x), y = static_cast<int>(static_cast<float>(height_) - bound_clip_.w);
        glScissor(x, y, std::max(0, static_cast<int>(bound_clip_.z) - x),
                  std::max(0, static_cast<int>(bound_clip_.w - bound_clip_.y)));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, bound_image_ ? bound_image_ : white_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                 GL_STREAM_DRAW);
    // Each quad is two triangles, 6 vertices or 96 floats.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<int>(vertices_.size() / kFloats));
    ++draw_calls_;
    vertices_.clear();
}

void UiPass::quad(const UiDraw& d, Vec2 a, Vec2 b, Vec2 uv_a, Vec2 uv_b, float kind) {
    // Quads of one kind go together; a new kind starts a new batch.
    const int k = program_kind(kind, one_program_);
    // Text is not cut by a fill, so it does not ask for the cutting program. For other quads the
    // shader drops what lies past the amount: a horizontal fill of 0.25 on a 200 wide rectangle
    // keeps the first 50 units.
    const bool cut = kind != 10.0f && d.fill_amount < 1.0f;
    // The pending vertices belong to the old kind and cut, so they are drawn before the two fields
    // change.
    if (!vertices_.empty() && (k != batch_kind_ || cut != batch_cut_)) flush();
    batch_kind_ = k;
    batch_cut_ = cut;
    // a: lower left, b: upper right, in the element's canvas units.
    const Vec2 corners[6] = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, a.y}, {b.x, b.y}, {a.x, b.y}};
    for (Vec2 p : corners) {
        Vec2 s = d.screen_point(p);
        Vec2 t{(p.x - a.x) / std::max(b.x - a.x, 1e-6f), (p.y - a.y) / std::max(b.y - a.y, 1e-6f)};
        Vec2 uv = uv_a + (uv_b - uv_a) * t;
        // Measured from the draw's whole rectangle, since the shader works out shape edges and the
        // fill from it together with the rectangle's size.
        Vec2 local = p - d.rect.min;
        // The order has to follow the attribute locations set up in the constructor. The kind and
        // fill method travel as floats, and the shader tells them apart by comparing with halves.
        vertices_.insert(vertices_.end(), {s.x, s.y, local.x, local.y, uv.x, uv.y, d.color.r, d.color.g, d.color.b,
                                           d.color.a, kind, d.corner_radius,
                                           static_cast<float>(static_cast<int>(d.fill_method)), d.fill_amount,
                                           d.rect.size.x, d.rect.size.y});
    }
}

void UiPass::shape(const UiDraw& d) {
    // A model picture comes before an image file; 0 means neither gave a texture.
    unsigned image = d.picture && pictures_ ? pictures_->texture(*d.picture)
                     : d.image.empty()        ? 0
                                              : image_texture(d.image);
    if (image != bound_image_ && image != 0) {
        // Quads already gathered were meant for the old texture. A plain shape leaves the bound
        // image alone, so the next draw with that image need not bind it again.
        flush();
        bound_image_ = image;
    }
    // Without a texture the sprite's own shape is drawn. With one, the image fills the rectangle
    // and the corner radius is not used.
    float kind = image ? 11.0f : static_cast<float>(static_cast<int>(d.shape));
    // Images are stored top row first: v runs down.
    quad(d, d.rect.min, d.rect.max(), {0, 1}, {1, 0}, kind);
}

void UiPass::text(const UiDraw& d) {
    if ((d.text.empty() && !d.caret) || d.font_size <= 0) return;
    const FontMeasures& m = font_.measures(d.bold);
    Vec2 end{0};  // after the last character drawn
    for (const TextLine& line : layout_text(d.text, d.rect, d.font_size, d.alignment, m, d.single_line)) {
        float x = line.baseline.x;
        for (char32_t c : line.text) {
            const Glyph& g = font_.glyph(c, d.bold);
            // Glyph boxes are fractions of the font size with y running down from the baseline,
            // while canvas y runs up, hence the subtraction and the swap of v0 and v1. At size 20
            // and baseline 50, a box from -0.7 to 0.1 spans 48 to 64.
            Vec2 lo{x + g.x0 * d.font_size, line.baseline.y - g.y1 * d.font_size};
            Vec2 hi{x + g.x1 * d.font_size, line.baseline.y - g.y0 * d.font_size};
            // A glyph without width, such as a blank, adds no quad but still moves x on.
            if (g.x1 > g.x0) quad(d, lo, hi, {g.u0, g.v1}, {g.u1, g.v0}, 10.0f);
            x += g.advance * d.font_size;
        }
        end = {x, line.baseline.y};
    }
    if (d.caret) {
        // A bar from below the baseline to the capitals' height, at least two
        // pixels wide, just after the text: a plain rectangle of the text's colour.
        const float width = std::max(d.font_size * 0.07f, 2.0f / std::max(d.pixels_per_unit(), 1e-4f));
        const float gap = d.font_size * 0.04f;
        // The copy keeps the colour, clip and matrix, but needs its own rectangle because the box
        // shader measures its edges from it.
        UiDraw bar = d;
        bar.rect = {{end.x + gap, end.y - d.font_size * 0.18f}, {width, d.font_size * (0.18f + m.ascent)}};
        quad(bar, bar.rect.min, bar.rect.max(), {0, 0}, {0, 0}, 0.0f);
    }
}

void UiPass::draw(const UiLayout& layout, int width, int height) {
    width_ = width;
    height_ = height;
    draw_calls_ = 0;
    // New pictures are drawn first, while no state of this pass is set.
    for (const UiDraw& d : layout.draws) {
        // Wholly transparent draws are skipped in both loops, so no picture is made for them.
        if (!d.picture || d.color.a <= 0) continue;
        if (!pictures_) pictures_ = std::make_unique<ModelPictures>(dialect_);
        pictures_->texture(*d.picture);
    }
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has factors of its own so that the target's coverage adds up: 0.5 drawn over 0.5 gives
    // 0.75, where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, font_.texture());
    glBindVertexArray(vao_);
    // Both fields start each frame as no image and no clip, so nothing is taken over from the last
    // frame.
    bound_image_ = 0;
    bound_clip_ = {0, 0, -1, -1};
    for (const UiDraw& d : layout.draws) {
        if (d.color.a <= 0) continue;
        if (d.clip != bound_clip_) {
            // Runs before the clip changes because flush() reads bound_clip_ for the quads already
            // gathered.
            flush();
            bound_clip_ = d.clip;
        }
        if (d.kind == UiDrawKind::Text) text(d);
        else shape(d);
    }
    // Draws the last batch, which no later change would send; left pending, it would come out in
    // the next frame.
    flush();
    // A scissor left on would also limit later drawing and clears outside this pass.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
}

}  // namespace eng::gl
