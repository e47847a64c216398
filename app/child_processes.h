#pragma once
// Running our own program as worker processes: each started with posix_spawn
// from an argument list (never through a shell), its standard output and
// error read through pipes, a few at a time.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace rumble {

class StopSignals;

struct ChildRun {
    std::string out, err;
    int exit_code = -1;  // -1 when a signal ended it
    int signal = 0;
};

struct ChildJobs {
    std::vector<std::vector<std::string>> argvs;  // argv[0] is the program's path
    unsigned at_once = 1;
    // Called just before job i starts (to prepare its files); false, with the
    // reason in `why`, stops everything as a failed start does.
    std::function<bool(std::size_t, std::string& why)> starting;
    // Called as job i ends, in the order they end. Returning false stops: the
    // jobs still running are ended (SIGTERM to each by its id) and waited for,
    // and no further job starts.
    std::function<bool(std::size_t, ChildRun&)> finished;
    // While waiting for the jobs, the stop signals these hold are let through;
    // one that comes stops everything as `finished` returning false does.
    const StopSignals* stop = nullptr;
};

// Runs the jobs; false if one could not be started (the reason in `why`),
// `finished` stopped them, or a stop signal came (`why` names it). Every job
// starts with no signal blocked, whatever this process blocks.
bool run_child_processes(const ChildJobs& jobs, std::string& why);

}  // namespace rumble
