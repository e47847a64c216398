/*
 * Reads the options of `run` and plays the game without a window, either for a number of seconds
 * or for as long as a script lasts. run() settles every refusal first, then hooks up the printed
 * log, builds the game, boots it, plays, and shuts it down. The hash and the check for unsaved
 * changes come after the shutdown. Every failed run shuts down or stops early, says why on `err`
 * and returns a failing exit code.
 */
#include "app/run_cli.h"

#include <cstdio>

#include "app/command_args.h"
#include "app/exit_codes.h"
#include "app/printed_log.h"
#include "app/script_runner.h"
#include "platform/clock/clock.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/physics/world_hash.h"
#include "platform/render/ui_pointer.h"

namespace rumble {

RunCli::RunCli(CLI::App& app) {
    cmd_ = app.add_subcommand("run", "Play the game (headless: a fixed-step run that prints the log)");
    cmd_->add_flag("--headless", headless_, "No window: fixed frames, the log printed with game time");
    auto* seconds = cmd_->add_option("--seconds", seconds_, "Seconds of game time to run (default 10)");
    seconds->check(seconds_check());
    script_opt_ = cmd_->add_option("--script", script_,
                                   "Play this script (see README.md, \"Play scripts\"); the run lasts as long as it");
    // A script sets its own length, so giving --seconds as well is a parse error. The default of
    // 10 does not count as given.
    script_opt_->check(non_empty("script"))->excludes(seconds);
    size_opt_ = cmd_->add_option("--size", size_,
                                 "With --script: the screen the interface is laid out on, WIDTHxHEIGHT "
                                 "(default 1280x720)");
    size_opt_->check(pixel_size_check())->needs(script_opt_);
    cmd_->add_option("--seed", seed_, "Seed of the gameplay random source (default 1)")->check(seed_check());
    prefs_opt_ = cmd_->add_option("--prefs", prefs_, "Save file to use instead of the user's");
    prefs_opt_->check(non_empty("save file"));
    cmd_->add_option("--content", content_, "Content folder")->check(CLI::ExistingDirectory);
    cmd_->add_flag("--offline", options_.offline, "The internet is not reachable");
    cmd_->add_flag("--hash", print_hash_, "Print the world's hash at the end: a last line \"hash <16 hex digits>\"");
    cmd_->add_option("--ads", options_.ads, "How the simulated ad network answers")->check(ads_check());
    clock_opt_ = cmd_->add_option("--clock", clock_,
                                  "Start the game's clock at this local date and time (\"2027/01/04 10:30:00\"); it "
                                  "runs on with the game's frames")
                     ->check(clock_check());
}

int RunCli::run(std::ostream& out, std::ostream& err) const {
    if (!headless_) {
        err << "rumble run plays headless only (--headless); the window is rumble play\n"
               "Run with --help for more information.\n";
        return kExitRefused;
    }
    GameOptions options = options_;
    // The option checks run on values given on the command line, not on the defaults "1" and "10",
    // so a new default must parse by itself or these dereferences break.
    options.seed = *parse_seed(seed_);  // both checked while parsing
    const double seconds = *parse_seconds(seconds_);
    if (prefs_opt_->count() > 0) options.prefs_path = prefs_;
    if (!content_.empty()) options.content_dir = content_;
    if (clock_opt_->count() > 0) options.clock = eng::parse_clock_setting(clock_);
    // A script is read whole before anything runs: a line it cannot read
    // refuses the run.
    std::optional<Script> script;
    if (script_opt_->count() > 0) {
        std::string why;
        script = read_script(script_, &why);
        if (!script) {
            err << why << "\n";
            return kExitRefused;
        }
    }

    // The log and the scene lines go straight to standard output as they
    // come; `out` is flushed first so nothing of ours overtakes them.
    out.flush();
    // Declared before the game, so it is destroyed after it: lines logged while the game is built
    // or torn down are printed too.
    PrintedLog printed;
    Game game(options);
    // Added before boot() so that a scene activated during the boot gets its line as well.
    game.engine().scene_activated.add([&game](eng::Scene& s) {
        std::puts(format_scene_line(game.engine().time().time, s.build_index(), s.name()).c_str());
    });
    if (script) {
        // The interface laid out on a screen nobody sees, so the script's
        // taps land where a player's would.
        game.engine().add_system<eng::UiPointer>();
        if (size_opt_->count() > 0) {
            const PixelSize size = *parse_pixel_size(size_);
            // ScriptRunner reads this size back when it works out where to touch, so the layout
            // and the touches agree.
            game.engine().system<eng::InputSystem>()->input().set_screen_size(
                {static_cast<float>(size.width), static_cast<float>(size.height)});
        }
    }
    if (!game.boot()) {
        std::fflush(stdout);
        err << "rumble: the launch scene did not load: " << game.failure() << "\n";
        return kExitFailed;
    }
    bool played = true;
    if (script) {
        ScriptRunner runner(std::move(*script), game.engine());
        // before_frame() puts a step's touches into the input, and the step() after it lets the
        // game react. Leaving by either break keeps the runner's state at Running, which the test
        // below counts as not passed.
        while (runner.before_frame() == ScriptRunner::State::Running) {
            if (game.engine().quit_requested()) break;
            game.step(options.frame_time);
            if (!game.failure().empty()) break;
        }
        if (runner.state() != ScriptRunner::State::Passed) {
            game.shutdown();
            // Standard output is buffered; flushing it puts the log ahead of the error where both
            // go to one terminal.
            std::fflush(stdout);
            // The script's own failure comes first. Otherwise the loop was left by a break: a
            // failure text means the game stopped, and none means it quit before the script was
            // through.
            if (runner.state() == ScriptRunner::State::Failed) err << runner.failure() << "\n";
            else if (!game.failure().empty())
                err << "rumble: the run stopped at " << game.engine().time().time << " s, script line "
                    << runner.line() << ": " << game.failure() << "\n";
            else
                err << "rumble: the game quit at script line " << runner.line() << "\n";
            return kExitFailed;
        }
    } else {
        played = game.run_headless(seconds);
    }
    game.shutdown();
    if (!played) {
        std::fflush(stdout);
        err << "rumble: the run stopped at " << game.engine().time().time << " s: " << game.failure() << "\n";
        return kExitFailed;
    }
    // Last line: the world as the run left it, to compare runs from outside.
    if (print_hash_) std::printf("hash %s\n", eng::hash_text(eng::world_hash(game.engine())).c_str());
    // A run that played to its end still fails here if its changes are not in the file. The hash
    // has been printed by then.
    if (game.unsaved()) {
        std::fflush(stdout);
        err << "rumble: the run's changes never reached the save file " << game.save_file()
            << " (the reason is in the log above); nothing of this run was saved\n";
        return kExitFailed;
    }
    return kExitDone;
}

}  // namespace rumble
