// rumble: the game, its headless runner, its match and balance runs and the
// save-file tool.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/balance_tool.h"
#include "app/command_args.h"
#include "app/game.h"
#include "app/match_tool.h"
#include "app/play.h"
#include "app/prefs_tool.h"
#include "app/printed_log.h"
#include "platform/content/error.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/world_hash.h"

namespace {

using rumble::non_empty;
using rumble::parse_seconds;
using rumble::parse_seed;
using rumble::seconds_check;
using rumble::seed_check;

int run(const rumble::GameOptions& options, bool headless, double seconds, bool print_hash) {
    if (!headless) {
        std::cerr << "rumble run plays headless only (--headless); the window is rumble play\n";
        return 2;
    }
    rumble::PrintedLog printed;
    rumble::Game game(options);
    game.engine().scene_activated.add([&game](eng::Scene& s) {
        std::puts(rumble::format_scene_line(game.engine().time().time, s.build_index(), s.name()).c_str());
    });
    if (!game.boot()) {
        std::fflush(stdout);
        std::cerr << "rumble: the launch scene did not load: " << game.failure() << "\n";
        return 1;
    }
    bool played = game.run_headless(seconds);
    game.shutdown();
    if (!played) {
        std::fflush(stdout);
        std::cerr << "rumble: the run stopped at " << game.engine().time().time << " s: " << game.failure() << "\n";
        return 1;
    }
    // Last line: the world as the run left it, to compare runs from outside.
    if (print_hash) std::printf("hash %s\n", eng::hash_text(eng::world_hash(game.engine())).c_str());
    if (game.unsaved()) {
        std::fflush(stdout);
        std::cerr << "rumble: the run's changes never reached the save file " << game.save_file()
                  << " (the reason is in the log above); nothing of this run was saved\n";
        return 1;
    }
    return 0;
}

int rumble_main(int argc, char** argv) {
    CLI::App app{"Ragdoll Rumble: a ragdoll team brawler. Play it, run it headless, or edit its save file."};
    app.require_subcommand(1);

    rumble::GameOptions options;
    bool headless = false;
    std::string seconds_text = "10", seed_text = "1";
    bool print_hash = false;
    std::string prefs_path, content_dir;
    auto* run_cmd = app.add_subcommand("run", "Play the game (headless: a fixed-step run that prints the log)");
    run_cmd->add_flag("--headless", headless, "No window: fixed frames, the log printed with game time");
    run_cmd->add_option("--seconds", seconds_text, "Seconds of game time to run (default 10)")->check(seconds_check());
    run_cmd->add_option("--seed", seed_text, "Seed of the gameplay random source (default 1)")->check(seed_check());
    auto* prefs_opt = run_cmd->add_option("--prefs", prefs_path, "Save file to use instead of the user's");
    prefs_opt->check(non_empty("save file"));
    run_cmd->add_option("--content", content_dir, "Content folder")->check(CLI::ExistingDirectory);
    run_cmd->add_flag("--offline", options.offline, "The internet is not reachable");
    run_cmd->add_flag("--hash", print_hash, "Print the world's hash at the end: a last line \"hash <16 hex digits>\"");
    run_cmd->add_option("--ads", options.ads, "How the simulated ad network answers")
        ->check(CLI::IsMember({"fill", "nofill", "fail-load", "fail-show"}));

    rumble::PlayOptions play_options;
    int play_map = 0, play_level = 0;
    double shot_at = 0;
    std::string play_prefs, play_content;
    auto* play_cmd = app.add_subcommand("play", "Play the game in a window");
    auto* map_opt = play_cmd->add_option("--map", play_map, "Start straight in a match on this map (0..)")
                        ->check(CLI::Range(0, 1000));
    play_cmd->add_option("--level", play_level, "The level of that map (0-based, default 0)")
        ->check(CLI::Range(0, 1000))
        ->needs(map_opt);
    auto* play_prefs_opt = play_cmd->add_option("--prefs", play_prefs, "Save file to use instead of the user's");
    play_prefs_opt->check(non_empty("save file"));
    play_cmd->add_option("--content", play_content, "Content folder")->check(CLI::ExistingDirectory);
    play_cmd->add_option("--ads", play_options.game.ads, "How the simulated ad network answers")
        ->check(CLI::IsMember({"fill", "nofill", "fail-load", "fail-show"}));
    play_cmd->add_flag("--offline", play_options.game.offline, "The internet is not reachable");
    std::string shot_path;
    auto* shot_file = play_cmd->add_option("--screenshot", shot_path,
                                           "PNG file for --screenshot-at")->check(non_empty("screenshot"));
    auto* shot_at_opt = play_cmd->add_option("--screenshot-at", shot_at,
                                             "Write a screenshot after this many seconds of game time, then quit")
                            ->check(CLI::Range(0.0, 1e6));
    shot_at_opt->needs(shot_file);
    shot_file->needs(shot_at_opt);
    std::string play_size;
    auto* size_opt = play_cmd->add_option("--size", play_size, "Window size in pixels, WIDTHxHEIGHT (default 1280x720)")
                         ->check([](const std::string& s) -> std::string {
                             int w = 0, h = 0;
                             char x = 0, rest = 0;
                             if (std::sscanf(s.c_str(), "%d%c%d%c", &w, &x, &h, &rest) == 3 && (x == 'x' || x == 'X') &&
                                 w >= 160 && h >= 120 && w <= 16384 && h <= 16384)
                                 return {};
                             return "the window size is WIDTHxHEIGHT in pixels, at least 160x120, like 1280x720";
                         });
    std::vector<std::string> shot_texts;
    play_cmd->add_option("--shot", shot_texts,
                         "WHEN=FILE: a screenshot at a moment, then quit once every one is written (repeatable). "
                         "WHEN is seconds of game time, or hit, knockout or shown:PATH (an object such as "
                         "Canvas/LevelCompletePanel first showing), each with an optional delay: knockout+0.8")
        ->check([](const std::string& text) -> std::string {
            auto eq = text.find('=');
            if (eq == std::string::npos || eq + 1 == text.size()) return "give WHEN=FILE, for instance 8=shot.png";
            std::string why;
            return rumble::parse_shot_moment(std::string_view(text).substr(0, eq), &why) ? "" : why;
        });
    play_cmd->add_flag("--autopilot", play_options.autopilot,
                       "The autopilot works the player's controls, as in rumble match");
    std::string play_seed = "1";
    play_cmd->add_option("--seed", play_seed, "Seed of the gameplay random source (default 1)")->check(seed_check());
    play_cmd->add_flag("--hash", play_options.print_hash,
                       "With --map: at the match's end print its outcome and hash as rumble match does, then quit");
    play_cmd->add_flag("--fixed-frame", play_options.fixed_frame,
                       "Every frame is one fixed frame of game time however long it takes to draw: with a seed "
                       "and the autopilot, the match plays as rumble match plays it");

    rumble::PrefsCommand prefs;
    std::string prefs_tool_path;
    auto* prefs_cmd = app.add_subcommand("prefs", "Read or change the save file");
    prefs_cmd->require_subcommand(1);
    prefs_cmd->add_option("--prefs", prefs_tool_path, "Save file (default: the user's)");
    auto* list = prefs_cmd->add_subcommand("list", "Every key and its value, one per line (line breaks and other "
                                                    "control characters written as escapes)")->fallthrough();
    list->add_flag("--json", prefs.json, "One JSON object of every key and its value (bytes that are not UTF-8 "
                                         "show as U+FFFD)");
    list->callback([&] { prefs.action = "list"; });
    auto* get = prefs_cmd->add_subcommand("get", "One value")->fallthrough();
    get->add_option("KEY", prefs.key, "Key (exact, case-sensitive)")->required();
    get->callback([&] { prefs.action = "get"; });
    auto* set = prefs_cmd->add_subcommand("set", "Set a value: whole numbers are stored as numbers (32-bit; a "
                                                  "larger one is refused unless --text)")->fallthrough();
    set->add_option("KEY", prefs.key, "Key (exact, case-sensitive)")->required();
    set->add_option("VALUE", prefs.value, "Value")->required();
    set->add_flag("--text", prefs.as_text, "Store the value as text even if it is a number");
    set->callback([&] { prefs.action = "set"; });

    rumble::MatchCli match(app);
    rumble::BalanceCli balance(app);

    CLI11_PARSE(app, argc, argv);

    if (match.parsed()) return match.run(std::cout, std::cerr);
    if (balance.parsed()) return balance.run(std::cout, std::cerr);

    if (run_cmd->parsed()) {
        options.seed = *parse_seed(seed_text);  // both checked while parsing
        double seconds = *parse_seconds(seconds_text);
        if (prefs_opt->count() > 0) options.prefs_path = prefs_path;
        if (!content_dir.empty()) options.content_dir = content_dir;
        return run(options, headless, seconds, print_hash);
    }
    if (play_cmd->parsed()) {
        if (map_opt->count() > 0) {
            play_options.map = play_map;
            play_options.level = play_level;
        }
        if (play_prefs_opt->count() > 0) play_options.game.prefs_path = play_prefs;
        if (!play_content.empty()) play_options.game.content_dir = play_content;
        if (shot_at_opt->count() > 0) {
            rumble::Shot shot;
            shot.when.seconds = shot_at;
            shot.file = shot_path;
            play_options.shots.push_back(std::move(shot));
        }
        for (const std::string& text : shot_texts) {
            auto eq = text.find('=');
            rumble::Shot shot;
            shot.when = *rumble::parse_shot_moment(std::string_view(text).substr(0, eq));  // checked while parsing
            shot.file = text.substr(eq + 1);
            play_options.shots.push_back(std::move(shot));
        }
        play_options.game.seed = *parse_seed(play_seed);
        if (size_opt->count() > 0) std::sscanf(play_size.c_str(), "%d%*c%d", &play_options.width, &play_options.height);
        return rumble::play(play_options);
    }
    if (!prefs_tool_path.empty()) prefs.path = prefs_tool_path;
    return rumble::run_prefs_command(prefs, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
    // Whatever escapes the game ends the command with its reason, never with
    // an abort or a silent exit code.
    try {
        return rumble_main(argc, argv);
    } catch (const eng::ContentError& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "Content error: %s\n", e.what());
    } catch (const std::exception& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "rumble: stopped by an error: %s\n", e.what());
    } catch (...) {
        std::fflush(stdout);
        std::fprintf(stderr, "rumble: stopped by an unknown error\n");
    }
    return 1;
}
