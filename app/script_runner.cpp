/*
 * Plays a script's steps in order against a running engine, with before_frame() called ahead of
 * each frame. It hands the current step to act(), which finishes it, asks for another frame or
 * fails it. Waits and expectations share check(), where an empty string means the condition holds
 * and other text says what was found instead. Touch steps first work out a pixel a person could
 * reach, then send touches through the input system, with phase_ keeping their place from frame to
 * frame.
 */
#include "app/script_runner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/autopilot.h"
#include "frontend/audio_manager.h"
#include "platform/ads/ad_network.h"
#include "platform/ads/full_screen_ad.h"
#include "platform/clock/clock.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/input/input_system.h"
#include "platform/input/touch_control_view.h"
#include "platform/prefs/prefs.h"
#include "platform/render/ad_overlay.h"
#include "platform/render/ui_layout.h"
#include "platform/render/ui_pointer.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace rumble {

namespace {

// Ten additions of 0.1 give 0.9999999999999999, so without the slack a wait of 1 s would take an
// eleventh frame.
constexpr double kSlack = 1e-9;  // frame lengths added up in doubles

// Puts each parent's name in front on the way up: Play in Menu in Canvas gives "Canvas/Menu/Play".
std::string path_of(const eng::Object& o) {
    std::string path = o.name();
    for (const eng::Object* p = o.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

// The control a touch on this object works: its own, or its nearest parent's.
eng::Selectable* control_of(eng::Object& o) {
    // A touch on a button's label finds the button this way. A disabled control is passed over and
    // the search goes on upwards.
    for (eng::Object* p = &o; p; p = p->parent())
        for (auto* c : p->get_components<eng::Selectable>())
            if (c->enabled()) return c;
    return nullptr;
}

// Why an object is not shown: the first of it and its parents switched off.
std::string hidden_because(const eng::Object& o) {
    // Meant for an object already known to be hidden: if nothing on the way up is switched off,
    // only the scene is left to blame.
    for (const eng::Object* p = &o; p; p = p->parent())
        if (!p->active_self()) return p == &o ? "it is switched off" : path_of(*p) + " is switched off";
    return "its scene is not active";
}

// Empty when the object exists and is active together with its parents. press_point calls this
// first, which is why it can dereference its own find().
std::string shown_check(eng::Engine& engine, const std::string& path) {
    eng::Object* o = engine.find(path);
    if (!o) return "there is no object " + path;
    if (!o->active_in_hierarchy()) return path + " is hidden (" + hidden_because(*o) + ")";
    return {};
}

// The stick's finger for a reading of `value`: the inverse of the stick's
// own reading (TouchControls::stick_value), so the game reads what the
// script asked; a full push sits between full_from and the rim.
eng::Vec2 stick_pixel(const eng::TouchStick& stick, eng::Vec2 screen, eng::Vec2 value) {
    const eng::Vec2 centre{stick.centre.x * screen.x, stick.centre.y * screen.y};
    // The radius is a share of the screen's height on both axes, so the stick stays round on a
    // wide screen.
    const float radius = stick.radius * screen.y;
    const float most = std::max(std::fabs(value.x), std::fabs(value.y));
    // A zero push has no direction, and normalising it would divide by zero.
    if (most <= 0) return centre;
    // The larger component decides the strength, so (1, 1) is a full push too. With full_from at
    // 0.8, a push of 1 reaches 0.9 of the radius and a push of 0.5 reaches 0.4.
    const float reach = most >= 1 ? (stick.full_from + 1) * 0.5f : most * stick.full_from;
    const eng::Vec2 offset = glm::normalize(value) * reach;
    // A positive y in the script means a smaller y in pixels, hence the minus.
    return centre + eng::Vec2{offset.x * radius, -offset.y * radius};
}

// A full-screen ad on screen takes every touch, as on a phone; empty when none shows.
std::string full_screen_ad() {
    const eng::AdNetwork& ads = eng::AdNetwork::current();
    auto ad = ads.showing_ad();
    if (!ad) return {};
    char left[32];
    std::snprintf(left, sizeof left, "%.1f", ads.showing_time_left());
    return "a full-screen ad (" + eng::full_screen_ad_label(ad->format()) + ", it ends by itself in " + left + " s)";
}

// What covers the touch controls now ("a panel", an ad), or empty when a
// touch reaches them.
std::string controls_covered_by(const eng::TouchControls& controls) {
    if (controls.blocked()) return "a panel";
    return full_screen_ad();
}

std::string value_text(const eng::PrefsValue& v) {
    if (auto* i = std::get_if<int>(&v)) return std::to_string(*i);
    return std::get<std::string>(v);
}

}  // namespace

ScriptRunner::ScriptRunner(Script script, eng::Engine& engine) : script_(std::move(script)), engine_(engine) {
    // The sink holds `this`, so the destructor must remove it. log_ starts here: RunCli creates
    // the runner after boot(), so lines from the boot cannot satisfy an ExpectLog step.
    sink_ = eng::log().add_sink([this](const eng::LogLine& l) { log_.push_back(l.text); });
}

ScriptRunner::~ScriptRunner() { eng::log().remove_sink(sink_); }

// 0 once every step is done.
int ScriptRunner::line() const { return next_ < script_.steps.size() ? script_.steps[next_].line : 0; }

double ScriptRunner::now() const { return engine_.time().real_time_since_startup; }

// One call may finish several steps, so expectations in a row all look at the same frame. A script
// without steps passes at once.
ScriptRunner::State ScriptRunner::before_frame() {
    while (state_ == State::Running && next_ < script_.steps.size()) {
        const ScriptStep& step = script_.steps[next_];
        // Done once per step: began_ must stay put while a step is retried each frame, or its time
        // limit would never run out.
        if (!begun_) {
            begun_ = true;
            began_ = now();
            phase_ = 0;
        }
        // False means either that the step needs another frame or that it failed; fail() has set
        // state_ in the second case, so returning state_ serves both.
        if (!act(step)) return state_;
        ++next_;
        begun_ = false;
    }
    if (state_ == State::Running) state_ = State::Passed;
    return state_;
}

// Always returns false, so that act() can record the failure and stop with a single `return
// fail(...)`.
bool ScriptRunner::fail(const ScriptStep& step, const std::string& found) {
    state_ = State::Failed;
    failure_ = "script " + script_.file + ":" + std::to_string(step.line) + ": " + step.text + ": " + found;
    return false;
}

// Changes nothing, so the waits can ask again each frame.
std::string ScriptRunner::check(const ScriptStep& step) const {
    switch (step.action) {
        case ScriptAction::WaitScene:
        case ScriptAction::ExpectScene: {
            eng::Scene& active = engine_.active_scene();
            if (active.build_index() == step.scene) return {};
            return "scene " + std::to_string(active.build_index()) + " " + active.name() + " is active";
        }
        case ScriptAction::WaitShown:
        case ScriptAction::ExpectShown: return shown_check(engine_, step.path);
        case ScriptAction::ExpectHidden: {
            eng::Object* o = engine_.find(step.path);
            // An object that does not exist counts as hidden.
            return o && o->active_in_hierarchy() ? step.path + " is shown" : std::string();
        }
        case ScriptAction::ExpectLog: {
            // Finds the text anywhere in a line, and in any line since the runner was created,
            // including those logged before earlier steps.
            for (const std::string& l : log_)
                if (l.find(step.path) != std::string::npos) return {};
            return "no log line contains \"" + step.path + "\" (" + std::to_string(log_.size()) +
                   " lines since the script began)";
        }
        case ScriptAction::ExpectSound: {
            for (const std::string& name : playing_sounds())
                if (name == step.path) return {};
            return "the sound " + step.path + " is not playing";
        }
        case ScriptAction::ExpectKey: {
            auto v = eng::prefs().get(step.path);
            // The word "absent" asks for no key at all, whatever the value.
            if (step.value == "absent") return v ? step.path + " holds " + value_text(*v) : std::string();
            if (!v) return "there is no key " + step.path;
            // Numbers are compared as text: a stored 7 matches "7" but not "07".
            const std::string held = value_text(*v);
            return held == step.value ? std::string() : step.path + " holds " + held;
        }
        case ScriptAction::ExpectText: {
            eng::Object* o = engine_.find(step.path);
            if (!o) return "there is no object " + step.path;
            const eng::Text* t = o->get_component<eng::Text>();
            if (!t) return step.path + " has no text";
            // The whole text must match, and it must belong to the object itself, as children are
            // not searched.
            return t->text == step.value ? std::string() : step.path + " shows \"" + t->text + "\"";
        }
        default: return {};
    }
}

// Where a person would tap to press the object, or why they could not.
std::string ScriptRunner::press_point(eng::Engine& engine, const std::string& path, eng::Vec2& pixel) {
    if (std::string why = shown_check(engine, path); !why.empty()) return why;
    eng::Object& target = *engine.find(path);
    eng::InputSystem* in = engine.system<eng::InputSystem>();
    if (!in) return "the game reads no input";
    const eng::Vec2 screen = in->input().screen_size();
    eng::UiLayout layout;
    // Laid out afresh from the scene as it stands now. The interface must come before the ads,
    // because the search for the topmost graphic below walks the draws from the back.
    eng::layout_ui(engine, screen, layout);
    // The ads sit over the interface, as the window draws them.
    eng::layout_ads(screen, layout);
    const eng::UiDraw* own = nullptr;
    // An object may have several draws. The first that blocks the pointer is taken, or the first
    // of all if none does, since a finger acts on the blocking one.
    for (const eng::UiDraw& d : layout.draws)
        if (d.object.get() == &target && (!own || (d.blocks_pointer && !own->blocks_pointer))) own = &d;
    if (!own) return path + " is not drawn on the interface (it has no image or text of its own)";
    pixel = own->screen_point(own->rect.center());
    // The far edges are outside: on a screen 1280 wide, x runs from 0 up to but not including
    // 1280.
    if (pixel.x < 0 || pixel.y < 0 || pixel.x >= screen.x || pixel.y >= screen.y)
        return path + " is off the screen (its middle is at " + std::to_string(int(pixel.x)) + ", " +
               std::to_string(int(pixel.y)) + " of " + std::to_string(int(screen.x)) + "x" +
               std::to_string(int(screen.y)) + ")";
    // A clip whose z is below its x is treated as no clip, and the test is skipped.
    if (own->clip.z >= own->clip.x && !own->contains_screen(pixel)) return path + " is scrolled out of sight";
    eng::Selectable* control = control_of(target);
    if (!control) return path + " cannot be pressed: it is no button";
    if (!control->is_interactable()) return path + " cannot be pressed: it is not interactable";
    // What a finger there reaches: the topmost graphic that takes touches.
    for (auto it = layout.draws.rbegin(); it != layout.draws.rend(); ++it) {
        // Graphics that let touches through cannot cover anything, so they are passed over even
        // when drawn on top.
        if (!it->blocks_pointer || !it->contains_screen(pixel)) continue;
        eng::Object* top = it->object.get();
        // A draw without an object is taken for an ad: the full-screen one if it is showing,
        // otherwise a banner.
        if (!top) {
            const std::string ad = full_screen_ad();
            return path + " is covered by " + (ad.empty() ? std::string("a banner ad") : ad);
        }
        // Controls are compared rather than objects, so a button's own icon or label lying over it
        // does not count as a cover.
        if (control_of(*top) == control) return {};
        return path + " is covered by " + path_of(*top);
    }
    return path + " takes no touches (none of its graphics blocks the pointer)";
}

std::vector<std::string> ScriptRunner::playing_sounds() {
    // Without an AudioManager the list is empty, and ExpectSound fails as not playing.
    const AudioManager* sounds = AudioManager::instance.get();
    return sounds ? sounds->playing_names() : std::vector<std::string>{};
}

// Where a thumb holds the stick pushed to `value`, or why it could not.
std::string ScriptRunner::stick_point(eng::Engine& engine, eng::Vec2 value, eng::Vec2& pixel) {
    eng::InputSystem* in = engine.system<eng::InputSystem>();
    if (!in) return "the game reads no input";
    eng::TouchControls& controls = in->touch_controls();
    // What the scene shows of the controls now: the last frame may have
    // opened a panel or shown them after the input read them.
    eng::apply_touch_control_views(controls);
    if (!controls.shown(eng::TouchStick::kName)) return "the stick is not shown";
    if (std::string cover = controls_covered_by(controls); !cover.empty()) return "the stick is covered by " + cover;
    pixel = stick_pixel(controls.stick, in->input().screen_size(), value);
    return {};
}

// Takes the step as far as it can go before the next frame. True means finished; false means call
// again after a frame, or failed if state_ says so.
bool ScriptRunner::act(const ScriptStep& step) {
    const double elapsed = now() - began_;
    eng::InputSystem* in = engine_.system<eng::InputSystem>();
    switch (step.action) {
        case ScriptAction::Wait: return elapsed + kSlack >= step.seconds;
        case ScriptAction::WaitScene:
        case ScriptAction::WaitShown: {
            std::string why = check(step);
            if (why.empty()) return true;
            // The condition is checked before the time limit, so one that comes true on the last
            // permitted frame still passes.
            if (elapsed + kSlack >= step.seconds)
                return fail(step, why + " after " + std::to_string(static_cast<long long>(std::lround(step.seconds))) +
                                      " s");
            return false;
        }
        case ScriptAction::Press:
            if (!in) return fail(step, "the game reads no input");
            // A press spans two frames: finger down, a frame, finger up, another frame, done. The
            // game has therefore handled the release before the next step looks at the result.
            if (phase_ == 0) {
                if (std::string why = press_point(engine_, step.path, pixel_); !why.empty()) return fail(step, why);
                in->input().touch_down(kPressFinger, pixel_);
                phase_ = 1;
                return false;
            }
            if (phase_ == 1) {
                // Lifted at the stored pixel even if the target has moved since, as a still finger
                // would be.
                in->input().touch_up(kPressFinger, pixel_);
                phase_ = 2;
                return false;
            }
            return true;
        case ScriptAction::Type:
        case ScriptAction::Erase: {
            // As a keyboard does: into the field the last press gave the keyboard.
            eng::UiPointer* ui = engine_.system<eng::UiPointer>();
            if (!ui || !ui->focused_field()) return fail(step, "no text field has the keyboard (press one first)");
            bool took = true;
            if (step.action == ScriptAction::Type)
                took = ui->type_text(step.path);
            else
                for (int i = 0; i < step.scene && took; ++i) took = ui->erase_last();
            return took ? true : fail(step, "the field took nothing (switched off, full, or already empty)");
        }
        case ScriptAction::Stick:
        case ScriptAction::Hold: {
            if (!in) return fail(step, "the game reads no input");
            const int finger = step.action == ScriptAction::Stick ? kStickFinger : kButtonFinger;
            eng::TouchControls& controls = in->touch_controls();
            if (phase_ == 0) {
                // What the scene shows of the controls now: the last frame may
                // have opened a panel or shown them after the input read them.
                if (step.action == ScriptAction::Stick) {
                    const eng::Vec2 push{static_cast<float>(step.x), static_cast<float>(step.y)};
                    if (std::string why = stick_point(engine_, push, pixel_); !why.empty()) return fail(step, why);
                } else {
                    eng::apply_touch_control_views(controls);
                    const eng::Vec2 screen = in->input().screen_size();
                    if (!controls.has_control(step.path) || !controls.shown(step.path))
                        return fail(step, step.path + " is not shown (the game does not offer it now)");
                    // Button centres are shares of the screen: (0.9, 0.8) on 1280x720 gives the
                    // pixel (1152, 576).
                    for (const eng::TouchButton& b : controls.buttons)
                        if (b.name == step.path && b.shown) pixel_ = {b.centre.x * screen.x, b.centre.y * screen.y};
                    if (std::string cover = controls_covered_by(controls); !cover.empty())
                        return fail(step, step.path + " is covered by " + cover);
                }
                in->input().touch_down(finger, pixel_);
                phase_ = 1;
                return false;
            }
            if (phase_ == 1) {
                // The control must have taken the touch, as it takes a thumb.
                bool held = controls.stick.finger == finger;
                for (const eng::TouchButton& b : controls.buttons) held = held || b.finger == finger;
                if (!held)
                    return fail(step, "the touch at " + std::to_string(static_cast<int>(pixel_.x)) + ", " +
                                          std::to_string(static_cast<int>(pixel_.y)) + " reached no control");
                // No return here: the hold time is tested in the same call, so a hold of 0 seconds
                // lasts a single frame.
                phase_ = 2;
            }
            if (phase_ == 2) {
                // The time counts from the start of the step, which is when the finger went down.
                if (elapsed + kSlack < step.seconds) return false;
                in->input().touch_up(finger, pixel_);
                // One more frame passes after the release, so the next step sees the control let
                // go.
                phase_ = 3;
                return false;
            }
            return true;
        }
        case ScriptAction::Autopilot: set_autopilot(engine_, step.on); return true;
        case ScriptAction::ClockForward: {
            // Only a clock of the settable kind can be moved; with another the step fails instead
            // of passing without effect.
            auto* settable = dynamic_cast<eng::SettableClock*>(&eng::clock());
            if (!settable) return fail(step, "the game's clock cannot be moved");
            // Rounded rather than cut off, so a product that lands just under a whole tick does
            // not lose it.
            settable->forward({static_cast<std::int64_t>(std::llround(step.seconds * eng::ticks_per_second))});
            return true;
        }
        case ScriptAction::ExpectScene:
        case ScriptAction::ExpectShown:
        case ScriptAction::ExpectHidden:
        case ScriptAction::ExpectLog:
        case ScriptAction::ExpectSound:
        case ScriptAction::ExpectKey:
        case ScriptAction::ExpectText: {
            // Expectations get a single look. Where the game needs time, a wait has to come first.
            std::string why = check(step);
            return why.empty() ? true : fail(step, why);
        }
    }
    // Reached only by an action without a case above, which counts as done.
    return true;
}

}  // namespace rumble
