/*
 * Opens the SDL window with its OpenGL context and translates SDL's events into calls on the
 * engine, the input room, the ads and the focused interface field. The constructor sets up video,
 * window and context in that order and the destructor takes them down in reverse. pump drains the
 * event queue, offers presses to the ads before the input room, and ends by reporting the window's
 * size and whether the app is in the background. Pointer positions are turned into drawable pixels
 * before they are handed on.
 */
#include "platform/render/window.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/input/pad.h"
#include "platform/render/gl.h"
#include "platform/render/ui_pointer.h"

namespace eng {

namespace {

// Scancodes stand for places on the keyboard, not for the letters printed there, so controls keep
// their positions on other layouts. The arithmetic needs Key::A to Key::Z and Key::Alpha1 to
// Key::Alpha9 to run on without gaps, in SDL's order.
Key key_of(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return static_cast<Key>(static_cast<int>(Key::A) + (s - SDL_SCANCODE_A));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha1) + (s - SDL_SCANCODE_1));
    // SDL places 0 after 9, so it cannot join the range above.
    switch (s) {
        case SDL_SCANCODE_0: return Key::Alpha0;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_RETURN: return Key::Return;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT: return Key::RightShift;
        case SDL_SCANCODE_LCTRL: return Key::LeftControl;
        case SDL_SCANCODE_RCTRL: return Key::RightControl;
        case SDL_SCANCODE_LALT: return Key::LeftAlt;
        case SDL_SCANCODE_RALT: return Key::RightAlt;
        case SDL_SCANCODE_UP: return Key::UpArrow;
        case SDL_SCANCODE_DOWN: return Key::DownArrow;
        case SDL_SCANCODE_LEFT: return Key::LeftArrow;
        case SDL_SCANCODE_RIGHT: return Key::RightArrow;
        default: return Key::Unknown;
    }
}

// Further buttons give -1, which pump drops.
int mouse_button_of(Uint8 b) { return b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : -1; }

// Window coordinates (points) to drawable pixels, which differ on high-density screens.
Vec2 to_pixels(SDL_Window* w, float x, float y) {
    // On a screen where a 1280 point window has 2560 pixels, x = 100 becomes 200. Starting at 1
    // and the floor below keep a size of zero from dividing.
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(w, &ww, &wh);
    SDL_GL_GetDrawableSize(w, &dw, &dh);
    return {x * static_cast<float>(dw) / static_cast<float>(std::max(ww, 1)),
            y * static_cast<float>(dh) / static_cast<float>(std::max(wh, 1))};
}

}  // namespace

// A constructor that throws gets no destructor call, so each failure below undoes by hand what was
// set up before it.
Window::Window(const WindowOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0)
        throw std::runtime_error(std::string("no display for the window: ") + SDL_GetError());
    gles_ = options.gles;
    const char* driver = SDL_GetCurrentVideoDriver();
    unseen_ = driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy");
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles_ ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles_ ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        // The message is copied before the cleanup, whose own SDL calls could replace it.
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
        throw std::runtime_error("the window could not be opened: " + why);
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        std::string why = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
        throw std::runtime_error(std::string(gles_ ? "no OpenGL ES 3.0 context: " : "no OpenGL 3.3 core context: ") +
                                 why);
    }
    // glGetString needs a current context, which SDL_GL_CreateContext has just made, and may still
    // return null, which a std::string must not be given.
    if (const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER))) renderer_ = r;
    if (const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION))) version_ = v;
    SDL_StartTextInput();
    // vsync_ starts at -100, a count no caller asks for, so this first call is not taken for a
    // repeat.
    set_vsync(1);
}

// The controller is closed while its subsystem still runs, and the context goes before the window
// it belongs to.
Window::~Window() {
    if (controller_) SDL_GameControllerClose(static_cast<SDL_GameController*>(controller_));
    SDL_StopTextInput();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

void Window::set_vsync(int count) {
#ifdef __EMSCRIPTEN__
    // In the browser a swap interval is the main loop's timing: 0 would take
    // it off the page's animation frames onto timeouts, drawing frames the
    // page never shows while its thread waits on the rasteriser. A late frame
    // there already waits for no refresh: it is shown at the next one.
    count = std::max(count, 1);
#endif
    // WindowSystem::draw calls this each frame, so an unchanged count has to cost nothing. What is
    // remembered is the count asked for, not what the driver took, so a refused 2 is not tried
    // again every frame.
    if (count == vsync_) return;
    vsync_ = count;
    // Every other refresh where the driver takes it, else every refresh.
    if (SDL_GL_SetSwapInterval(count) != 0 && count > 1) SDL_GL_SetSwapInterval(1);
}

Vec2 Window::drawable_size() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// SDL's desktop full-screen flag contains the plain full-screen bit, so this is true for either
// mode.
bool Window::full_screen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }
// The desktop kind keeps the display's resolution and stretches the window over it, with no mode
// switch.
void Window::set_full_screen(bool on) { SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0); }

// Reading clears the request, so one press of F12 is answered once.
bool Window::take_screenshot_request() {
    bool r = screenshot_;
    screenshot_ = false;
    return r;
}

void Window::swap() { SDL_GL_SwapWindow(window_); }

// Buttons enter as key events, so the code that reads keys needs no separate path for a
// controller.
void Window::controller_button(Input& input, int button, bool down) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: input.key_event(Key::Space, down); break;
        case SDL_CONTROLLER_BUTTON_X:
        case SDL_CONTROLLER_BUTTON_B: input.key_event(Key::J, down); break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: input.key_event(Key::UpArrow, down); break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: input.key_event(Key::DownArrow, down); break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: input.key_event(Key::LeftArrow, down); break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: input.key_event(Key::RightArrow, down); break;
        default: break;
    }
}

void Window::controller_axis(Input& input, int axis, int value) {
    if (axis < 0 || axis >= static_cast<int>(pad_axes_.size())) return;  // the triggers are not read
    // SDL reports one axis per event, but a stick's value depends on both of its axes, so the
    // latest raw values are kept and both sticks are worked out again from them.
    pad_axes_[static_cast<std::size_t>(axis)] = value;
    input.pad_sticks_event(pad_stick_value(pad_axes_[SDL_CONTROLLER_AXIS_LEFTX], pad_axes_[SDL_CONTROLLER_AXIS_LEFTY]),
                           pad_stick_value(pad_axes_[SDL_CONTROLLER_AXIS_RIGHTX], pad_axes_[SDL_CONTROLLER_AXIS_RIGHTY]));
}

void Window::pump(Engine& engine, Input& input, UiPointer* pointer) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: engine.request_quit(); break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                bool down = e.type == SDL_KEYDOWN;
                // Repeats are left out, else holding F11 would flicker between window and full
                // screen.
                if (down && !e.key.repeat) {
                    if (e.key.keysym.scancode == SDL_SCANCODE_F11) set_full_screen(!full_screen());
                    if (e.key.keysym.scancode == SDL_SCANCODE_F12) screenshot_ = true;
                    if (e.key.keysym.scancode == SDL_SCANCODE_F3) overlay_ = !overlay_;
                }
                // Repeats count here, so holding Backspace goes on erasing.
                if (down && pointer && pointer->focused_field()) {
                    if (e.key.keysym.scancode == SDL_SCANCODE_BACKSPACE) pointer->erase_last();
                    if (e.key.keysym.scancode == SDL_SCANCODE_RETURN) pointer->end_edit();
                }
                // The input room hears one press and one release, however long the key is held.
                if (!e.key.repeat) {
                    Key k = key_of(e.key.keysym.scancode);
                    if (k != Key::Unknown) input.key_event(k, down);
                }
                break;
            }
            // SDL has already applied shift, layout and composition, and the text is UTF-8; key
            // events alone could not give that.
            case SDL_TEXTINPUT:
                if (pointer) pointer->type_text(e.text.text);
                break;
            case SDL_MOUSEMOTION:
                // SDL also makes mouse events out of touches. They are dropped here and at the
                // buttons, since the same finger arrives through the finger events.
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    input.mouse_move(to_pixels(window_, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_MOUSEWHEEL: {
                // With reversed scrolling the system hands over negated amounts; the sign turns
                // them back.
                const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                input.mouse_wheel_event(Vec2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)) * flip);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID) break;  // fingers come as touches
            {
                const Vec2 at = to_pixels(window_, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                // The position goes first, so that the press lands where the click was even if no
                // motion event came before it.
                input.mouse_move(at);
                input.mouse_in_window(true);
                const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                // The left button is the mouse's touch (pointer 0) on an ad.
                if (e.button.button == SDL_BUTTON_LEFT &&
                    (down ? ads_.press(0, drawable_size(), at) : ads_.release(0, drawable_size(), at)))
                    break;
                if (int b = mouse_button_of(e.button.button); b >= 0) input.mouse_button_event(b, down);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                Vec2 size = drawable_size();
                // SDL gives finger positions as fractions of the window: 0.5 across 2560 pixels is
                // 1280.
                Vec2 p{e.tfinger.x * size.x, e.tfinger.y * size.y};
                // SDL's finger ids are 64 bits wide. Keeping the low 30 and adding 1 fits an int
                // and leaves 0 to the mouse: finger 0 becomes 1.
                int id = 1 + static_cast<int>(e.tfinger.fingerId & 0x3fffffff);
                // The ads are asked first; when they take the event, the input room never hears of
                // it. Motion is swallowed only for a finger they already hold.
                if (e.type == SDL_FINGERDOWN ? ads_.press(id, size, p)
                    : e.type == SDL_FINGERUP ? ads_.release(id, size, p)
                                             : ads_.holds(id))
                    break;
                if (e.type == SDL_FINGERDOWN) input.touch_down(id, p);
                else if (e.type == SDL_FINGERMOTION) input.touch_move(id, p);
                else input.touch_up(id, p);
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                // One controller at a time: others are ignored while it is open. In this event
                // which is a device index, whereas in the removal below it is an instance id,
                // hence the lookup there.
                if (!controller_) controller_ = SDL_GameControllerOpen(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (controller_ && SDL_GameControllerFromInstanceID(e.cdevice.which) == controller_) {
                    SDL_GameControllerClose(static_cast<SDL_GameController*>(controller_));
                    controller_ = nullptr;
                    // A controller that is gone sends no releases, so its sticks are centred and
                    // everything held is let go, else a direction could stay pressed.
                    pad_axes_ = {};
                    input.release_all();
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                controller_button(input, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            case SDL_CONTROLLERAXISMOTION: controller_axis(input, e.caxis.axis, e.caxis.value); break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_ENTER: input.mouse_in_window(true); break;
                    case SDL_WINDOWEVENT_LEAVE: input.mouse_in_window(false); break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
                    case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true; break;
                    case SDL_WINDOWEVENT_RESTORED:
                    // Maximizing also brings a minimised window back into sight.
                    case SDL_WINDOWEVENT_MAXIMIZED: minimised_ = false; break;
                    case SDL_WINDOWEVENT_CLOSE: engine.request_quit(); break;
                    default: break;
                }
                break;
            default: break;
        }
    }
    // Set after the queue is empty, so a resize among these events already counts.
    input.set_screen_size(drawable_size());
    // Out of sight or out of focus, the app is in the background.
    engine.set_paused(minimised_ || !focused_);
}

}  // namespace eng
