#include "app/command_line.h"

#include <memory>
#include <vector>

#include "app/balance_tool.h"
#include "app/balance_worker.h"
#include "app/check_cli.h"
#include "app/exit_codes.h"
#include "app/match_tool.h"
#include "app/play_cli.h"
#include "app/prefs_cli.h"
#include "app/run_cli.h"

namespace rumble {

int rumble_main(int argc, char** argv, std::ostream& out, std::ostream& err) {
    CLI::App app{"Ragdoll Rumble: a ragdoll team brawler. Play it, run it headless, or edit its save file."};
    app.require_subcommand(1);
    std::vector<std::unique_ptr<Subcommand>> commands;
    commands.push_back(std::make_unique<RunCli>(app));
    commands.push_back(std::make_unique<PlayCli>(app));
    commands.push_back(std::make_unique<PrefsCli>(app));
    commands.push_back(std::make_unique<MatchCli>(app));
    commands.push_back(std::make_unique<BalanceCli>(app));
    commands.push_back(std::make_unique<BalanceWorkerCli>(app));
    commands.push_back(std::make_unique<CheckCli>(app));
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 prints the help, or the refusal with its usage line; its own
        // exit codes (105 for a refused value, 106 for a missing one...) are
        // not ours.
        return app.exit(e, out, err) == 0 ? kExitDone : kExitRefused;
    }
    for (const auto& c : commands)
        if (c->parsed()) return c->run(out, err);
    return kExitRefused;  // require_subcommand(1) leaves none unnamed
}

}  // namespace rumble
