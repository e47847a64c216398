#pragma once
// A play script: the text `--script FILE` reads, one action a line, which
// script_runner.h then plays against the real frame loop. Reading it is all or
// nothing: a line that cannot be read refuses the whole file before the game
// starts, so a typo at line 40 never costs a run of 39 lines.
//
//   wait S                 S seconds of the game's clock pass
//   wait-scene N [S]       until scene N is active; fails after S seconds (60)
//   wait-shown PATH [S]    until the object is active in the hierarchy (same)
//   press PATH             a tap in the middle of the object's rectangle
//   type TEXT              TEXT typed on the keyboard into the field a press
//                          gave it (fails when no field has the keyboard)
//   erase N                N presses of backspace in that field
//   stick X Y S            the on-screen stick held at X, Y (-1..1) for S seconds
//   hold NAME S            the on-screen button "Fire1" or "Jump" held S seconds
//   autopilot on|off       the player's controls to the autopilot and back
//   expect-scene N         scene N is the active one
//   expect-shown PATH      the object is active in the hierarchy
//   expect-hidden PATH     it is not (or there is no such object)
//   expect-log TEXT        a log line containing TEXT came since the script began
//   expect-sound NAME      the sound player's sound NAME is playing now
//   expect-key KEY VALUE   the saved key holds VALUE as `rumble prefs get` prints
//                          it; VALUE `absent`: there is no such key
//   expect-text PATH = TEXT  the object's text widget shows TEXT
//   clock-forward D        the game's clock moves on D at once: a number with
//                          d, h, m or s (seconds when it has none): 25h, 90m
//
// `#` starts a comment wherever it stands; blank lines are skipped. A PATH is
// the object's names from its scene's root joined by "/", and runs to the end
// of the line (wait-shown: up to a last word that is a number); TEXT and VALUE
// run to the end of the line as well.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rumble {

enum class ScriptAction {
    Wait,
    WaitScene,
    WaitShown,
    Press,
    Type,
    Erase,
    Stick,
    Hold,
    Autopilot,
    ExpectScene,
    ExpectShown,
    ExpectHidden,
    ExpectLog,
    ExpectSound,
    ExpectKey,
    ExpectText,
    ClockForward,
};

inline constexpr double kScriptPatience = 60;  // wait-scene and wait-shown without a limit
inline constexpr double kScriptMaxSeconds = 1e6;

struct ScriptStep {
    int line = 0;  // 1-based, in the file
    ScriptAction action = ScriptAction::Wait;
    std::string text;        // the line as written, comment cut off
    std::string path;        // an object's path, the log text, the key, the button's name
    std::string value;       // expect-key's value
    double seconds = 0;      // how long, the wait's limit, or how far the clock moves
    double x = 0, y = 0;     // stick
    int scene = 0;           // wait-scene, expect-scene; erase: how many
    bool on = false;         // autopilot
};

struct Script {
    std::string file;  // as given, for the messages
    std::vector<ScriptStep> steps;
};

// The text of a script named `file`; on a line it cannot read, nullopt and
// `error` says "script FILE:LINE: " and what it found.
std::optional<Script> parse_script(std::string_view text, const std::string& file, std::string* error);
// The same from the file; one that cannot be read is refused likewise.
std::optional<Script> read_script(const std::filesystem::path& file, std::string* error);

}  // namespace rumble
