#pragma once
// The raw input of one frame: keys, mouse and touches, and the engine buttons
// ("Fire1", "Fire2", "Fire3", "Jump") bound to keys.
//
// Who feeds it: the window layer (SDL events) or a script (tests, the headless
// autopilot) calls the *_event / touch_* functions at any time. What they say
// becomes this frame's state at the next begin_frame(), which the InputSystem
// calls at the start of every frame; readers then see a stable state for the
// whole frame, with "went down / went up in this frame" edges. A press and a
// release that both arrive between two frames still show as a down edge (and
// an up edge) in the next frame, so a quick tap is never lost.
//
// Screen positions are pixels, origin at the top left, y growing downwards.
// A left mouse button held inside the window acts as one touch (finger id 0),
// so the on-screen controls work with the mouse; real touches should use
// finger ids from 1 up.
#include <array>
#include <map>
#include <string_view>
#include <vector>

#include "platform/input/keys.h"
#include "platform/math/math.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int finger_id = 0;
    Vec2 position{0};
    Vec2 delta_position{0};  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    static constexpr int kMouseFinger = 0;
    static constexpr int kMouseButtons = 3;  // left, right, middle

    // Feeding: takes effect at the next begin_frame().
    void key_event(Key key, bool down);
    void mouse_move(Vec2 position);
    void mouse_button_event(int button, bool down);
    void mouse_in_window(bool inside);  // leaving cancels a mouse touch in progress
    // A turn of the mouse wheel in notches: y up (away from the player) is
    // positive, x to the right; turns between two frames add up.
    void mouse_wheel_event(Vec2 notches) { raw_wheel_ += notches; }
    void touch_down(int finger_id, Vec2 position);
    void touch_move(int finger_id, Vec2 position);
    void touch_up(int finger_id, Vec2 position);
    void touch_cancel(int finger_id);
    void set_screen_size(Vec2 pixels) { screen_size_ = pixels; }
    // A game controller's two sticks, each -1..1 with up positive
    // (pad_stick_value in pad.h turns SDL's axes into these); they hold until
    // the next call.
    void pad_sticks_event(Vec2 left, Vec2 right) {
        raw_pad_left_ = left;
        raw_pad_right_ = right;
    }
    // Lets go of everything held (the window lost focus, the controller went);
    // edges show next frame.
    void release_all();

    // Whether a held left mouse button counts as a touch (on by default).
    void set_mouse_acts_as_touch(bool on) { mouse_touch_ = on; }

    // The frame edge: what was fed since the last call becomes this frame.
    void begin_frame();

    // Reading this frame's state.
    bool key(Key k) const { return held_[index(k)]; }
    bool key_down(Key k) const { return down_[index(k)]; }
    bool key_up(Key k) const { return up_[index(k)]; }
    bool any_key() const;

    Vec2 mouse_position() const { return mouse_pos_; }
    Vec2 mouse_delta() const { return mouse_delta_; }
    bool mouse_present() const { return mouse_inside_; }
    bool mouse_button(int b) const { return valid_button(b) && mouse_held_[b]; }
    bool mouse_button_down(int b) const { return valid_button(b) && mouse_down_[b]; }
    bool mouse_button_up(int b) const { return valid_button(b) && mouse_up_[b]; }
    Vec2 mouse_wheel() const { return wheel_; }  // notches turned since the last frame

    int touch_count() const { return static_cast<int>(touches_.size()); }
    // The i-th touch of this frame, in finger-id order; i must be below touch_count().
    const Touch& touch(int i) const { return touches_.at(static_cast<std::size_t>(i)); }
    const std::vector<Touch>& touches() const { return touches_; }

    Vec2 screen_size() const { return screen_size_; }

    Vec2 pad_left() const { return pad_left_; }
    Vec2 pad_right() const { return pad_right_; }

    // Engine buttons by name: "Fire1" (left Control), "Fire2" (left Alt),
    // "Fire3" (left Shift), "Jump" (Space). An unknown name logs an error naming
    // the known ones and reads as not pressed.
    bool button(std::string_view name) const;
    bool button_down(std::string_view name) const;
    bool button_up(std::string_view name) const;

private:
    static std::size_t index(Key k) {
        int i = static_cast<int>(k);
        return i > 0 && i < kKeyCount ? static_cast<std::size_t>(i) : 0;
    }
    static bool valid_button(int b) { return b >= 0 && b < kMouseButtons; }
    Key engine_button_key(std::string_view name) const;

    struct RawTouch {
        Vec2 position{0};
        Vec2 reported{0};  // position at the previous frame
        bool new_touch = true;  // not yet reported as Began
        bool ended = false;
        bool canceled = false;
    };

    // Fed state (between frames).
    std::array<bool, kKeyCount> raw_held_{};
    std::array<bool, kKeyCount> pending_down_{};
    std::array<bool, kKeyCount> pending_up_{};
    std::array<bool, kMouseButtons> raw_mouse_{};
    std::array<bool, kMouseButtons> pending_mouse_down_{};
    std::array<bool, kMouseButtons> pending_mouse_up_{};
    Vec2 raw_mouse_pos_{0};
    Vec2 raw_wheel_{0};
    bool raw_inside_ = false;
    std::map<int, RawTouch> raw_touches_;  // by finger id: a fixed order
    Vec2 raw_pad_left_{0}, raw_pad_right_{0};

    // This frame.
    std::array<bool, kKeyCount> held_{};
    std::array<bool, kKeyCount> down_{};
    std::array<bool, kKeyCount> up_{};
    std::array<bool, kMouseButtons> mouse_held_{};
    std::array<bool, kMouseButtons> mouse_down_{};
    std::array<bool, kMouseButtons> mouse_up_{};
    Vec2 mouse_pos_{0};
    Vec2 mouse_delta_{0};
    Vec2 wheel_{0};
    bool mouse_inside_ = false;
    std::vector<Touch> touches_;
    Vec2 pad_left_{0}, pad_right_{0};

    Vec2 screen_size_{1280, 720};
    bool mouse_touch_ = true;
};

}  // namespace eng
