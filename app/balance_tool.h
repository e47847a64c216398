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
#include "app/balance_worker.h"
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
    unsigned per_worker = 0;  // matches each worker process plays in a row; 0: matches_per_worker() chooses
};

// How many matches one worker process plays in a row: `asked`, or enough that
// starting a process costs little per match (at most 16) while every job still
// gets several workers, so the last ones end close together.
unsigned matches_per_worker(std::size_t matches, unsigned jobs, unsigned asked);

// A match that did not finish, or a report that could not be read or written.
// `signal`: a stop signal ended the run (its workers stopped, its save copies
// removed); the command then ends by that signal.
struct BalanceError : std::runtime_error {
    BalanceError(int code, const std::string& why, int by_signal = 0)
        : std::runtime_error(why), exit_code(code), signal(by_signal) {}
    int exit_code;
    int signal;
};

// Plays every match of the request with `binary` as the workers (each playing
// a stretch of the matches in a row, `rumble balance-worker`), at most
// request.jobs at a time, and gathers them in level, then seed order. The first
// match that fails stops the others and throws BalanceError with its words.
BalanceReport run_balance(const BalanceRequest& request, const std::filesystem::path& binary);

// The argument list of the worker that plays `plays` of the request (after
// the program's own file): `balance-worker --map M --plays L:S,...` and what
// the request hands on; with a save, each match plays a copy of it in `scratch`.
std::vector<std::string> worker_arguments(const BalanceRequest& request, const std::vector<WorkerPlay>& plays,
                                          const std::optional<std::filesystem::path>& scratch);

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
    std::string map_, levels_, seeds_, jobs_, per_worker_, prefs_, character_, max_seconds_, content_, svg_;
    std::vector<std::string> merge_;
    bool json_ = false, computer_ = false;
};

}  // namespace rumble
