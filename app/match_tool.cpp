/*
 * Runs a match without a window and reports how it ended. MatchCli turns the command line into
 * GameOptions and a MatchRequest; play_match then drives a HeadlessMatch through begin, step until
 * it returns false, and finish, in that order. A scene callback records when the game scene came
 * up, and the match's times are measured from there. The selection and the match counters live in
 * static members of other classes, not in the match object. Failures travel as MatchError, whose
 * code becomes the exit code.
 */
#include "app/match_tool.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>

#include "app/autopilot.h"
#include "app/command_args.h"
#include "app/computer_player.h"
#include "app/exit_codes.h"
#include "app/match_selection.h"
#include "combat/match_stats.h"
#include "economy/player_sel_manager.h"
#include "match/game_manager.h"
#include "match/loading.h"
#include "match/lvl_manager.h"
#include "match/ui_manager.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/world_hash.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"
#include "progression/app_controller.h"

namespace rumble {

namespace {

constexpr int kMenuScene = 1, kGameScene = 3;
// Game seconds the launch (ads, splash) and the game scene's load may take
// before the run gives up on them.
constexpr double kLaunchSeconds = 120, kLoadSeconds = 120;
// A match whose time stands still (a time scale left at 0) still ends: after
// this many times its limit in frames.
constexpr double kStillTimeFactor = 20;

using Clock = std::chrono::steady_clock;

// Steps frames until `done`, at most `seconds` of frames; a scene that failed
// to load or a quit ends the match.
void step_until(Game& game, const std::function<bool()>& done, double seconds, const char* never) {
    // The limit is a number of frames, not a reading of the game's clock, so it runs out even if
    // game time stands still. At half a second a frame, 120 s would be 240 steps. Since done() is
    // tested before the count, a condition met by the last allowed step still succeeds.
    const auto frames = static_cast<long long>(seconds / game.options().frame_time);
    for (long long i = 0; !done(); ++i) {
        if (i >= frames) throw MatchError(kExitFailed, never);
        game.step(game.options().frame_time);
        if (!game.failure().empty())
            throw MatchError(kExitFailed, "the run stopped at " + std::to_string(game.engine().time().time) +
                                    " s: " + game.failure());
        if (game.engine().quit_requested()) throw MatchError(kExitFailed, "the game quit before the match began");
    }
}

// Victory or defeat once the match controller has ended the match and its
// end panel shows; nothing while it plays on.
std::optional<MatchOutcome> ended() {
    // Null means that no end panel shows yet. The text has to be spelled as outcome_name spells
    // it; another word would read as a match still being played.
    const char* end = shown_match_end();
    return end ? parse_outcome(end) : std::nullopt;
}

}  // namespace

// What the engine's scene switches told the match: the game scene is up, when,
// and whether its maps hold the map and level asked for.
struct HeadlessMatch::Watch {
    bool game_scene_up = false;
    double start_time = 0;
    Clock::time_point start_wall;
    std::string refused;
    eng::Connection connection;
};

HeadlessMatch::HeadlessMatch(const GameOptions& options, const MatchRequest& request) : request_(request) {
    // Comes before the game is made, so that lines logged while it is being built are printed too.
    if (request.log) printed_.emplace();
    game_ = std::make_unique<Game>(options);
    watch_ = std::make_unique<Watch>();
    eng::Engine& engine = game_->engine();
    // Connected before begin boots the game, so the scenes ahead of the game scene are logged as
    // well. A refusal is stored in the watch, not thrown from inside the engine's callback; begin
    // raises it once the step has returned.
    watch_->connection = engine.scene_activated.connect([this, &engine](eng::Scene& s) {
        if (request_.log) std::puts(format_scene_line(engine.time().time, s.build_index(), s.name()).c_str());
        if (s.build_index() != kGameScene) return;
        watch_->game_scene_up = true;
        watch_->start_time = engine.time().time;
        watch_->start_wall = Clock::now();
        // Before the scene's first frame, when the match controller would
        // reach for the map.
        watch_->refused = check_selection(engine, request_.map, request_.level);
    });
}

HeadlessMatch::~HeadlessMatch() {
    // The callback holds this object and writes through watch_, so it is cut off before the game
    // is torn down. After finish this is a second disconnect.
    if (watch_) watch_->connection.disconnect();
    game_.reset();  // before the printed log goes
}

// With the game scene up at 12 s and the engine's clock at 45 s, this gives 33. It means nothing
// until begin has seen the scene start.
double HeadlessMatch::match_seconds() const { return game_->engine().time().time - watch_->start_time; }

// Has to return before step or finish is called, because both measure from the start it waits for.
// The selection is written between the menu's arrival and the game scene's load, so it is in place
// when that scene starts.
void HeadlessMatch::begin() {
    Game& game = *game_;
    eng::Engine& engine = game.engine();
    if (!game.boot()) throw MatchError(kExitFailed, "the launch scene did not load: " + game.failure());
    auto& scenes = *engine.system<eng::SceneManager>();
    step_until(game, [&] { return scenes.active_index() == kMenuScene; }, kLaunchSeconds,
               "the main menu never came up (the launch waits for the ad service: try --offline)");

    // The play selection, as the selection screens leave it.
    AppController::SelectedEnvironment = request_.map;
    AppController::SelectedLevelId = request_.level;
    // Map 0 groups its levels in tens: level 27 belongs to chapter 2. For other maps the chapter
    // is left as it was.
    if (request_.map == 0) AppController::SelectedChapter = request_.level / 10;
    // A requested character wins over the saved one. MatchCli has already limited --character to
    // 0..12, so on the command line's path the range test below is there for the saved value.
    int character = request_.character ? *request_.character : eng::prefs().get_int("SelectedPlayer", 0);
    if (character < 0 || character >= kCharacters)
        throw MatchError(kExitRefused, "the save's \"SelectedPlayer\" is " + std::to_string(character) +
                                ", not a character from 0 to 12: choose one with --character");
    PlayerSelManager::selectedPlayer = character;

    // The game scene loads as a scene loader loads it: held at 0.9 until the
    // ad service's start gate is open.
    auto load = scenes.load_scene_async(kGameScene);
    // Set before the first step, so the scene cannot activate ahead of the gate.
    load->allow_scene_activation = false;
    // The condition has a side effect: it is also what lets the scene activate. Progress held at
    // 0.9 gives 0.9 / 0.9 = 1 and passes, while 0.8 gives about 0.89 and waits. The wait itself
    // ends when the scene callback has run, not when activation is allowed.
    step_until(game, [&] {
            if (!load->allow_scene_activation && load->progress() / 0.9f >= 0.9f && StartGateOpen())
                load->allow_scene_activation = true;
            return watch_->game_scene_up;
        }, kLoadSeconds, "the game scene never came up");
    if (!watch_->refused.empty()) throw MatchError(kExitRefused, watch_->refused);
    // If a request sets both computer and idle, computer wins; the command line does not allow the
    // pair.
    if (request_.computer)
        add_computer_player(engine);
    else if (!request_.idle)
        add_autopilot(engine);
    // This is frame 0, traced before the first step.
    trace_frame();
}

void HeadlessMatch::trace_frame() {
    if (!request_.trace) return;
    eng::Engine& engine = game_->engine();
    std::ostream& out = *request_.trace;
    // The first test also keeps the remainder from dividing by zero when just the state dump was
    // asked for. With trace_every 50, frames 0, 50 and 100 print a line.
    if (request_.trace_every > 0 && frames_ % request_.trace_every == 0)
        out << "trace frame " << frames_ << " hash " << eng::hash_text(eng::scene_hash(engine)) << "\n";
    if (frames_ == request_.trace_state_at) {
        const std::string text = eng::scene_state_text(engine);
        const std::string head = "state frame " + std::to_string(frames_) + " ";
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = text.find('\n', at);
            out << head << text.substr(at, end - at) << "\n";
            at = end + 1;
        }
    }
}

bool HeadlessMatch::step() {
    // Once an outcome is set, further calls change nothing and step no frame.
    if (outcome_) return false;
    // Asked before the time limit, so a match won on the very frame that uses up its time counts
    // as a victory.
    if (auto o = ended()) {
        outcome_ = *o;
        return false;
    }
    const float dt = game_->options().frame_time;
    // Game time is scaled, so it may run slower than the frames do or stop. The second test counts
    // frames instead: for a limit of 300 s it gives up after 6000 s worth of them.
    if (match_seconds() >= request_.max_seconds ||
        frames_ >= static_cast<long long>(kStillTimeFactor * request_.max_seconds / dt)) {
        outcome_ = MatchOutcome::TimeLimit;
        return false;
    }
    game_->step(dt);
    ++frames_;
    trace_frame();
    // Checked after the trace, so the frame on which the game failed still has its trace line.
    if (!game_->failure().empty())
        throw MatchError(kExitFailed, "the match stopped at " + std::to_string(match_seconds()) + " s: " + game_->failure());
    if (game_->engine().quit_requested()) throw MatchError(kExitFailed, "the game quit in the middle of the match");
    return true;
}

// Everything the summary needs is read while the game is still up, and the shutdown comes after.
// Called before an outcome is set, it reports the time limit.
MatchResult HeadlessMatch::finish() {
    eng::Engine& engine = game_->engine();
    MatchResult result;
    MatchSummary& s = result.summary;
    s.outcome = outcome_.value_or(MatchOutcome::TimeLimit);
    s.game_seconds = match_seconds();
    s.wall_seconds = std::chrono::duration<double>(Clock::now() - watch_->start_wall).count();
    s.spawned = MatchStats::spawned;
    s.falls = MatchStats::falls;
    s.hits = MatchStats::hits;
    s.knockouts = MatchStats::knockouts;
    s.player_team_knockouts = MatchStats::player_team_knockouts;
    s.coins_paid = MatchStats::coins_paid;
    s.map = request_.map;
    s.progress = eng::prefs().get_int("uLevels" + std::to_string(request_.map), 0);
    s.hash = eng::scene_hash(engine);
    // Cut off first, so that the shutdown cannot reach the callback and move the recorded start.
    watch_->connection.disconnect();
    game_->shutdown();
    // Asked after the shutdown, because that is when the last changes are committed to the save.
    if (game_->unsaved()) result.unsaved_file = game_->save_file().string();
    return result;
}

// If begin or step throws, finish is skipped: there is no summary, and the destructor alone
// disposes of the game.
MatchResult play_match(const GameOptions& options, const MatchRequest& request) {
    HeadlessMatch match(options, request);
    match.begin();
    while (match.step()) {
    }
    return match.finish();
}

// CLI11 keeps references to the members bound here, so this object must stay in place until
// parsing is done. Numbers are held as text, checked during parsing and converted in run, so the
// limits in both places have to agree.
MatchCli::MatchCli(CLI::App& app) {
    cmd_ = app.add_subcommand("match", "Play one match headless with the autopilot (or --computer) and print its summary");
    cmd_->add_option("--map", map_, "Map number (default 0)")->check(whole_check(0, kMaxMap));
    cmd_->add_option("--level", level_, "Level number within the map, from 0 (default 0)")->check(whole_check(0, kMaxLevel));
    cmd_->add_option("--character", character_, "Character 0..12 (default: the saved \"SelectedPlayer\", else 0)")
        ->check(whole_check(0, kCharacters - 1));
    cmd_->add_option("--seed", seed_, "Seed of the gameplay random source (default 1)")->check(seed_check());
    // Kept as a member because run asks its count to tell whether a save file was named.
    prefs_opt_ = cmd_->add_option("--prefs", prefs_, "Save file to use instead of the user's");
    prefs_opt_->check(non_empty("save file"));
    cmd_->add_flag("--no-save", no_save_, "Play from a fresh save kept in memory: no file is read or written")
        ->excludes(prefs_opt_);
    cmd_->add_option("--ads", ads_, "How the simulated ad network answers")
        ->check(ads_check());
    cmd_->add_flag("--offline", offline_, "The internet is not reachable");
    cmd_->add_option("--max-seconds", max_seconds_, "Game seconds after which the match ends by the time limit "
                                                    "(default 300)")->check(seconds_check());
    auto* idle = cmd_->add_flag("--idle", idle_, "Leave the player's controls untouched (no autopilot)");
    cmd_->add_flag("--computer", computer_, "The player's fighter fights by the computer fighters' rule "
                                            "(no autopilot): a match of computer against computer")
        ->excludes(idle);
    cmd_->add_flag("--log", log_, "Print the engine log as it comes, as `rumble run` does");
    cmd_->add_flag("--json", json_, "Print the summary as one JSON object");
    cmd_->add_option("--content", content_, "Content folder")->check(CLI::ExistingDirectory);
    cmd_->add_option("--trace", trace_every_, "Print the scene hash every N frames from the match's first "
                                              "(to diff two builds' runs)")->check(whole_check(1, 1000000));
    cmd_->add_option("--trace-state", trace_state_at_, "At frame F of the match print every body and object "
                                                       "the hash counts")->check(whole_check(0, 100000000));
}

int MatchCli::run(std::ostream& out, std::ostream& err) const {
    GameOptions options;
    options.seed = *parse_seed(seed_);  // every value was checked while parsing
    if (prefs_opt_->count() > 0) options.prefs_path = prefs_;
    options.prefs_in_memory = no_save_;
    if (!content_.empty()) options.content_dir = content_;
    options.offline = offline_;
    options.ads = ads_;
    MatchRequest request;
    request.map = *parse_whole(map_, 0, kMaxMap);
    request.level = *parse_whole(level_, 0, kMaxLevel);
    if (!character_.empty()) request.character = *parse_whole(character_, 0, kCharacters - 1);
    request.max_seconds = *parse_seconds(max_seconds_);
    request.idle = idle_;
    request.computer = computer_;
    request.log = log_;
    // Either trace option sets the stream, and trace_frame does nothing without it. Trace lines
    // share it with the summary, so with --json the object is not the sole output.
    if (!trace_every_.empty() || !trace_state_at_.empty()) request.trace = &out;
    if (!trace_every_.empty()) request.trace_every = *parse_whole(trace_every_, 1, 1000000);
    if (!trace_state_at_.empty()) request.trace_state_at = *parse_whole(trace_state_at_, 0, 100000000);
    try {
        MatchResult r = play_match(options, request);
        if (json_)
            out << summary_json(r.summary).dump() << "\n";
        else
            out << format_summary(r.summary);
        out.flush();
        // The summary is printed even when saving failed, since the match itself was played; the
        // exit code tells a script that the save did not keep it.
        if (!r.unsaved_file.empty()) {
            err << "rumble match: the match's changes never reached the save file " << r.unsaved_file
                << "; nothing of this match was saved\n";
            return kExitFailed;
        }
        return kExitDone;
    } catch (const MatchError& e) {
        // The scene log goes through C stdio and the rest through out, so both are flushed to put
        // the reason after the lines that led up to it. Other exceptions pass through to the
        // caller.
        std::fflush(stdout);
        out.flush();
        err << "rumble match: " << e.what() << "\n";
        return e.exit_code;
    }
}

}  // namespace rumble
