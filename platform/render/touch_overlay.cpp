#include "platform/render/touch_overlay.h"

#include <algorithm>
#include <string>

#include "platform/core/object.h"
#include "platform/input/touch_control_view.h"

namespace eng {

const char* touch_button_label(std::string_view name) {
    if (name == "Fire1") return "PUNCH";
    if (name == "Jump") return "SKIP SLOW-MO";  // all the game does with it: ends the slow look
    return nullptr;
}

namespace {
// Maps (x, y) to (x, window.y - y), from y up to the window's y down; glm matrices are filled
// column by column.
glm::mat3 pixels_y_up(Vec2 window) {
    glm::mat3 m(1);
    m[1] = {0, -1, 0};
    m[2] = {0, window.y, 1};
    return m;
}
UiDraw circle(Vec2 centre, float radius, Color c, const glm::mat3& m) {
    UiDraw d;
    d.shape = SpriteShape::Circle;
    d.rect = {centre - Vec2(radius), Vec2(2 * radius)};
    d.to_screen = m;
    d.color = c;
    d.blocks_pointer = false;
    return d;
}
// The enabled view of a control on this object or the nearest parent that has one.
const TouchControlView* view_over(const Object* o, bool& on_itself) {
    on_itself = true;
    for (; o; o = o->parent(), on_itself = false)
        for (auto* v : o->get_components<TouchControlView>())
            if (v->enabled()) return v;
    return nullptr;
}
bool held(const TouchControls& tc, const std::string& control) {
    if (control == TouchStick::kName) return tc.stick.finger >= 0;
    for (const TouchButton& b : tc.buttons)
        if (b.name == control && b.finger >= 0) return true;
    return tc.has_control(control) && tc.button(control);  // also a key held for it
}
// Where the stick's knob sits: its value, kept inside the round ring.
Vec2 knob_of(const TouchStick& stick) {
    Vec2 knob = stick.value;
    // A stick pushed to (1, 1) has length 1.41 and is drawn at about (0.71, 0.71).
    return glm::length(knob) > 1 ? glm::normalize(knob) : knob;
}
}  // namespace

std::vector<std::string> fit_touch_controls_to_interface(UiLayout& layout, Vec2 window, TouchControls& tc) {
    std::vector<std::string> drawn;
    if (window.x <= 0 || window.y <= 0) return drawn;
    std::vector<bool> gone(layout.draws.size(), false);  // draws of a control that is not there now
    for (std::size_t i = 0; i < layout.draws.size(); ++i) {
        UiDraw& d = layout.draws[i];
        bool on_itself = false;
        const TouchControlView* view = view_over(d.object.get(), on_itself);
        if (!view || !tc.has_control(view->control)) continue;
        const std::string& control = view->control;
        // What reads nothing is not drawn: a control the game does not offer
        // now, or any while a panel covers them.
        gone[i] = !tc.shown(control) || tc.blocked();
        if (on_itself && d.kind == UiDrawKind::Shape) {
            // The image is the control: its touch circle is the one inside the image.
            Vec2 centre = d.screen_point(d.rect.center());
            float radius = 0.5f * std::min(d.rect.size.x, d.rect.size.y) * d.pixels_per_unit();
            Vec2 at{centre.x / window.x, centre.y / window.y};
            if (control == TouchStick::kName) {
                tc.stick.centre = at;
                tc.stick.radius = radius / window.y;
            } else {
                for (TouchButton& b : tc.buttons)
                    if (b.name == control) {
                        b.centre = at;
                        b.radius = radius / window.y;
                        break;
                    }
            }
            if (std::find(drawn.begin(), drawn.end(), control) == drawn.end()) drawn.push_back(control);
        }
        // What lies under the stick's image is its knob, moved with the stick (y down on screen).
        if (!on_itself && control == TouchStick::kName) {
            Vec2 knob = knob_of(tc.stick) * (tc.stick.radius * window.y);  // parents come first: fitted
            glm::mat3 shift(1);
            shift[2] = {knob.x, -knob.y, 1};
            d.to_screen = shift * d.to_screen;
        }
        if (d.kind == UiDrawKind::Shape && held(tc, control)) {
            d.color.r *= 0.78f;
            d.color.g *= 0.78f;
            d.color.b *= 0.78f;
        }
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < layout.draws.size(); ++i) {
        if (gone[i]) continue;
        if (kept != i) layout.draws[kept] = std::move(layout.draws[i]);
        ++kept;
    }
    layout.draws.resize(kept);
    return drawn;
}

void layout_touch_controls(const TouchControls& tc, Vec2 window, UiLayout& out,
                           const std::vector<std::string>& drawn_by_interface) {
    auto by_interface = [&](std::string_view control) {
        return std::find(drawn_by_interface.begin(), drawn_by_interface.end(), control) != drawn_by_interface.end();
    };
    const glm::mat3 m = pixels_y_up(window);
    // A fraction of 0.8 in a window 900 high becomes 180 here, and m turns it back into pixel row
    // 720.
    auto at = [&](Vec2 frac) { return Vec2(frac.x * window.x, (1 - frac.y) * window.y); };  // y up
    const float h = window.y;

    // A panel over the controls hides them; a hidden control is not there.
    if (tc.blocked()) return;
    if (tc.stick.shown && !by_interface(TouchStick::kName)) {
        Vec2 stick = at(tc.stick.centre);
        float r = tc.stick.radius * h;
        // The value reads square; the knob stays inside the round ring.
        Vec2 knob = knob_of(tc.stick);
        out.draws.push_back(circle(stick, r, {1, 1, 1, tc.stick.finger >= 0 ? 0.32f : 0.2f}, m));
        out.draws.push_back(circle(stick, r * 0.86f, {0.1f, 0.12f, 0.2f, 0.25f}, m));
        // At full deflection the knob's centre lies on the ring's edge, so 0.42 of the radius
        // reaches beyond it.
        out.draws.push_back(circle(stick + knob * r, r * 0.42f, {1, 1, 1, 0.7f}, m));
    }

    for (const TouchButton& b : tc.buttons) {
        if (!b.shown || by_interface(b.name)) continue;
        Vec2 c = at(b.centre);
        float br = b.radius * h;
        bool held = b.finger >= 0 || tc.button(b.name);
        Color face = b.name == "Fire1" ? Color{0.92f, 0.33f, 0.25f, held ? 0.9f : 0.6f}
                                       : Color{0.25f, 0.6f, 0.95f, held ? 0.9f : 0.6f};
        out.draws.push_back(circle(c, br, {1, 1, 1, held ? 0.55f : 0.3f}, m));
        out.draws.push_back(circle(c, br * 0.88f, face, m));
        UiDraw label;
        label.kind = UiDrawKind::Text;
        const char* text = touch_button_label(b.name);
        label.text = text ? text : b.name;
        // The label's rectangle is the square around the circle, and the draw's default alignment
        // centres the text in it.
        label.rect = {c - Vec2(br), Vec2(2 * br)};
        label.font_size = br * 0.42f;
        label.to_screen = m;
        label.color = {1, 1, 1, 0.95f};
        label.bold = true;
        label.blocks_pointer = false;
        out.draws.push_back(label);
    }
}

}  // namespace eng
