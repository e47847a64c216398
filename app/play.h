#pragma once
// `rumble play`: the game in a window. The frame loop runs on real time (the
// engine still moves physics in fixed steps and the window draws between
// them); the options choose where to start, may hand the player's controls to
// the autopilot, and can take screenshots at chosen moments and then quit,
// for tests and the docs.
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/game.h"
#include "app/play_script.h"

namespace eng {
class Engine;
class UiPointer;
class Window;
class WindowSystem;
}  // namespace eng

namespace rumble {

// When a screenshot is taken: at a game time, or a delay after the first
// landed hit, the first knock-out, or an object (a path such as
// "Canvas/LevelCompletePanel") first showing.
struct ShotMoment {
    enum class Kind { Time, Hit, Knockout, Shown };
    Kind kind = Kind::Time;
    double seconds = 0;  // the game time, or the delay after the event
    std::string path;    // Shown: the object
};

// Reads "S", "hit[+S]", "knockout[+S]" or "shown:PATH[+S]" (S in seconds of
// game time, 0 to a million); nullopt, with `why` saying what is accepted, otherwise.
std::optional<ShotMoment> parse_shot_moment(std::string_view text, std::string* why = nullptr);

struct Shot {
    ShotMoment when;
    std::string file;  // PNG
};

struct PlayOptions {
    GameOptions game;
    std::optional<int> map, level;  // start straight in that match
    std::vector<Shot> shots;        // taken in any order; the run quits once all are written (with no script)
    bool autopilot = false;         // the autopilot works the player's controls, as in `rumble match`
    // Every frame is one of the game's fixed frames, however long drawing
    // takes: with a seed and the autopilot, the match is the headless one.
    bool fixed_frame = false;
    // At the end of the match (its end panel shows) print "outcome" and the
    // scene's "hash" as `rumble match` does, then quit.
    bool print_hash = false;
    int width = 1280, height = 720;
    bool log = false;  // the whole log and the scene lines; else only warnings and errors
    // Played against the window's frames (script_runner.h); the run quits when
    // it has passed, and fails with its line when it fails.
    std::optional<Script> script;
};

// The game, its window and the window's systems, stepped one frame at a
// time: the loop of `rumble play`, and the window tests' way in.
class PlaySession {
public:
    // Throws std::runtime_error saying why when no window can be opened.
    explicit PlaySession(const PlayOptions& options);
    ~PlaySession();
    PlaySession(const PlaySession&) = delete;
    PlaySession& operator=(const PlaySession&) = delete;

    // Boots to the launch scene, then loads the match the options name; false
    // (failure() says why) when the launch scene does not load.
    bool boot();
    // One frame: the window's events, then a step of `real_dt` seconds (the
    // game's frame with fixed_frame), then the frame time reported.
    void frame(double real_dt);

    Game& game() { return *game_; }
    eng::Engine& engine();
    eng::Window& window() { return *window_; }
    eng::WindowSystem& drawing() { return *drawing_; }
    eng::UiPointer& pointer() { return *pointer_; }
    // The session open now, if any (one window at a time): for the page's
    // own calls in the browser build, which come between frames.
    static PlaySession* current();

private:
    PlayOptions options_;
    std::unique_ptr<eng::Window> window_;
    std::unique_ptr<Game> game_;
    eng::UiPointer* pointer_ = nullptr;
    eng::WindowSystem* drawing_ = nullptr;
};

// Plays until the window closes (or every screenshot is written). Returns the
// command's exit code (exit_codes.h): done; failed when the game stopped on an
// error or a screenshot could not be written; refused when the game scene has
// no such map or level; no window when none could be opened, or when there is
// no display and no screenshot was asked for (a game nobody can see would
// only burn the processors). The reason goes to `err`.
int play(const PlayOptions& options, std::ostream& out, std::ostream& err);

}  // namespace rumble
