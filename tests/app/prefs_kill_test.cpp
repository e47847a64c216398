// The real command killed in the middle of its commits: `rumble prefs set` is
// started again and again on one save and killed with SIGKILL, most often
// inside its commit (found by watching the folder), sometimes at a random
// point of its run. After every kill the file opens without being set aside, passes
// SQLite's integrity check and holds every write whose command exited 0; some
// kills must have left a journal the next open had to undo, or the test missed.
#include <sys/inotify.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <random>
#include <sstream>
#include <vector>
#include <thread>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "tests/platform/prefs/child_process.h"
#include "tests/platform/prefs/temp_dir.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

constexpr int kills = 500;

bool any_line_has(LogChannel channel, const std::string& part) {
    const auto lines = log().texts(channel);
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

// Waits until something happens to the file called name in the watched
// folder (mask: IN_CREATE, IN_MODIFY...), or wait_ms pass.
bool wait_for(int watch, const std::string& name, std::uint32_t mask, int wait_ms) {
    pollfd p{watch, POLLIN, 0};
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
    while (std::chrono::steady_clock::now() < until) {
        if (poll(&p, 1, 5) <= 0) continue;
        alignas(inotify_event) char events[4096];
        const ssize_t n = read(watch, events, sizeof events);
        for (ssize_t at = 0; at < n;) {
            auto* e = reinterpret_cast<const inotify_event*>(events + at);
            if ((e->mask & mask) && e->len > 0 && name == e->name) return true;
            at += ssize_t(sizeof(inotify_event) + e->len);
        }
    }
    return false;
}

struct Tally {
    int landed_in_commit = 0, recovered = 0, finished = 0;
    std::string error;  // the first thing that went wrong, with the kill it followed
};

// One lane: its own save file, `count` commands started and killed in turn.
Tally run_lane(int count, unsigned seed) {
    Tally t;
    std::mt19937 rng(seed);
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch < 0 || inotify_add_watch(watch, dir.path.c_str(), IN_CREATE | IN_MODIFY) < 0) {
        t.error = "cannot watch the folder";
        return t;
    }
    std::map<std::string, std::string> confirmed;  // key → value of a command that exited 0
    for (int n = 0; n < count && t.error.empty(); ++n) {
        auto fail = [&](const std::string& what) { t.error = "after kill " + std::to_string(n) + ": " + what; };
        const std::string key = "w" + std::to_string(n);
        // Values of changing length, so the file grows and pages move.
        const std::string value = std::to_string(n) + ":" + std::string(std::size_t(rng() % 3000), 'v');
        char drained[4096];
        while (read(watch, drained, sizeof drained) > 0) {
        }
        ChildProcess child = ChildProcess::spawn({RUMBLE_BINARY, "prefs", "set", key, value, "--text", "--prefs",
                                                  file.string()},
                                                 {"ASAN_OPTIONS=detect_leaks=0"});
        if (child.pid <= 0) {
            fail("cannot start " RUMBLE_BINARY);
            break;
        }
        // Where the kill lands. A commit writes its journal, syncs it, then
        // writes the file's pages (the first change to the file itself) and
        // syncs them, then deletes the journal: each sync takes milliseconds.
        const unsigned where = rng() % 20;
        if (where < 8) {
            // Among the file's page writes: the journal must undo them.
            wait_for(watch, "prefs.db", IN_MODIFY, 5000);
            std::this_thread::sleep_for(std::chrono::microseconds(rng() % 300));
        } else if (where < 13) {
            // While the journal is being written: the file is not touched yet.
            wait_for(watch, "prefs.db-journal", IN_CREATE, 5000);
            std::this_thread::sleep_for(std::chrono::microseconds(rng() % 3000));
        } else {
            // Anywhere in its run: at start, in the open, or after it finished.
            std::this_thread::sleep_for(std::chrono::microseconds(rng() % 130000));
        }
        ::kill(child.pid, SIGKILL);
        const int status = child.wait();
        if (WIFEXITED(status)) {
            if (WEXITSTATUS(status) != 0) fail("the command failed on its own, exit code " +
                                               std::to_string(WEXITSTATUS(status)));
            confirmed[key] = value;
            ++t.finished;
        } else if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
            fail("the command stopped in some other way");
        }
        if (fs::exists(file.string() + "-journal")) ++t.landed_in_commit;

        log().clear();
        PrefsStore s;
        if (!s.open(file)) fail("the file does not open");
        if (!s.damaged_copy().empty()) fail("the file was set aside as damaged");
        if (!log().texts(LogChannel::Error).empty()) fail(log().texts(LogChannel::Error).front());
        if (any_line_has(LogChannel::Warning, "recovered from an interrupted save")) ++t.recovered;
        if (const std::string check = s.check_integrity(); check != "ok") fail("integrity check: " + check);
        for (auto& [k, v] : confirmed)
            if (s.get_string(k) != v) fail("confirmed write " + k + " is gone");
    }
    close(watch);
    return t;
}

// Two lanes, each in a process of its own, so that two cores share the work.
TEST(RumbleKilled, MidCommitNeverLosesAConfirmedWriteOrDamagesTheSave) {
    unsigned seed = 20251223;
    if (const char* s = std::getenv("RUMBLE_CRASH_SEED")) seed = unsigned(std::strtoul(s, nullptr, 10));
    SCOPED_TRACE("seed " + std::to_string(seed) + " (set RUMBLE_CRASH_SEED to replay)");
    constexpr int lanes = 2;
    std::vector<std::pair<pid_t, int>> workers;  // process, read end of its report
    for (int lane = 0; lane < lanes; ++lane) {
        int fds[2];
        ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            const Tally t = run_lane(kills / lanes, seed + unsigned(lane));
            const std::string report = std::to_string(t.landed_in_commit) + " " + std::to_string(t.recovered) + " " +
                                       std::to_string(t.finished) + " " + t.error;
            (void)!write(fds[1], report.data(), report.size());
            _exit(0);
        }
        close(fds[1]);
        workers.emplace_back(pid, fds[0]);
    }
    Tally total;
    for (auto [pid, fd] : workers) {
        std::string report;
        char chunk[4096];
        for (ssize_t n; (n = read(fd, chunk, sizeof chunk)) > 0;) report.append(chunk, std::size_t(n));
        close(fd);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(ChildProcess::exited_ok(status)) << "a lane died: status " << status;
        std::istringstream in(report);
        Tally t;
        ASSERT_TRUE(in >> t.landed_in_commit >> t.recovered >> t.finished) << report;
        std::getline(in >> std::ws, t.error);
        EXPECT_EQ(t.error, "");
        total.landed_in_commit += t.landed_in_commit;
        total.recovered += t.recovered;
        total.finished += t.finished;
    }
    std::printf("%d kills: %d left a journal (inside a commit), %d of them undone with a report; %d commands "
                "finished before the kill\n",
                kills, total.landed_in_commit, total.recovered, total.finished);
    RecordProperty("kills_inside_a_commit", total.landed_in_commit);
    RecordProperty("interrupted_saves_undone", total.recovered);
    EXPECT_GT(total.landed_in_commit, kills / 20) << "too few kills landed inside a commit for the test to mean much";
    EXPECT_GT(total.recovered, 0);
}

}  // namespace
