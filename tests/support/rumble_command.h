#pragma once
// The built rumble command run as a child process, as a player or CI runs it:
// an argument list (no shell), its output and error read back, its exit code.
// The player's data folder points into the test's own folder, so a run that
// wrongly falls back to the player's save shows there.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/child_processes.h"

namespace rumble::test {

struct CommandOutcome {
    int code = -1;
    std::string out, err;
};

inline CommandOutcome run_command(const std::string& binary, std::vector<std::string> args,
                                  const std::filesystem::path& data_home) {
    ::setenv("XDG_DATA_HOME", data_home.c_str(), 1);
    args.insert(args.begin(), binary);
    ChildJobs jobs;
    jobs.argvs.push_back(std::move(args));
    CommandOutcome o;
    jobs.finished = [&](std::size_t, ChildRun& run) {
        o.code = run.exit_code;
        o.out = std::move(run.out);
        o.err = std::move(run.err);
        return true;
    };
    std::string why;
    if (!run_child_processes(jobs, why)) o.err = why;
    return o;
}

}  // namespace rumble::test
