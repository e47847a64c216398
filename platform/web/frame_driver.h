#pragma once
// Who drives the frames. A window's loop natively: drive_frames() calls
// frame() until it returns false, then done(), and returns. In the browser the
// page's animation frames call it (emscripten's main loop) and drive_frames()
// returns at once, so whatever frame() and done() use must be theirs (owned
// by what they capture), never the caller's stack.
#include <functional>

namespace eng {

void drive_frames(std::function<bool()> frame, std::function<void()> done);

// True in the browser build: a frame must never wait (a sleep there blocks
// the page), and the loop outlives the call that started it.
constexpr bool frames_driven_by_browser() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    return false;
#endif
}

// The run is over with this exit code: natively the caller returns it; the
// browser's page hears it (Module.onGameExit(code)) and says so.
void report_exit(int code);

}  // namespace eng
