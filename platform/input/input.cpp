/*
 * Collects key, mouse and touch events as they arrive and turns them into a snapshot that stays
 * fixed for one frame. Event methods write only the raw and pending members; begin_frame() copies
 * those into the members readers see, then clears the edges and the wheel sum. The left mouse
 * button is fed through the same touch methods as real fingers, so a mouse touch follows the same
 * path from Began to its end. Engine buttons are names looked up as keys and read from the
 * snapshot.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"

namespace eng {

// index() gives 0 for Unknown and out-of-range keys, so slot 0 is never written. An edge is
// recorded only when the state changes, so a repeated down report while the key is held adds none.
void Input::key_event(Key key, bool down) {
    std::size_t i = index(key);
    if (i == 0) return;
    if (down && !raw_held_[i]) pending_down_[i] = true;
    if (!down && raw_held_[i]) pending_up_[i] = true;
    raw_held_[i] = down;
}

void Input::mouse_move(Vec2 position) {
    raw_mouse_pos_ = position;
    if (mouse_touch_ && raw_mouse_[0] && raw_touches_.count(kMouseFinger)) touch_move(kMouseFinger, position);
}

void Input::mouse_button_event(int button, bool down) {
    if (!valid_button(button)) return;
    auto b = static_cast<std::size_t>(button);
    if (down && !raw_mouse_[b]) pending_mouse_down_[b] = true;
    if (!down && raw_mouse_[b]) pending_mouse_up_[b] = true;
    // Kept because the next line overwrites it; a repeated report must not start or end the touch
    // twice.
    bool was = raw_mouse_[b];
    raw_mouse_[b] = down;
    if (button != 0 || !mouse_touch_ || was == down) return;
    if (down && raw_inside_) touch_down(kMouseFinger, raw_mouse_pos_);
    if (!down) touch_up(kMouseFinger, raw_mouse_pos_);
}

void Input::mouse_in_window(bool inside) {
    // raw_mouse_ stays held here, so coming back with the button still down starts no touch; that
    // takes a new press.
    if (!inside && raw_inside_) touch_cancel(kMouseFinger);
    raw_inside_ = inside;
}

void Input::touch_down(int finger_id, Vec2 position) {
    auto it = raw_touches_.find(finger_id);
    if (it != raw_touches_.end() && !it->second.ended && !it->second.canceled) {
        touch_move(finger_id, position);  // already down: a repeated report
        return;
    }
    RawTouch t;
    t.position = position;
    t.reported = position;
    raw_touches_[finger_id] = t;
}

void Input::touch_move(int finger_id, Vec2 position) {
    auto it = raw_touches_.find(finger_id);
    if (it == raw_touches_.end() || it->second.ended || it->second.canceled) return;
    it->second.position = position;
}

void Input::touch_up(int finger_id, Vec2 position) {
    auto it = raw_touches_.find(finger_id);
    // Together with the check in touch_cancel(), this makes the first outcome stand: a canceled
    // touch cannot become ended, nor an ended one canceled.
    if (it == raw_touches_.end() || it->second.canceled) return;
    it->second.position = position;
    it->second.ended = true;
}

void Input::touch_cancel(int finger_id) {
    auto it = raw_touches_.find(finger_id);
    if (it == raw_touches_.end() || it->second.ended) return;
    it->second.canceled = true;
}

void Input::release_all() {
    for (int k = 1; k < kKeyCount; ++k) key_event(static_cast<Key>(k), false);
    for (int b = 0; b < kMouseButtons; ++b) {
        auto i = static_cast<std::size_t>(b);
        // Done directly, not through mouse_button_event(), which would end the mouse touch as
        // Ended; the loop below cancels it instead.
        if (raw_mouse_[i]) pending_mouse_up_[i] = true;
        raw_mouse_[i] = false;
    }
    for (auto& [id, t] : raw_touches_)
        if (!t.ended) t.canceled = true;
    raw_pad_left_ = raw_pad_right_ = Vec2(0);
}

void Input::begin_frame() {
    held_ = raw_held_;
    down_ = pending_down_;
    up_ = pending_up_;
    pending_down_ = {};
    pending_up_ = {};

    mouse_held_ = raw_mouse_;
    mouse_down_ = pending_mouse_down_;
    mouse_up_ = pending_mouse_up_;
    pending_mouse_down_ = {};
    pending_mouse_up_ = {};
    // Must come before mouse_pos_ is overwritten, as it still holds the previous frame's position.
    mouse_delta_ = raw_mouse_pos_ - mouse_pos_;
    wheel_ = raw_wheel_;
    raw_wheel_ = Vec2(0);
    mouse_pos_ = raw_mouse_pos_;
    mouse_inside_ = raw_inside_;
    pad_left_ = raw_pad_left_;
    pad_right_ = raw_pad_right_;

    touches_.clear();
    for (auto it = raw_touches_.begin(); it != raw_touches_.end();) {
        RawTouch& r = it->second;
        Touch t;
        t.finger_id = it->first;
        t.position = r.position;
        if (r.new_touch) {
            // A touch that began and ended between two frames shows Began now
            // and its end in the next frame.
            t.phase = TouchPhase::Began;
            r.new_touch = false;
            // Movement before the first report is dropped: a touch put down at x 100 and moved to
            // 130 shows Began at 130 with no delta, and reaching 150 by the next frame gives 20.
            r.reported = r.position;
            touches_.push_back(t);
            ++it;
            continue;
        }
        t.delta_position = r.position - r.reported;
        r.reported = r.position;
        if (r.ended || r.canceled) {
            t.phase = r.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
            touches_.push_back(t);
            // The end is reported once, then the entry goes; erase() returns the next entry, so
            // the loop must not advance again.
            it = raw_touches_.erase(it);
            continue;
        }
        t.phase = t.delta_position == Vec2(0) ? TouchPhase::Stationary : TouchPhase::Moved;
        touches_.push_back(t);
        ++it;
    }
}

bool Input::any_key() const {
    // Skips slot 0, which stands for no key.
    return std::any_of(held_.begin() + 1, held_.end(), [](bool b) { return b; });
}

Key Input::engine_button_key(std::string_view name) const {
    if (name == "Fire1") return Key::LeftControl;
    if (name == "Fire2") return Key::LeftAlt;
    if (name == "Fire3") return Key::LeftShift;
    if (name == "Jump") return Key::Space;
    log_error("No engine input button '" + std::string(name) +
              "': the buttons are Fire1, Fire2, Fire3 and Jump (touch-control names go to eng::touch_controls())");
    return Key::Unknown;
}

bool Input::button(std::string_view name) const {
    Key k = engine_button_key(name);
    return k != Key::Unknown && key(k);
}
bool Input::button_down(std::string_view name) const {
    Key k = engine_button_key(name);
    return k != Key::Unknown && key_down(k);
}
bool Input::button_up(std::string_view name) const {
    Key k = engine_button_key(name);
    return k != Key::Unknown && key_up(k);
}

}  // namespace eng
