// What the browser build's page may ask the game between frames (its tests,
// its measurements and its own messages): where a person would tap to press
// an object or hold the stick, where the player's fighter stands, which sounds
// play, how long the last frame's drawing took, a quality level to draw at
// (for measurements), and a saved value. Only the browser
// build compiles this file.
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "app/play.h"
#include "app/script_runner.h"
#include "combat/fighter_controller.h"
#include "combat/heading.h"
#include "combat/redirector.h"
#include "platform/audio/audio_system.h"
#include "platform/camera/camera.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/math/math.h"
#include "platform/device/device.h"
#include "platform/prefs/prefs.h"
#include "platform/render/quality_levels.h"
#include "platform/render/window_system.h"

namespace {
std::string answer;  // handed to the page as a C string; good until the next call

const char* pixel_answer(const std::string& why, eng::Vec2 pixel) {
    answer = why.empty() ? std::to_string(pixel.x) + " " + std::to_string(pixel.y) : "no: " + why;
    return answer.c_str();
}
}  // namespace

extern "C" {

// "X Y" in the canvas's pixels, or "no: WHY".
EMSCRIPTEN_KEEPALIVE const char* rumble_press_point(const char* path) {
    rumble::PlaySession* session = rumble::PlaySession::current();
    eng::Vec2 pixel{0};
    return pixel_answer(
        session ? rumble::ScriptRunner::press_point(session->engine(), path, pixel) : "the game is not running", pixel);
}

// Where a thumb holds the on-screen stick pushed to (x, y), -1..1 each way
// and up positive: "X Y" in the canvas's pixels, or "no: WHY".
EMSCRIPTEN_KEEPALIVE const char* rumble_stick_point(float x, float y) {
    rumble::PlaySession* session = rumble::PlaySession::current();
    eng::Vec2 pixel{0};
    return pixel_answer(session ? rumble::ScriptRunner::stick_point(session->engine(), {x, y}, pixel)
                                : "the game is not running",
                        pixel);
}

// Where the player's fighter stands and which way the camera looks, on the
// ground: "X Z RX RZ AX AZ", the fighter's body at (X, Z), the camera's right
// along (RX, RZ) and its ahead along (AX, AZ), the ways a push of the stick
// to the right and up sends the fighter. "no: WHY" while there is none.
EMSCRIPTEN_KEEPALIVE const char* rumble_player_ground() {
    rumble::PlaySession* session = rumble::PlaySession::current();
    if (!session) return (answer = "no: the game is not running").c_str();
    eng::Object* body = nullptr;
    session->engine().track<rumble::Redirector>().for_each_active([&](rumble::Redirector& r) {
        if (!body && r.fighterController) body = r.Body.get();
    });
    if (!body) return (answer = "no: the player has no fighter").c_str();
    eng::Camera* camera = eng::Camera::main();
    if (!camera) return (answer = "no: no camera shows the match").c_str();
    const eng::Quat heading = rumble::heading_of(camera->transform().rotation());
    const eng::Vec3 at = body->transform().position();
    const eng::Vec3 right = heading * eng::Vec3{1, 0, 0}, ahead = heading * eng::Vec3{0, 0, 1};
    char text[160];
    std::snprintf(text, sizeof text, "%.4f %.4f %.4f %.4f %.4f %.4f", at.x, at.z, right.x, right.z, ahead.x, ahead.z);
    return (answer = text).c_str();
}

// The sound the game sends out: "DEVICE|NAME NAME ...", the output device
// ("silent" when none opened) and the sound player's named sounds playing now.
EMSCRIPTEN_KEEPALIVE const char* rumble_sounds() {
    rumble::PlaySession* session = rumble::PlaySession::current();
    if (!session) return (answer = "no: the game is not running").c_str();
    const eng::AudioSystem* audio = session->engine().system<eng::AudioSystem>();
    answer = (audio ? audio->device_name() : std::string("none")) + "|";
    for (const std::string& name : rumble::ScriptRunner::playing_sounds()) answer += name + " ";
    return answer.c_str();
}

// The last frame's drawing in milliseconds, as the game measured it (the
// page times the whole frame itself).
EMSCRIPTEN_KEEPALIVE double rumble_last_draw_ms() {
    rumble::PlaySession* session = rumble::PlaySession::current();
    return session ? session->drawing().last_draw_ms() : 0.0;
}

// Draws from the next frame on at this quality level (0 Low .. 3 Ultra), as
// the settings panel would, but saves nothing: for the page's measurements.
EMSCRIPTEN_KEEPALIVE void rumble_set_quality(int level) {
    if (rumble::PlaySession::current()) eng::device().set_quality_level(eng::clamp_quality_level(level));
}

// The saved integer under key, or fallback (also when the game is not running).
EMSCRIPTEN_KEEPALIVE int rumble_saved_int(const char* key, int fallback) {
    return rumble::PlaySession::current() ? eng::prefs().get_int(key, fallback) : fallback;
}

}  // extern "C"
