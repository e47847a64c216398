#pragma once
// `rumble balance`: many headless matches (each level of a stretch of a map ×
// each seed), one per worker process, gathered into a balance report; or
// several reports merged into one. Workers are this program itself, started as
// `rumble match ... --json` with an argument list (no shell); each plays from a
// fresh save in memory or from its own copy of the save it was given, so the
// player's save is never written.
#include <CLI/CLI.hpp>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/balance_report.h"
#include "app/command_args.h"
#include "app/subcommand.h"

namespace rumble {

struct BalanceRequest {
    int map = 0;
    Range levels, seeds;
    unsigned jobs = 1;
    std::optional<std::filesystem::path> prefs;  // each match plays from a copy
    std::optional<std::string> character, max_seconds;  // handed to every match as given
    std::optional<std::filesystem::path> content;
    bool computer = false;  // every match computer against computer (`rumble match --computer`)
};

// A match that did not finish, or a report that could not be read or written.
// `signal`: a stop signal ended the run (its workers stopped, its save copies
// removed); the command then ends by that signal.
struct BalanceError : std::runtime_error {
    BalanceError(int code, const std::string& why, int by_signal = 0)
        : std::runtime_error(why), exit_code(code), signal(by_signal) {}
    int exit_code;
    int signal;
};

// Plays every match of the request with `binary` as the workers, at most
// request.jobs at a time, and gathers them in level, then seed order. The first
// match that fails stops the others and throws BalanceError with its words.
BalanceReport run_balance(const BalanceRequest& request, const std::filesystem::path& binary);

// The argument list of the worker that plays one match of the request (after
// the program's own file): `match --map M --level L --seed S --json` and what
// the request hands on. `save_copy` is the match's copy of the save, if any.
std::vector<std::string> worker_arguments(const BalanceRequest& request, int level, std::uint64_t seed,
                                          const std::optional<std::filesystem::path>& save_copy);

// What --merge reads of one file at most, and how deep its JSON may nest (a
// report is four deep; a report of 100000 matches is about 2 MB).
constexpr std::size_t kMaxReportBytes = 64u << 20;
constexpr int kMaxReportDepth = 8;

// The reports of the files merged; throws BalanceError naming the file.
BalanceReport merge_report_files(const std::vector<std::string>& files);

// Empty when a chart can be written to `path` (its folder is there and
// writable, and the path is no folder or unwritable file); else why not. Checked
// before anything plays, so a long run is never lost to a chart path.
std::string chart_path_problem(const std::filesystem::path& path);

// The command line of `rumble balance`, added to `app` as a subcommand.
class BalanceCli : public Subcommand {
public:
    explicit BalanceCli(CLI::App& app);
    int run(std::ostream& out, std::ostream& err) const override;

private:
    std::string map_, levels_, seeds_, jobs_, prefs_, character_, max_seconds_, content_, svg_;
    std::vector<std::string> merge_;
    bool json_ = false, computer_ = false;
};

}  // namespace rumble
