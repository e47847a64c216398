// rumble: the game, its headless runner and the save-file tool.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>

#include "app/game.h"
#include "app/prefs_tool.h"
#include "platform/content/error.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace {

int run(const rumble::GameOptions& options, bool headless, double seconds) {
    if (!headless) {
        std::cerr << "This build has no window yet; play headless: rumble run --headless --seconds S\n";
        return 2;
    }
    eng::log().set_capacity(10000);  // lines are printed as they come; keep few
    int sink = eng::log().add_sink([](const eng::LogLine& l) { std::puts(rumble::format_log_line(l).c_str()); });
    int code = 0;
    try {
        rumble::Game game(options);
        game.engine().scene_activated.add([&game](eng::Scene& s) {
            std::puts(rumble::format_scene_line(game.engine().time().time, s.build_index(), s.name()).c_str());
        });
        if (!game.boot()) {
            code = 1;
        } else {
            game.run_headless(seconds);
        }
        game.shutdown();
    } catch (const eng::ContentError& e) {
        std::fprintf(stderr, "Content error: %s\n", e.what());
        code = 1;
    }
    std::fflush(stdout);
    eng::log().remove_sink(sink);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Ragdoll Rumble: a ragdoll team brawler. Play it, run it headless, or edit its save file."};
    app.require_subcommand(1);

    rumble::GameOptions options;
    bool headless = false;
    double seconds = 10;
    std::string prefs_path, content_dir;
    auto* run_cmd = app.add_subcommand("run", "Play the game (headless: a fixed-step run that prints the log)");
    run_cmd->add_flag("--headless", headless, "No window: fixed frames, the log printed with game time");
    run_cmd->add_option("--seconds", seconds, "Seconds of game time to run")->check(CLI::Range(0.001, 1e6));
    run_cmd->add_option("--seed", options.seed, "Seed of the gameplay random source");
    run_cmd->add_option("--prefs", prefs_path, "Save file to use instead of the user's");
    run_cmd->add_option("--content", content_dir, "Content folder")->check(CLI::ExistingDirectory);
    run_cmd->add_flag("--offline", options.offline, "The internet is not reachable");
    run_cmd->add_option("--ads", options.ads, "How the simulated ad network answers")
        ->check(CLI::IsMember({"fill", "nofill", "fail-load", "fail-show"}));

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

    CLI11_PARSE(app, argc, argv);

    if (run_cmd->parsed()) {
        if (!prefs_path.empty()) options.prefs_path = prefs_path;
        if (!content_dir.empty()) options.content_dir = content_dir;
        return run(options, headless, seconds);
    }
    if (!prefs_tool_path.empty()) prefs.path = prefs_tool_path;
    return rumble::run_prefs_command(prefs, std::cout, std::cerr);
}
