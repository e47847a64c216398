#include "platform/input/touch_controls.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace eng {

namespace {
// The pointer leads into the Input's own list, so use it within the frame and do not store it; the
// controls keep the finger id instead.
const Touch* find_touch(const Input& input, int finger) {
    for (const Touch& t : input.touches())
        if (t.finger_id == finger) return &t;
    return nullptr;
}
bool finishing(const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }
}  // namespace

TouchControls::TouchControls() {
    TouchButton fire;
    fire.name = "Fire1";
    fire.centre = {0.88f, 0.76f};
    fire.radius = 0.1f;
    TouchButton jump;
    jump.name = "Jump";
    jump.centre = {0.74f, 0.86f};
    jump.radius = 0.07f;
    // Nothing happens on "Jump" but what the game makes of it, and only now and
    // then: the game offers it while it does something.
    jump.offered = jump.shown = false;
    buttons = {fire, jump};
    key_axes = {{"Horizontal", {Key::A, Key::LeftArrow}, {Key::D, Key::RightArrow}},
                {"Vertical", {Key::S, Key::DownArrow}, {Key::W, Key::UpArrow}}};
    key_buttons = {{"Fire1", {Key::J, Key::K}}, {"Jump", {Key::Space}}};
    axes_ = {{"Horizontal"}, {"Vertical"}, {"Mouse X"}};
    button_states_ = {{"Fire1"}, {"Jump"}};
}

TouchControls::AxisState* TouchControls::find_axis(std::string_view name, bool report) {
    return const_cast<AxisState*>(static_cast<const TouchControls*>(this)->find_axis(name, report));
}
const TouchControls::AxisState* TouchControls::find_axis(std::string_view name, bool report) const {
    for (auto& a : axes_)
        if (a.name == name) return &a;
    if (report) {
        std::string names;
        for (auto& a : axes_) names += (names.empty() ? "" : ", ") + a.name;
        log_error("No touch-control axis '" + std::string(name) + "': the axes are " + names);
    }
    return nullptr;
}
TouchControls::ButtonState* TouchControls::find_button(std::string_view name, bool report) {
    return const_cast<ButtonState*>(static_cast<const TouchControls*>(this)->find_button(name, report));
}
const TouchControls::ButtonState* TouchControls::find_button(std::string_view name, bool report) const {
    for (auto& b : button_states_)
        if (b.name == name) return &b;
    if (report) {
        std::string names;
        for (auto& b : button_states_) names += (names.empty() ? "" : ", ") + b.name;
        log_error("No touch-control button '" + std::string(name) + "': the buttons are " + names +
                  " (engine buttons such as Fire3 are read from eng::input())");
    }
    return nullptr;
}

float TouchControls::axis(std::string_view name) const {
    const AxisState* a = find_axis(name, true);
    return a ? a->value : 0.0f;
}
bool TouchControls::button(std::string_view name) const {
    const ButtonState* b = find_button(name, true);
    return b && b->held;
}
bool TouchControls::button_down(std::string_view name) const {
    const ButtonState* b = find_button(name, true);
    return b && b->down;
}
bool TouchControls::button_up(std::string_view name) const {
    const ButtonState* b = find_button(name, true);
    return b && b->up;
}

void TouchControls::set_axis(std::string_view name, float value) {
    if (AxisState* a = find_axis(name, true)) {
        a->scripted = true;
        a->script_value = value;
        // A hidden axis reads 0, but script_value is kept, so the scripted value comes back once
        // the control is shown.
        a->value = axis_shown(a->name) ? value : 0;  // readable at once, not only from the next frame
    }
}
void TouchControls::clear_axis(std::string_view name) {
    if (AxisState* a = find_axis(name, true)) a->scripted = false;
}
void TouchControls::press(std::string_view name) {
    // The next update() turns 2 into 1 and the button goes down; the one after turns 1 into 0 and
    // it goes up. Pressing again before every update keeps it at 1, which reads as one long hold
    // with a single down edge.
    if (ButtonState* b = find_button(name, true)) b->script_pulse = 2;
}
void TouchControls::set_button(std::string_view name, bool held) {
    if (ButtonState* b = find_button(name, true)) b->script_held = held;
}
void TouchControls::clear_script() {
    for (auto& a : axes_) a.scripted = false;
    for (auto& b : button_states_) {
        b.script_held = false;
        b.script_pulse = 0;
    }
}

void TouchControls::set_shown(std::string_view control, bool on) {
    say(control, [on](bool& scene_shows, bool&) { scene_shows = on; });
}

void TouchControls::set_offered(std::string_view control, bool on) {
    say(control, [on](bool&, bool& offered) { offered = on; });
}

template <class Say>
void TouchControls::say(std::string_view control, Say&& change) {
    bool found = false;
    if (control == TouchStick::kName) {
        change(stick.scene_shows, stick.offered);
        stick.shown = stick.scene_shows && stick.offered;
        found = true;
    }
    for (auto& b : buttons)
        if (b.name == control) {
            change(b.scene_shows, b.offered);
            b.shown = b.scene_shows && b.offered;
            found = true;
        }
    if (found) return;
    std::string names = TouchStick::kName;
    for (auto& b : buttons) names += ", " + b.name;
    log_error("No on-screen control '" + std::string(control) + "' to show or hide: the controls are " + names);
}

bool TouchControls::shown(std::string_view control) const {
    if (control == TouchStick::kName) return stick.shown;
    for (auto& b : buttons)
        if (b.name == control) return b.shown;
    return false;
}

bool TouchControls::offered(std::string_view control) const {
    if (control == TouchStick::kName) return stick.offered;
    for (auto& b : buttons)
        if (b.name == control) return b.offered;
    return false;
}

bool TouchControls::has_control(std::string_view control) const {
    if (control == TouchStick::kName) return true;
    for (auto& b : buttons)
        if (b.name == control) return true;
    return false;
}

bool TouchControls::axis_shown(const std::string& axis) const {
    // These two axes belong to the stick, whatever source moves them; other axes, such as "Mouse
    // X", go on while the controls are covered.
    if (axis == "Horizontal" || axis == "Vertical") return stick.shown && !blocked();
    return true;
}

bool TouchControls::button_live(const std::string& name) const {
    if (blocked()) return false;
    bool on_screen = false;
    for (auto& b : buttons)
        if (b.name == name) {
            if (b.shown) return true;
            on_screen = true;
        }
    return !on_screen;  // a button with no on-screen control of its own (keys, scripts) is never hidden
}

Vec2 TouchControls::stick_value(Vec2 offset, float dead_zone, float full_from) {
    float len = glm::length(offset);
    // The second test keeps a zero offset from dividing by zero below when the dead zone is 0.
    if (len < dead_zone || len <= 0) return Vec2(0);
    // The point of the square's rim in this direction has ±1 on its larger
    // axis exactly (a number divided by its own size), so a full push reads
    // the full value however far the finger overshoots.
    Vec2 rim = offset / std::max(std::fabs(offset.x), std::fabs(offset.y));
    // The offset (0.3, 0.4) has length 0.5 and rim (0.75, 1); with full_from 0.95 the push is
    // about 0.53, giving about (0.39, 0.53). A full_from of 0 or less makes any push past the dead
    // zone a full one.
    float push = full_from > 0 ? len / full_from : 1;
    return push >= 1 ? rim : rim * push;
}

bool TouchControls::inside(Vec2 pixel, Vec2 centre, float radius, Vec2 screen) const {
    // The radius scales with the height alone, which keeps the area round on any screen shape. At
    // 1280 by 720 the default "Fire1" is centred on (1126.4, 547.2) with a radius of 72 pixels.
    Vec2 c{centre.x * screen.x, centre.y * screen.y};
    return glm::length(pixel - c) <= radius * screen.y;
}

void TouchControls::update(const Input& input, float frame_seconds) {
    assign_touches(input);
    compose_axes(input, frame_seconds);
    compose_buttons(input);
}

// Which finger works which control this frame, and where the stick and the drag
// have been moved to. Nothing here knows about keys, scripts or named axes.
void TouchControls::assign_touches(const Input& input) {
    const Vec2 screen = input.screen_size();

    // A covered or hidden control lets go of its finger and takes no new one.
    const bool covered = blocked();
    if (covered || !stick.shown) stick.finger = -1;
    for (auto& b : buttons)
        if (covered || !b.shown) b.finger = -1;

    // New touches take the stick, a button or the drag zone, in that order.
    for (const Touch& t : input.touches()) {
        if (t.phase != TouchPhase::Began) continue;
        if (!covered && stick.shown && stick.finger < 0 && inside(t.position, stick.centre, stick.radius, screen)) {
            stick.finger = t.finger_id;
            continue;
        }
        bool taken = false;
        for (auto& b : buttons)
            if (!covered && b.shown && b.finger < 0 && inside(t.position, b.centre, b.radius, screen)) {
                b.finger = t.finger_id;
                taken = true;
                break;
            }
        if (!taken && drag.finger < 0) drag.finger = t.finger_id;
    }

    // The stick: offset from its centre over its radius, up positive.
    stick.value = Vec2(0);
    if (const Touch* t = stick.finger >= 0 ? find_touch(input, stick.finger) : nullptr) {
        if (!finishing(*t)) {
            float r = stick.radius * screen.y;
            Vec2 c{stick.centre.x * screen.x, stick.centre.y * screen.y};
            stick.value = stick_value({(t->position.x - c.x) / r, (c.y - t->position.y) / r}, stick.dead_zone,
                                      stick.full_from);
        } else {
            stick.finger = -1;
        }
    } else {
        stick.finger = -1;
    }

    drag.value = 0;
    if (const Touch* t = drag.finger >= 0 ? find_touch(input, drag.finger) : nullptr) {
        drag.value = t->delta_position.x * drag.sensitivity;
        if (finishing(*t)) drag.finger = -1;
    } else {
        drag.finger = -1;
    }

    // A button keeps its finger while that touch goes on; one lifted (or lost)
    // this frame lets go, so a button still holding a finger is held down.
    for (auto& b : buttons) {
        if (b.finger < 0) continue;
        const Touch* t = find_touch(input, b.finger);
        if (!t || finishing(*t)) b.finger = -1;
    }
}

// Each named axis from its sources: the stick and the drag as assigned above,
// the controller's sticks, the keys, or a script's value in place of them all.
void TouchControls::compose_axes(const Input& input, float frame_seconds) {
    for (auto& a : axes_) {
        float v = 0;
        if (a.name == "Horizontal") v += stick.value.x;
        if (a.name == "Vertical") v += stick.value.y;
        if (a.name == drag.axis) v += drag.value;
        if (a.name == "Horizontal") v += input.pad_left().x;
        if (a.name == "Vertical") v += input.pad_left().y;
        if (a.name == "Mouse X") v += input.pad_right().x * pad_turn_speed * frame_seconds;
        if (keyboard_enabled)
            for (auto& k : key_axes) {
                if (k.axis != a.name) continue;
                for (Key key : k.positive)
                    if (input.key(key)) {
                        v += 1;
                        break;
                    }
                for (Key key : k.negative)
                    if (input.key(key)) {
                        v -= 1;
                        break;
                    }
            }
        if (a.name == "Horizontal" || a.name == "Vertical") v = std::clamp(v, -1.0f, 1.0f);
        a.value = !axis_shown(a.name) ? 0.0f : a.scripted ? a.script_value : v;
    }
}

// Each named button from its sources (a finger on it, its keys, a script's
// hold or press) and its edges against the last frame.
void TouchControls::compose_buttons(const Input& input) {
    for (auto& s : button_states_) {
        bool held = s.script_held;
        bool tap = false;  // went down and up again between two frames
        if (s.script_pulse == 2) s.script_pulse = 1;
        else if (s.script_pulse == 1) s.script_pulse = 0;
        held = held || s.script_pulse == 1;
        for (auto& b : buttons)
            if (b.name == s.name && b.finger >= 0) held = true;
        if (keyboard_enabled)
            for (auto& k : key_buttons) {
                if (k.button != s.name) continue;
                for (Key key : k.keys) {
                    held = held || input.key(key);
                    tap = tap || input.key_down(key);
                }
            }
        if (!button_live(s.name)) held = tap = false;  // a press on nothing the player can see
        bool was = s.held;
        s.down = !was && (held || tap);
        s.up = (was && !held) || (tap && !held);
        s.held = held;
    }
}

}  // namespace eng
