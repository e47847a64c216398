/*
 * Turns the live canvases into a flat list of draws by walking each root canvas's objects depth
 * first. layout_ui() picks and orders the roots and builds the matrix from canvas units to pixels;
 * Walker::element() places one object in its parent's rectangle, emits what its widgets show, then
 * calls itself for the children with that rectangle and matrix. Rectangles stay in canvas units
 * all the way down, while turns, scales and scroll shifts go into the matrix. The clip is shared
 * by the whole walk and copied into each draw by push(), so code that narrows it has to restore it
 * afterwards.
 */
#include "platform/render/ui_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/render/ui_pointer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/input_field.h"
#include "platform/ui/outline.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"

namespace eng {

Vec2 UiDraw::screen_point(Vec2 p) const {
    glm::vec3 s = to_screen * glm::vec3(p, 1);
    return {s.x, s.y};
}

bool UiDraw::contains_screen(Vec2 pixel) const {
    // A clip whose maximum x lies below its minimum x stands for no clip. The clip is compared in
    // window pixels, but the rectangle is in canvas units, so the pixel is taken back through the
    // inverse matrix; that keeps the test right for turned elements too.
    if (clip.z >= clip.x && (pixel.x < clip.x || pixel.y < clip.y || pixel.x > clip.z || pixel.y > clip.w))
        return false;
    glm::vec3 local = glm::inverse(to_screen) * glm::vec3(pixel, 1);
    return rect.contains({local.x, local.y});
}

float UiDraw::pixels_per_unit() const {
    // The second column is one canvas unit along y after the transform; its length is the vertical
    // scale, and an element's own turn does not change it.
    return glm::length(glm::vec2(to_screen[1][0], to_screen[1][1]));
}

// Negative times count as 0, where the caret shows. At 3.2 seconds the remainder is 0.2 and it
// shows; at 3.7 it is hidden.
bool caret_shown(double real_seconds) { return std::fmod(std::max(real_seconds, 0.0), kCaretBlink) < kCaretBlink * 0.5; }

float canvas_scale(Vec2 reference, Vec2 window) {
    // A reference or window without area gives 1, so layout_ui() can divide by the result.
    if (reference.x <= 0 || reference.y <= 0 || window.x <= 0 || window.y <= 0) return 1;
    // A 1000 x 1000 reference on a 2000 x 500 window gives sqrt(2 * 0.5) = 1.
    return std::sqrt((window.x / reference.x) * (window.y / reference.y));
}

namespace {

Color times(Color c, Color t, float alpha) { return {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a * alpha}; }

// A control that cannot be used now (switched off, or a group above it
// locks it) shows so: its own graphic greyed and half see-through.
bool locked(const Object& o) {
    // Only an enabled Selectable can lock its object; without one, or with its component disabled,
    // the graphic keeps its own colours.
    auto* s = o.get_component<Selectable>();
    return s && s->enabled() && !s->is_interactable();
}

glm::mat3 translate2(Vec2 t) {
    glm::mat3 m(1);
    // glm indexes a matrix by column, so m[2] holds the translation.
    m[2] = glm::vec3(t, 1);
    return m;
}
glm::mat3 scale2(Vec2 s) {
    glm::mat3 m(1);
    m[0][0] = s.x;
    m[1][1] = s.y;
    return m;
}
glm::mat3 rotate2(float radians) {
    glm::mat3 m(1);
    float c = std::cos(radians), s = std::sin(radians);
    m[0] = {c, s, 0};
    m[1] = {-s, c, 0};
    return m;
}

// A clip rectangle narrowed to an element's rectangle on screen.
Vec4 narrowed(Vec4 clip, const glm::mat3& m, const UiRect& r) {
    Vec2 a = Vec2(m * glm::vec3(r.min, 1)), b = Vec2(m * glm::vec3(r.max(), 1));
    // The canvas matrix turns y over, so the rectangle's lower corner has the larger pixel y;
    // taking minimum and maximum puts the corners back in order.
    Vec4 mine{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    return clip.z >= clip.x ? Vec4(std::max(mine.x, clip.x), std::max(mine.y, clip.y), std::min(mine.z, clip.z),
                                   std::min(mine.w, clip.w))
                            : mine;
}

struct Walker {
    UiLayout& out;
    const InputField* caret_in = nullptr;  // the field with the keyboard, while its caret shows
    Vec4 clip{0, 0, -1, -1};

    void push(UiDraw d, const Object& o, bool blocks) {
        d.object = Ref<Object>(const_cast<Object*>(&o));
        // The draw keeps the clip in force at this moment, so a clip has to be set before the
        // draws it applies to.
        d.clip = clip;
        d.blocks_pointer = blocks;
        out.draws.push_back(std::move(d));
    }

    // A graphic and, behind it, its outline's four shifted copies.
    void graphic(const UiDraw& d, const Object& o, bool blocks) {
        if (auto* outline = o.get_component<Outline>(); outline && outline->enabled()) {
            Vec2 dist = outline->effect_distance;
            for (Vec2 sign : {Vec2(1, 1), Vec2(-1, 1), Vec2(1, -1), Vec2(-1, -1)}) {
                UiDraw copy = d;
                // The shift is applied before the element's matrix, so the distance is in canvas
                // units and scales and turns with the element. The copies are pushed first to lie
                // behind, and do not block the pointer.
                copy.to_screen = d.to_screen * translate2(dist * sign);
                copy.color = outline->effect_color;
                if (outline->use_graphic_alpha) copy.color.a *= d.color.a;
                push(copy, o, false);
            }
        }
        push(d, o, blocks);
    }

    void text(const UiRect& r, const glm::mat3& m, const std::string& s, const Text& t, Color c, const Object& o,
              bool blocks, bool caret = false, bool single_line = false) {
        UiDraw d;
        d.kind = UiDrawKind::Text;
        d.rect = r;
        d.to_screen = m;
        d.color = c;
        d.text = s;
        d.font_size = static_cast<float>(t.font_size);
        d.alignment = t.alignment;
        d.bold = t.bold;
        d.caret = caret;
        d.single_line = single_line;
        graphic(d, o, blocks);
    }

    void shape(const UiRect& r, const glm::mat3& m, Color c, SpriteShape sh, float corner, const Object& o,
               bool blocks) {
        UiDraw d;
        d.rect = r;
        d.to_screen = m;
        d.color = c;
        d.shape = sh;
        d.corner_radius = corner;
        // Goes straight to push(), so an Outline on the object adds no copies here, unlike in
        // graphic().
        push(d, o, blocks);
    }

    void element(const Object& o, const UiRect& parent, const glm::mat3& parent_m, bool is_canvas_root) {
        // Returning here drops the whole subtree, since the children are visited further down.
        if (!o.active_in_hierarchy()) return;
        auto* rt = o.get_component<RectTransform>();
        // A root canvas fills the rectangle it is given, whatever its RectTransform says, and its
        // own scale and turn are ignored below.
        UiRect r = (rt && !is_canvas_root) ? rt->rect_in(parent) : parent;
        Vec2 pivot_frac = rt ? rt->pivot : Vec2(0.5f);
        Vec2 pivot = r.min + r.size * pivot_frac;
        const Transform& tf = o.transform();
        Vec3 ls = tf.local_scale();
        float turn = glm::roll(tf.local_rotation());
        glm::mat3 m = parent_m;
        // Read from right to left: the pivot moves to the origin, the element is scaled, then
        // turned, then moved back. With the rectangle at (100, 50), size 200 x 40 and a pivot of
        // 0.5, the point that stays put is (200, 70).
        if (!is_canvas_root && (ls.x != 1 || ls.y != 1 || turn != 0))
            m = parent_m * translate2(pivot) * rotate2(turn) * scale2({ls.x, ls.y}) * translate2(-pivot);

        const float alpha = group_alpha(o);
        const bool blocks = groups_block_raycasts(o);

        if (auto* img = o.get_component<Image>(); img && img->enabled()) {
            UiDraw d;
            d.rect = r;
            d.to_screen = m;
            Color tint = img->sprite ? img->sprite->color : Color{};
            d.color = times(img->color, tint, alpha);
            // The group alpha is already in the colour, so 1 is passed to avoid applying it twice.
            if (locked(o)) d.color = times(d.color, kLockedTint, 1);
            if (img->sprite) {
                d.shape = img->sprite->shape;
                d.image = img->sprite->image;
                if (!img->sprite->model.empty()) d.picture = img->sprite;
                float shorter_natural = std::min(img->sprite->size.x, img->sprite->size.y);
                float shorter_drawn = std::min(r.size.x, r.size.y);
                // The sprite's corner radius is a fraction of a side. With 0.25 and a 40 x 20
                // sprite drawn at 200 x 100, a sliced image gets 5 units, the same at larger
                // sizes, and other types get 25.
                d.corner_radius = img->sprite->corner_radius *
                                  (img->image_type == ImageType::Sliced ? shorter_natural : shorter_drawn);
                d.corner_radius = std::min(d.corner_radius, 0.5f * shorter_drawn);
                // Shrinks the side that is too long and shares out the spare room by the pivot. A
                // square sprite in a 200 x 100 rectangle becomes 100 x 100, moved 50 to the right
                // for a pivot of 0.5. Children are still placed in the full rectangle.
                if (img->preserve_aspect && img->sprite->size.y > 0) {
                    float aspect = img->sprite->size.x / img->sprite->size.y;
                    Vec2 fit = r.size;
                    if (fit.x / std::max(fit.y, 1e-6f) > aspect) fit.x = fit.y * aspect;
                    else fit.y = fit.x / aspect;
                    d.rect = {r.min + (r.size - fit) * pivot_frac, fit};
                }
            }
            d.image_type = img->image_type;
            d.fill_method = img->fill_method;
            // Other image types get 1, so a fill amount left on them cuts nothing.
            d.fill_amount = img->image_type == ImageType::Filled ? img->fill_amount() : 1.0f;
            graphic(d, o, blocks);
        }
        if (auto* t = o.get_component<Text>(); t && t->enabled())
            text(r, m, t->text, *t, times(t->color, Color{}, alpha), o, blocks);

        if (auto* f = o.get_component<InputField>(); f && f->enabled()) {
            Text look;
            // Half the field's height with a floor of 12: a field 60 high gets 30, one 20 high
            // gets 12.
            look.font_size = static_cast<int>(std::max(12.0f, r.size.y * 0.5f));
            look.alignment = TextAlignment::MiddleLeft;
            UiRect inner{r.min + Vec2(r.size.y * 0.2f, 0), r.size - Vec2(r.size.y * 0.4f, 0)};
            const Color ink{0.1f, 0.1f, 0.1f, alpha};
            const bool caret = f == caret_in;
            // The text stays inside the field, caret and all.
            const Vec4 saved = clip;
            clip = narrowed(clip, m, r);
            if (f->text().empty()) {
                text(inner, m, f->placeholder, look, {0.5f, 0.5f, 0.5f, alpha}, o, blocks, false, true);
                // An empty string still reaches the pass because its caret flag is set;
                // UiPass::text() skips empty text only without a caret.
                if (caret) text(inner, m, "", look, ink, o, blocks, true, true);  // at the start, over the placeholder
            } else {
                text(inner, m, f->text(), look, ink, o, blocks, caret, true);
            }
            clip = saved;
        }

        // A slider drawn from its own value when nothing under it draws it.
        if (auto* s = o.get_component<Slider>(); s && s->enabled() && o.children().empty()) {
            // Worked for a 200 x 20 slider at 0.25: the track is 8 thick and centred, the fill 50
            // long, and the knob 20 across, centred on the fill's moving end. Reversed, the fill
            // covers 150 to 200 and the knob sits at 150. At either end of the range, half the
            // knob reaches past the rectangle.
            bool across = s->direction == SliderDirection::LeftToRight || s->direction == SliderDirection::RightToLeft;
            bool reversed = s->direction == SliderDirection::RightToLeft || s->direction == SliderDirection::TopToBottom;
            float t = s->normalized_value();
            float thick = across ? r.size.y : r.size.x;
            const Color dim = locked(o) ? kLockedTint : Color{};
            UiRect track = across ? UiRect{{r.min.x, r.center().y - thick * 0.2f}, {r.size.x, thick * 0.4f}}
                                  : UiRect{{r.center().x - thick * 0.2f, r.min.y}, {thick * 0.4f, r.size.y}};
            shape(track, m, times({0.15f, 0.17f, 0.25f, 0.9f}, dim, alpha), SpriteShape::RoundedRectangle, thick * 0.2f, o,
                  blocks);
            UiRect fill = track;
            float along = t * (across ? track.size.x : track.size.y);
            if (across) {
                fill.size.x = along;
                if (reversed) fill.min.x = track.max().x - along;
            } else {
                fill.size.y = along;
                if (reversed) fill.min.y = track.max().y - along;
            }
            shape(fill, m, times({0.36f, 0.82f, 0.36f, 1}, dim, alpha), SpriteShape::RoundedRectangle, thick * 0.2f, o,
                  blocks);
            Vec2 knob = across ? Vec2(reversed ? fill.min.x : fill.max().x, r.center().y)
                               : Vec2(r.center().x, reversed ? fill.min.y : fill.max().y);
            shape({knob - Vec2(thick * 0.5f), Vec2(thick)}, m, times({0.95f, 0.95f, 0.98f, 1}, dim, alpha),
                  SpriteShape::Circle, 0, o, blocks);
        }

        // A scroll view moves its content and clips everything under it.
        const ScrollRect* scroll = o.get_component<ScrollRect>();
        // A disabled scroll view counts as none: it neither clips nor moves its content.
        if (scroll && !scroll->enabled()) scroll = nullptr;
        Vec4 saved_clip = clip;
        if (scroll) clip = narrowed(clip, m, r);
        for (auto& child : o.children()) {
            glm::mat3 cm = m;
            // Only a direct child that is the content is moved; its siblings stay in place but are
            // clipped as well.
            if (scroll && scroll->content && &scroll->content->object() == child.get()) {
                UiRect c = scroll->content->rect_in(r);
                Vec2 overflow = glm::max(c.size - r.size, Vec2(0));
                // Position 0 lines up the lower or left edges, 1 the upper or right ones. Content
                // 300 high in a view 100 high overflows by 200, so at 1 it starts 200 below the
                // view's bottom and its top meets the view's top. Content that fits has no
                // overflow and does not move with the position.
                Vec2 want{r.min.x - scroll->horizontal_normalized_position() * overflow.x,
                          r.min.y - scroll->vertical_normalized_position() * overflow.y};
                // The child works out its rectangle from r again in its own element() call, so the
                // shift has to travel in the matrix.
                cm = m * translate2(want - c.min);
            }
            element(*child, r, cm, false);
        }
        clip = saved_clip;
    }
};

}  // namespace

void layout_ui(Engine& engine, Vec2 window, UiLayout& out) {
    out.draws.clear();
    std::vector<Canvas*> roots;
    engine.track<Canvas>().for_each_active([&](Canvas& c) {
        // Such a canvas is reached as an ordinary element of the outer one; its own sort order and
        // reference resolution have no effect.
        for (Object* p = c.object().parent(); p; p = p->parent())
            if (p->get_component<Canvas>()) return;  // drawn with the canvas above it
        if (c.render_mode == CanvasRenderMode::WorldSpace) return;
        roots.push_back(&c);
    });
    // Stable, so canvases with equal sort order keep the order in which they were gathered.
    std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sort_order < b->sort_order; });
    Walker w{out};
    // In the hidden half of the blink caret_in stays null, so no field gets a caret.
    if (auto* pointer = engine.system<UiPointer>(); pointer && caret_shown(engine.time().real_time_since_startup))
        w.caret_in = pointer->focused_field();
    for (Canvas* c : roots) {
        float s = canvas_scale(c->reference_resolution, window);
        glm::mat3 to_screen(1);
        // Scales by s and turns y over: with s = 2 and a window 800 high, canvas point (10, 30)
        // lands on pixel (20, 740).
        to_screen[0] = {s, 0, 0};
        to_screen[1] = {0, -s, 0};
        to_screen[2] = {0, window.y, 1};
        w.clip = {0, 0, -1, -1};
        // Dividing by the scale gives the window's size in canvas units: 1600 x 800 at scale 2 is
        // a root rectangle of 800 x 400.
        w.element(c->object(), {Vec2(0), window / s}, to_screen, true);
    }
}

}  // namespace eng
