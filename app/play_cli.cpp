/*
 * Declares the options of the `play` subcommand and turns what the parser stored into the
 * PlayOptions that play() runs on. Flags and --ads are written straight into parsed_, while the
 * other options are kept as text in strings of their own, vetted by checks at parse time.
 * options() then starts from a copy of parsed_ and converts those strings, so it can be relied on
 * only after a successful parse. run() adds the script, if one was named, and starts the game.
 */
#include "app/play_cli.h"

#include "platform/clock/clock.h"

#include "app/command_args.h"
#include "app/exit_codes.h"

namespace rumble {

// The parser keeps references to the members bound here and writes to them later, when the command
// line is parsed, so this object has to stay alive and in place until then.
PlayCli::PlayCli(CLI::App& app) {
    cmd_ = app.add_subcommand("play", "Play the game in a window");
    map_opt_ = cmd_->add_option("--map", map_, "Start straight in a match on this map (0..)")
                   ->check(whole_check(0, kMaxMap));
    cmd_->add_option("--level", level_, "The level of that map (0-based, default 0)")
        ->check(whole_check(0, kMaxLevel))
        ->needs(map_opt_);
    prefs_opt_ = cmd_->add_option("--prefs", prefs_, "Save file to use instead of the user's");
    prefs_opt_->check(non_empty("save file"));
    cmd_->add_option("--content", content_, "Content folder")->check(CLI::ExistingDirectory);
    cmd_->add_option("--ads", parsed_.game.ads, "How the simulated ad network answers")->check(ads_check());
    clock_opt_ = cmd_->add_option("--clock", clock_,
                                  "Start the game's clock at this local date and time (\"2027/01/04 10:30:00\"); it "
                                  "runs on with the game's frames")
                     ->check(clock_check());
    cmd_->add_flag("--offline", parsed_.game.offline, "The internet is not reachable");
    auto* shot_file = cmd_->add_option("--screenshot", shot_path_, "PNG file for --screenshot-at")
                          ->check(non_empty("screenshot"));
    shot_at_opt_ = cmd_->add_option("--screenshot-at", shot_at_,
                                    "Write a screenshot after this many seconds of game time, then quit")
                       ->check(seconds_check(0, kMaxSeconds));
    // Each of the two options requires the other, so one alone is refused. The links come last
    // because needs() takes the pointers that both add_option calls returned.
    shot_at_opt_->needs(shot_file);
    shot_file->needs(shot_at_opt_);
    size_opt_ = cmd_->add_option("--size", size_, "Window size in pixels, WIDTHxHEIGHT (default 1280x720)")
                    ->check(pixel_size_check());
    cmd_->add_option("--shot", shots_,
                     "WHEN=FILE: a screenshot at a moment, then quit once every one is written (repeatable). "
                     "WHEN is seconds of game time, or hit, knockout or shown:PATH (an object such as "
                     "Canvas/LevelCompletePanel first showing), each with an optional delay: knockout+0.8")
        ->check([](const std::string& text) -> std::string {
            // The first `=` is the divider, so a file name may hold more of them but WHEN may not:
            // `8=a=b.png` is the moment 8 and the file a=b.png. options() must split at the same
            // place.
            auto eq = text.find('=');
            if (eq == std::string::npos || eq + 1 == text.size()) return "give WHEN=FILE, for instance 8=shot.png";
            std::string why;
            return parse_shot_moment(std::string_view(text).substr(0, eq), &why) ? "" : why;
        });
    cmd_->add_flag("--autopilot", parsed_.autopilot, "The autopilot works the player's controls, as in rumble match");
    cmd_->add_option("--seed", seed_, "Seed of the gameplay random source (default 1)")->check(seed_check());
    cmd_->add_flag("--fixed-frame", parsed_.fixed_frame,
                   "Every frame is one fixed frame of game time however long it takes to draw: with a seed "
                   "and the autopilot, the match plays as rumble match plays it");
    cmd_->add_flag("--hash", parsed_.print_hash,
                   "With --map: at the match's end print its outcome and hash as rumble match does, then quit");
    cmd_->add_option("--script", script_, "Play this script in the window (see README.md, \"Play scripts\"), then quit")
        ->check(non_empty("script"));
    cmd_->add_flag("--log", parsed_.log, "Print the whole log and the scene switches (default: warnings and errors)");
}

PlayOptions PlayCli::options() const {
    PlayOptions options = parsed_;  // every value below was checked while parsing
    // A level is set only along with a map; level_ starts as "0", so `--map 3` alone gives map 3,
    // level 0. The ranges repeat those of the constructor's checks, which is what lets the results
    // be dereferenced untested: change both together.
    if (map_opt_->count() > 0) {
        options.map = *parse_whole(map_, 0, kMaxMap);
        options.level = *parse_whole(level_, 0, kMaxLevel);
    }
    if (prefs_opt_->count() > 0) options.game.prefs_path = prefs_;
    if (!content_.empty()) options.game.content_dir = content_;
    if (clock_opt_->count() > 0) options.game.clock = eng::parse_clock_setting(clock_);
    // ShotMoment's default kind is Time, so only the seconds need filling in. This shot goes ahead
    // of those from --shot.
    if (shot_at_opt_->count() > 0) {
        Shot shot;
        shot.when.seconds = *parse_number(shot_at_, 0, kMaxSeconds);
        shot.file = shot_path_;
        options.shots.push_back(std::move(shot));
    }
    for (const std::string& text : shots_) {
        auto eq = text.find('=');
        Shot shot;
        shot.when = *parse_shot_moment(std::string_view(text).substr(0, eq));
        shot.file = text.substr(eq + 1);
        options.shots.push_back(std::move(shot));
    }
    options.game.seed = *parse_seed(seed_);
    if (size_opt_->count() > 0) {
        auto size = *parse_pixel_size(size_);
        options.width = size.width;
        options.height = size.height;
    }
    return options;
}

// The script is read here and not in options(), whose result therefore never carries one. When it
// cannot be read, the reason goes to `err` and play() is not called.
int PlayCli::run(std::ostream& out, std::ostream& err) const {
    PlayOptions options = this->options();
    // Read whole before the window opens: a line it cannot read refuses the run.
    if (!script_.empty()) {
        std::string why;
        options.script = read_script(script_, &why);
        if (!options.script) {
            err << why << "\n";
            return kExitRefused;
        }
    }
    return play(options, out, err);
}

}  // namespace rumble
