#pragma once
// A balance run's worker: `rumble balance-worker`, a subcommand the balance
// run starts and nobody else needs (hidden from --help). It plays the matches
// it is handed one after another in this one process, each in a game of its
// own exactly as `rumble match --json` would play it in a process of its own
// (the engine starts each game from fresh process state, so the same seed
// gives the same match and hash), and prints one line per match: the summary
// as `rumble match --json` prints it. The first match that fails ends the
// worker with its words and exit code; the lines before it are the matches it
// played. Starting once for many matches spares every match the start of a
// process.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/subcommand.h"

namespace rumble {

struct WorkerPlay {
    int level = 0;
    std::uint64_t seed = 0;
};

// "L:S,L:S,...": the matches of one worker, in the order it plays them.
std::optional<std::vector<WorkerPlay>> parse_plays(std::string_view text);
std::string plays_text(const std::vector<WorkerPlay>& plays);

class BalanceWorkerCli : public Subcommand {
public:
    explicit BalanceWorkerCli(CLI::App& app);
    int run(std::ostream& out, std::ostream& err) const override;

private:
    std::string map_ = "0", plays_, character_, max_seconds_ = "300", content_, prefs_from_, scratch_;
    bool computer_ = false;
};

}  // namespace rumble
