#pragma once
// The game's window: an SDL2 window with an OpenGL 3.3 core context (or
// OpenGL ES 3.0, which the same shaders serve),
// resizable, 1280 x 720 to start, F11 between a window and the full screen.
//
// pump() hands what happened since the last frame to the engine's rooms:
//   - keys, the mouse (a held left button acts as a touch) and fingers to the
//     input room, as the touch-control layer reads them, and the window's size;
//   - a game controller: its left stick as an analog stick ("Horizontal",
//     "Vertical"), its right stick turning the camera ("Mouse X"), both
//     through pad_stick_value (platform/input/pad.h: a dead zone, then -1..1);
//     the d-pad as the arrow keys, A as Space ("Jump"), X and B as J (punch);
//   - typed text, Backspace and Return to the interface field that has the keyboard;
//   - losing focus or being minimised as the app going to the background (the
//     engine's pause, which the ad service hears), coming back as the foreground;
//   - closing the window as a request to quit.
// A press on one of the simulated network's ads (a full-screen ad takes every
// press while it shows, a banner those on it) goes to the ads instead of the
// input room, until that button or finger comes up (see ad_overlay.h).
// F12 asks for a screenshot, F3 switches the frame-time overlay.
#include <array>
#include <memory>
#include <string>

#include "platform/math/math.h"
#include "platform/render/ad_overlay.h"

struct SDL_Window;

namespace eng {

class Engine;
class Input;
class UiPointer;

struct WindowOptions {
    std::string title;  // the game's name, which the game hands in
    int width = 1280, height = 720;
    bool gles = false;  // an OpenGL ES 3.0 context instead (the phone's), same shaders
};

class Window {
public:
    // Opens the window; throws std::runtime_error saying why when there is no
    // display or no OpenGL 3.3.
    explicit Window(const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void pump(Engine& engine, Input& input, UiPointer* pointer);
    void swap();
    // Follows the device's vertical-sync count (0 off, 1 every refresh, 2 every other;
    // in the browser never off: the page's animation frames drive the loop).
    void set_vsync(int count);

    Vec2 drawable_size() const;
    bool full_screen() const;
    void set_full_screen(bool on);

    // Minimised: nothing to draw; the loop waits instead of playing on.
    bool minimised() const { return minimised_; }

    bool take_screenshot_request();  // F12 since the last call
    bool overlay() const { return overlay_; }
    const std::string& renderer_name() const { return renderer_; }
    bool gles() const { return gles_; }
    const std::string& gl_version() const { return version_; }
    // The window is drawn where nobody sees it (no display: SDL fell back to
    // its offscreen or dummy video driver). Screenshots still work.
    bool unseen() const { return unseen_; }

private:
    void controller_button(Input& input, int button, bool down);
    void controller_axis(Input& input, int axis, int value);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    void* controller_ = nullptr;
    int vsync_ = -100;
    bool screenshot_ = false;
    bool overlay_ = false;
    bool minimised_ = false, focused_ = true;
    AdPointer ads_;
    std::array<int, 4> pad_axes_{};  // SDL's raw left x, left y, right x, right y
    std::string renderer_, version_;
    bool unseen_ = false;
    bool gles_ = false;
};

}  // namespace eng
