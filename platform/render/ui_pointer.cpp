/*
 * Turns touches and wheel turns from the input room into clicks, drags, scrolls and keyboard focus
 * on widgets. Each busy frame read_input lays the interface out into layout_ first, since wheel,
 * hit and drag all measure against it. A finger's widget stays in pressed_ from touch down to
 * lift, so later moves go to that widget wherever the finger wanders. focused_ outlives the touch
 * and names the field that typed text goes to.
 */
#include "platform/render/ui_pointer.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/input/input_system.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"

namespace eng {

namespace {
// Climbs from the object towards the root to the first enabled Selectable, so a label inside a
// button leads to the button. One that is enabled but not interactable still ends the climb; hit
// turns it into null.
Selectable* selectable_of(Object& o) {
    for (Object* p = &o; p; p = p->parent())
        for (auto* c : p->get_components<Selectable>())
            if (c->enabled()) return c;
    return nullptr;
}
// An object may have several draws: one that blocks the pointer is preferred, else its first. The
// result points into layout.draws, so it is good only until that layout is built again.
const UiDraw* draw_of(const UiLayout& layout, const Object& o) {
    for (const UiDraw& d : layout.draws)
        if (d.object.get() == &o && d.blocks_pointer) return &d;
    for (const UiDraw& d : layout.draws)
        if (d.object.get() == &o) return &d;
    return nullptr;
}
}  // namespace

Component* UiPointer::hit(const UiLayout& layout, Vec2 pixel, const UiDraw** where) const {
    // Later draws lie over earlier ones, so the walk goes backwards to meet the topmost first.
    for (auto it = layout.draws.rbegin(); it != layout.draws.rend(); ++it) {
        if (!it->blocks_pointer || !it->contains_screen(pixel)) continue;
        Object* o = it->object.get();
        if (!o) continue;
        Selectable* s = selectable_of(*o);
        // Filled in even when the result is null, which lets read_input tell a graphic without a
        // usable widget from empty space. For a widget it is the widget's own draw, not that of
        // the child that was hit, because drag measures against the widget's rectangle.
        if (where) *where = it->object ? draw_of(layout, s ? s->object() : *o) : nullptr;
        return s && s->is_interactable() ? s : nullptr;
    }
    return nullptr;
}

Component* UiPointer::widget_at(Vec2 pixel) {
    layout_ui(Engine::current(), input().screen_size(), layout_);
    return hit(layout_, pixel, nullptr);
}

void UiPointer::drag(Component& widget, const UiDraw& where, Vec2 pixel, Vec2 delta) {
    // Takes window pixels back to the canvas units that the rectangle is given in.
    glm::mat3 inv = glm::inverse(where.to_screen);
    if (auto* s = dynamic_cast<Slider*>(&widget)) {
        Vec2 p = Vec2(inv * glm::vec3(pixel, 1));
        const UiRect& r = where.rect;
        float t = 0;
        switch (s->direction) {
            // With the rectangle starting at x 100 and 200 wide, a pointer at 150 gives t = 0.25;
            // for values 0 to 10 that is 2.5. The tiny floor avoids dividing by a zero width.
            case SliderDirection::LeftToRight: t = (p.x - r.min.x) / std::max(r.size.x, 1e-6f); break;
            case SliderDirection::RightToLeft: t = (r.max().x - p.x) / std::max(r.size.x, 1e-6f); break;
            case SliderDirection::BottomToTop: t = (p.y - r.min.y) / std::max(r.size.y, 1e-6f); break;
            case SliderDirection::TopToBottom: t = (r.max().y - p.y) / std::max(r.size.y, 1e-6f); break;
        }
        s->drag_to(s->min_value + clamp01(t) * (s->max_value - s->min_value));
    } else if (auto* sr = dynamic_cast<ScrollRect*>(&widget)) {
        if (!sr->content) return;
        UiRect c = sr->content->rect_in(where.rect);
        // Scrolling is counted in fractions of what does not fit: content 500 high in a view of
        // 300 overflows by 200, so dragging 50 up passes -0.25. The floor covers content that fits
        // entirely.
        Vec2 overflow = glm::max(c.size - where.rect.size, Vec2(1e-3f));
        Vec2 d = Vec2(inv * glm::vec3(delta, 0));  // canvas units, y up
        sr->scroll_by({-d.x / overflow.x, -d.y / overflow.y});
    }
}

void UiPointer::wheel(Vec2 pixel, Vec2 notches) {
    // The scroll view under the pointer, whatever it lies under within it.
    for (auto it = layout_.draws.rbegin(); it != layout_.draws.rend(); ++it) {
        if (!it->blocks_pointer || !it->contains_screen(pixel) || !it->object) continue;
        for (Object* o = it->object.get(); o; o = o->parent()) {
            auto* sr = o->get_component<ScrollRect>();
            // A scroll view that cannot take the turn is passed over, so one further up the
            // parents may.
            if (!sr || !sr->enabled() || !sr->content || !sr->is_interactable()) continue;
            const UiDraw* where = draw_of(layout_, *o);
            if (!where) return;
            const UiRect c = sr->content->rect_in(where->rect);
            const Vec2 overflow = glm::max(c.size - where->rect.size, Vec2(1e-3f));
            // A notch moves a fifth of the view; the wheel's turn scrolls a view
            // that only moves sideways sideways.
            const Vec2 step = where->rect.size * kWheelStep;
            // In a view 300 high with content 900 high, a notch is 60 units of a 600 overflow, so
            // 0.1.
            Vec2 d{notches.x * step.x / overflow.x, notches.y * step.y / overflow.y};
            if (sr->horizontal && !sr->vertical) d = {(notches.x - notches.y) * step.x / overflow.x, 0};
            sr->scroll_by(d);
            return;
        }
        return;  // the topmost graphic there is no scroll view's
    }
}

void UiPointer::read_input() {
    if (!Engine::has_current()) return;
    const Input& in = input();
    const Vec2 notches = in.mouse_wheel();
    const bool turned = notches != Vec2(0);
    // A held finger keeps this from returning early even with no touches left, so that the last
    // loop can forget it.
    if (in.touch_count() == 0 && pressed_.empty() && !turned) return;
    layout_ui(Engine::current(), in.screen_size(), layout_);
    if (turned) wheel(in.mouse_position(), notches);
    for (const Touch& t : in.touches()) {
        if (t.phase == TouchPhase::Began) {
            const UiDraw* where = nullptr;
            Component* w = hit(layout_, t.position, &where);
            if (!w) {
                // Down on nothing of the interface: a field loses the keyboard.
                if (!where && focused_) end_edit();
                continue;
            }
            pressed_[t.finger_id] = Ref<Component>(w);
            if (auto* f = dynamic_cast<InputField*>(w)) {
                // The old field finishes its edit before another takes the keyboard; pressing the
                // same field again goes on with the edit.
                if (focused_.get() != f) end_edit();
                focused_ = Ref<Component>(f);
            }
            if (where && dynamic_cast<Slider*>(w)) drag(*w, *where, t.position, Vec2(0));
            continue;
        }
        auto it = pressed_.find(t.finger_id);
        if (it == pressed_.end()) continue;
        Component* w = it->second.get();
        // The widget went away while the finger was down.
        if (!w) {
            pressed_.erase(it);
            continue;
        }
        if (t.phase == TouchPhase::Moved) {
            if (const UiDraw* where = draw_of(layout_, w->object())) drag(*w, *where, t.position, t.delta_position);
        } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            // Forgotten before the click, because the click may run bindings that ask for the
            // pressed button. A canceled touch gets no click.
            pressed_.erase(it);
            if (t.phase == TouchPhase::Ended)
                if (auto* b = dynamic_cast<Button*>(w); b && hit(layout_, t.position, nullptr) == b) b->click();
        }
    }
    // Fingers that went away without an end.
    for (auto it = pressed_.begin(); it != pressed_.end();) {
        bool present = false;
        for (const Touch& t : in.touches()) present = present || t.finger_id == it->first;
        it = present ? std::next(it) : pressed_.erase(it);
    }
}

Button* UiPointer::pressed_button() const {
    for (auto& [finger, w] : pressed_)
        if (auto* b = dynamic_cast<Button*>(w.get())) return b;
    return nullptr;
}

InputField* UiPointer::focused_field() const { return dynamic_cast<InputField*>(focused_.get()); }

bool UiPointer::type_text(std::string_view utf8) {
    InputField* f = focused_field();
    return f && f->type(utf8);
}
bool UiPointer::erase_last() {
    InputField* f = focused_field();
    return f && f->erase_last();
}
bool UiPointer::end_edit() {
    InputField* f = focused_field();
    // Focus is dropped before the field is told, so whatever its end_edit sets off finds no
    // focused field.
    focused_ = {};
    return f && f->end_edit();
}

}  // namespace eng
