#include "platform/render/touch_overlay.h"

#include <string>

namespace eng {

const char* touch_button_label(std::string_view name) {
    if (name == "Fire1") return "PUNCH";
    if (name == "Jump") return "JUMP";
    return nullptr;
}

namespace {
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
}  // namespace

void layout_touch_controls(const TouchControls& tc, Vec2 window, UiLayout& out) {
    const glm::mat3 m = pixels_y_up(window);
    auto at = [&](Vec2 frac) { return Vec2(frac.x * window.x, (1 - frac.y) * window.y); };  // y up
    const float h = window.y;

    // A panel over the controls hides them; a hidden control is not there.
    if (tc.blocked()) return;
    if (tc.stick.shown) {
        Vec2 stick = at(tc.stick.centre);
        float r = tc.stick.radius * h;
        // The value reads square; the knob stays inside the round ring.
        Vec2 knob = tc.stick.value;
        if (glm::length(knob) > 1) knob = glm::normalize(knob);
        out.draws.push_back(circle(stick, r, {1, 1, 1, tc.stick.finger >= 0 ? 0.32f : 0.2f}, m));
        out.draws.push_back(circle(stick, r * 0.86f, {0.1f, 0.12f, 0.2f, 0.25f}, m));
        out.draws.push_back(circle(stick + knob * r, r * 0.42f, {1, 1, 1, 0.7f}, m));
    }

    for (const TouchButton& b : tc.buttons) {
        if (!b.shown) continue;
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
