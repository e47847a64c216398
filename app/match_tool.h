#pragma once
// `rumble match`: one whole match played headless. It boots the game as a
// player starts it, waits for the main menu, makes the play selection (map,
// level, chapter, character) as the selection screens would, loads the game
// scene through the scene manager and lets the autopilot play the player's
// fighter (or, with --computer, the computer fighter's own rule) until the
// level-complete or the level-failed panel shows, or the time limit passes.
// Then it prints one summary.
#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "app/game.h"
#include "app/match_summary.h"
#include "app/printed_log.h"
#include "app/subcommand.h"

namespace rumble {

struct MatchRequest {
    int map = 0, level = 0;
    std::optional<int> character;  // default: the saved "SelectedPlayer", else 0
    double max_seconds = 300;      // of game time in the game scene
    bool idle = false;             // nobody touches the player's controls
    bool computer = false;         // the player's fighter fights as a computer fighter does (computer_player.h)
    bool log = false;              // print the engine log as it comes
    // Tracing, to find the first frame where two runs (two builds) part: every
    // trace_every frames from the match's first (frame 0, before any step) a
    // line "trace frame F hash H", and at frame trace_state_at the whole state
    // the hash folds (eng::scene_state_text), each line after "state frame F ".
    std::ostream* trace = nullptr;
    long long trace_every = 0;
    long long trace_state_at = -1;
};

// Why a match did not play. kExitRefused: the request names what the game does
// not have (a map, a level, a character); kExitFailed: the game could not play it.
struct MatchError : std::runtime_error {
    MatchError(int code, const std::string& why) : std::runtime_error(why), exit_code(code) {}
    int exit_code;
};

struct MatchResult {
    MatchSummary summary;
    // The match's changes never reached this save file (it could not be
    // opened or written); empty when they did or the save was in memory.
    std::string unsaved_file;
};

// One match in a game of its own, played a frame at a time (benchmarks watch
// it frame by frame; play_match plays it through).
class HeadlessMatch {
public:
    HeadlessMatch(const GameOptions& options, const MatchRequest& request);
    ~HeadlessMatch();
    HeadlessMatch(const HeadlessMatch&) = delete;
    HeadlessMatch& operator=(const HeadlessMatch&) = delete;

    // Boots the game, waits for the main menu, makes the play selection and
    // loads the game scene, whose first frame is next. Throws MatchError.
    void begin();
    // One frame of the match; false, without a frame, once it has ended.
    // Throws MatchError when the game cannot go on.
    bool step();
    // The summary of the match as it ended; shuts the game down.
    MatchResult finish();

    Game& game() { return *game_; }
    double match_seconds() const;  // game time since the game scene's start

private:
    struct Watch;
    MatchRequest request_;
    std::optional<PrintedLog> printed_;  // outlives the game: it prints the game's last lines
    std::unique_ptr<Game> game_;
    std::unique_ptr<Watch> watch_;
    long long frames_ = 0;
    std::optional<MatchOutcome> outcome_;
    void trace_frame();
};

// Plays one match through. Throws MatchError.
MatchResult play_match(const GameOptions& options, const MatchRequest& request);

// The command line of `rumble match`, added to `app` as a subcommand.
class MatchCli : public Subcommand {
public:
    explicit MatchCli(CLI::App& app);
    // Plays what was asked (after parsing); the exit code.
    int run(std::ostream& out, std::ostream& err) const override;

private:
    CLI::Option* prefs_opt_;
    std::string map_ = "0", level_ = "0", character_, seed_ = "1", max_seconds_ = "300", prefs_, content_;
    std::string ads_ = "fill";
    std::string trace_every_, trace_state_at_;
    bool offline_ = false, idle_ = false, computer_ = false, log_ = false, json_ = false, no_save_ = false;
};

}  // namespace rumble
