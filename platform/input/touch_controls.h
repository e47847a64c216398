#pragma once
// The touch-control layer: what the game reads as named axes and buttons.
//
//   axes    "Horizontal", "Vertical"  -1..1, from the on-screen stick, the
//                                     keyboard (A/D and Left/Right, S/W and
//                                     Down/Up), a game controller's left
//                                     stick or a script
//           "Mouse X"                 horizontal drag of this frame, in degrees
//                                     of camera turn: a touch (or the mouse,
//                                     which acts as one) dragged on the screen
//                                     away from the stick and the buttons, or
//                                     a controller's right stick held over
//                                     the frame (pad_turn_speed at full tilt)
//   buttons "Fire1"                   on-screen punch button, J or K
//           "Jump"                    on-screen button, Space and a
//                                     controller's A; not offered until the
//                                     game offers it (set_offered)
//
// Sources add up (clamped to -1..1 on the stick axes), except that a value a
// script set replaces the others until the script clears it: tests and the
// headless autopilot steer exactly. Everything read is the state of this
// frame, worked out once at its start by update().
//
// The stick is round but reads square: pushed to its rim in any direction,
// the larger of its two axes is 1 (fully up is a "Vertical" of exactly 1,
// which the game takes as running). A control the game hides (its on-screen
// object is inactive: set_shown, or a TouchControlView on that object, see
// touch_control_view.h) reads zero from every source and takes no touches,
// as a player cannot press what is not there. The game has a say too: a
// control it does not offer (set_offered: pressing it would do nothing now)
// is hidden however the scene shows it, so no control is drawn that does
// nothing. While a panel covers the
// controls (block(), or a TouchControlsCover on the panel) the stick and the
// buttons read zero and let go of their fingers; the drag zone ("Mouse X")
// goes on.
//
// The on-screen layout lives in screen fractions: x as a fraction of the
// width, y of the height from the top, radii as a fraction of the height. The
// window layer draws the stick and the buttons from the state objects here.
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input.h"

namespace eng {

struct TouchStick {
    static constexpr const char* kName = "Stick";  // its name for set_shown
    Vec2 centre{0.16f, 0.74f};
    float radius = 0.14f;
    float dead_zone = 0.08f;  // as a fraction of the radius
    float full_from = 0.95f;  // a push this far out (fraction of the radius) is a full push
    bool shown = true;  // there to draw and press: the scene shows it and the game offers it
    bool scene_shows = true, offered = true;
    // State: the finger steering it (-1 for none) and its value, up positive.
    int finger = -1;
    Vec2 value{0};
};

struct TouchButton {
    std::string name;
    Vec2 centre{0.88f, 0.76f};
    float radius = 0.1f;
    bool shown = true;  // there to draw and press: the scene shows it and the game offers it
    bool scene_shows = true, offered = true;
    // State: the finger holding it (-1 for none).
    int finger = -1;
};

struct DragZone {
    std::string axis = "Mouse X";
    float sensitivity = 0.15f;  // axis units per pixel of drag
    int finger = -1;
    float value = 0;
};

struct KeyAxisBinding {
    std::string axis;
    std::vector<Key> negative;
    std::vector<Key> positive;
};

struct KeyButtonBinding {
    std::string button;
    std::vector<Key> keys;
};

class TouchControls {
public:
    TouchControls();

    // Reading: this frame's values. Unknown names log an error listing the
    // known ones and read as 0 / not pressed.
    float axis(std::string_view name) const;
    bool button(std::string_view name) const;       // held
    bool button_down(std::string_view name) const;  // went down in this frame
    bool button_up(std::string_view name) const;    // went up in this frame

    // Scripts. An axis value holds until cleared; press() makes the button go
    // down in the next frame and up in the one after; set_button holds it.
    void set_axis(std::string_view name, float value);
    void clear_axis(std::string_view name);
    void press(std::string_view name);
    void set_button(std::string_view name, bool held);
    void clear_script();  // axes and buttons back to the other sources

    // Showing and hiding one control: "Stick" or a button's name ("Fire1").
    // Hidden, it reads zero (also from the keyboard and scripts) from the next
    // update on. An unknown name logs an error naming the controls.
    // set_shown is the scene's say (its images of the controls), set_offered
    // the game's (whether the control does anything now); the control is
    // shown while both say yes.
    void set_shown(std::string_view control, bool shown);
    void set_offered(std::string_view control, bool offered);
    bool shown(std::string_view control) const;
    bool offered(std::string_view control) const;
    bool has_control(std::string_view control) const;  // "Stick" or an on-screen button
    // A panel over the controls: each block() needs its unblock(); while any
    // is open the stick and the buttons read zero.
    void block() { ++blocks_; }
    void unblock() { blocks_ = blocks_ > 0 ? blocks_ - 1 : 0; }
    // The scene's covers (TouchControlsCover), beside the blocks of code.
    void set_covered(bool covered) { covered_ = covered; }
    bool blocked() const { return blocks_ > 0 || covered_; }

    // The stick's reading of an offset from its centre in radii (up
    // positive): zero inside the dead zone, full from `full_from` out (a
    // thumb at the rim is a full push, not 0.99 of one), and stretched from
    // the round stick onto the square, so that a full push reads exactly 1
    // on the larger axis in every direction.
    static Vec2 stick_value(Vec2 offset, float dead_zone, float full_from);

    // Called once per frame by the InputSystem, after Input::begin_frame();
    // `frame_seconds` is the frame's real length, over which a controller's
    // right stick turns the camera.
    void update(const Input& input, float frame_seconds = 0);

    // Layout and bindings (content or code may change them).
    TouchStick stick;
    std::vector<TouchButton> buttons;
    DragZone drag;
    std::vector<KeyAxisBinding> key_axes;
    std::vector<KeyButtonBinding> key_buttons;
    bool keyboard_enabled = true;
    float pad_turn_speed = 180;  // degrees of "Mouse X" per second, right stick fully over

private:
    struct AxisState {
        std::string name;
        float value = 0;
        bool scripted = false;
        float script_value = 0;
    };
    struct ButtonState {
        std::string name;
        bool held = false, down = false, up = false;
        bool script_held = false;
        int script_pulse = 0;  // 2: press pending, 1: held this frame by a press
    };
    AxisState* find_axis(std::string_view name, bool report);
    const AxisState* find_axis(std::string_view name, bool report) const;
    ButtonState* find_button(std::string_view name, bool report);
    const ButtonState* find_button(std::string_view name, bool report) const;
    bool inside(Vec2 pixel, Vec2 centre, float radius, Vec2 screen) const;
    bool axis_shown(const std::string& axis) const;    // the stick for its two axes
    bool button_live(const std::string& name) const;  // some shown button of that name, not blocked
    // The scene's or the game's say over one control, then whether it shows.
    template <class Say>
    void say(std::string_view control, Say&& change);
    // update() in its two jobs: the fingers on the controls, then the named
    // axes and buttons made from them and every other source.
    void assign_touches(const Input& input);
    void compose_axes(const Input& input, float frame_seconds);
    void compose_buttons(const Input& input);

    int blocks_ = 0;
    bool covered_ = false;

    std::vector<AxisState> axes_;
    std::vector<ButtonState> button_states_;
};

}  // namespace eng
