#pragma once
// Booting the game: one engine with every system, the content, the save file
// and the device settings, the launch scene active. The headless runner steps
// it with a fixed frame; the window will step it with real time.
//
// The game owns the engine's services (content, preference store, clock,
// device) and installs them for its lifetime, handing them the game's identity;
// they outlive the engine, so objects still reach them while it tears down.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/identity.h"
#include "platform/clock/date_time.h"

namespace eng {
class Content;
class Engine;
struct LogLine;
}  // namespace eng

namespace rumble {

struct GameOptions {
    std::uint64_t seed = 1;
    std::optional<std::filesystem::path> prefs_path;  // default: the user's data folder
    // A fresh save kept in memory only: no file is read or written (balance
    // runs, tests). prefs_path is then not used.
    bool prefs_in_memory = false;
    std::optional<std::filesystem::path> content_dir;
    // Content already read, to read from instead of a cache of the game's own
    // (content_dir is then not used): games played one after another in one
    // process (a balance worker's) read and check each file once. The cache
    // holds only what the files say, never what a game made of it.
    std::shared_ptr<eng::Content> content;
    bool offline = false;
    std::string ads = "fill";  // fill, nofill, fail-load, fail-show
    bool silent_audio = true;  // headless runs and tests never touch the sound card
    float frame_time = 1.0f / 60.0f;
    // The moment the game's clock starts at (--clock), running on with the
    // game's frames; none: the machine's local time.
    std::optional<eng::DateTime> clock;
};

// Content folder from the option, $RUMBLE_CONTENT_DIR, or the source tree's.
std::filesystem::path content_folder(const GameOptions& options);

class Game {
public:
    explicit Game(const GameOptions& options, const GameIdentity& identity = game_identity());
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Loads the launch scene; false (with the reason logged) if it cannot.
    bool boot();
    void step(float real_dt);
    // Runs `seconds` of game time in frames of the fixed frame time. Stops
    // early, false, when a scene fails to load (the game could only sit on the
    // scene it is in); failure() then says why.
    bool run_headless(double seconds);
    const std::string& failure() const;
    // Changes the preference store still holds because it never reached the
    // save file (it could not be opened, or every commit failed): after
    // shutdown() this means the run's progress is lost, which a headless run
    // reports as a failure.
    bool unsaved() const;
    const std::filesystem::path& save_file() const;
    void shutdown();

    eng::Engine& engine() { return *engine_; }
    const GameOptions& options() const { return options_; }

private:
    struct Services;

    GameOptions options_;
    // Declared before the engine so that it goes after it, whatever happens.
    std::unique_ptr<Services> services_;
    std::unique_ptr<eng::Engine> engine_;
};

// The headless runner's printing: one line per log line and per scene switch.
std::string format_log_line(const eng::LogLine& line);
// "victory" or "defeat" once the match controller has ended the match and its
// end panel shows; null while it plays on (or outside a match). `rumble match`
// ends there and so does `rumble play --hash`.
const char* shown_match_end();
std::string format_scene_line(double game_time, int index, const std::string& name);

}  // namespace rumble
