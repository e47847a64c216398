// What the browser build's page may ask the game between frames (its tests
// and its own messages): where a person would tap to press an object, and a
// saved value. Only the browser build compiles this file.
#include <emscripten.h>

#include <string>

#include "app/play.h"
#include "app/script_runner.h"
#include "platform/math/math.h"
#include "platform/prefs/prefs.h"

namespace {
std::string answer;  // handed to the page as a C string; good until the next call
}

extern "C" {

// "X Y" in the canvas's pixels, or "no: WHY".
EMSCRIPTEN_KEEPALIVE const char* rumble_press_point(const char* path) {
    rumble::PlaySession* session = rumble::PlaySession::current();
    eng::Vec2 pixel{0};
    const std::string why =
        session ? rumble::ScriptRunner::press_point(session->engine(), path, pixel) : "the game is not running";
    answer = why.empty() ? std::to_string(pixel.x) + " " + std::to_string(pixel.y) : "no: " + why;
    return answer.c_str();
}

// The saved integer under key, or fallback (also when the game is not running).
EMSCRIPTEN_KEEPALIVE int rumble_saved_int(const char* key, int fallback) {
    return rumble::PlaySession::current() ? eng::prefs().get_int(key, fallback) : fallback;
}

}  // extern "C"
