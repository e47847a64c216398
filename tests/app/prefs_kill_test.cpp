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

TEST(RumbleKilled, MidCommitNeverLosesAConfirmedWriteOrDamagesTheSave) {
    unsigned seed = 20251223;
    if (const char* s = std::getenv("RUMBLE_CRASH_SEED")) seed = unsigned(std::strtoul(s, nullptr, 10));
    SCOPED_TRACE("seed " + std::to_string(seed) + " (set RUMBLE_CRASH_SEED to replay)");
    std::mt19937 rng(seed);

    TempDir dir;
    const fs::path file = dir / "prefs.db";
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, dir.path.c_str(), IN_CREATE | IN_MODIFY), 0);

    std::map<std::string, std::string> confirmed;  // key → value of a command that exited 0
    int landed_in_commit = 0, recovered = 0, finished = 0;
    for (int n = 0; n < kills; ++n) {
        SCOPED_TRACE("kill " + std::to_string(n));
        const std::string key = "w" + std::to_string(n);
        // Values of changing length, so the file grows and pages move.
        const std::string value = std::to_string(n) + ":" + std::string(std::size_t(rng() % 3000), 'v');
        char drained[4096];
        while (read(watch, drained, sizeof drained) > 0) {
        }
        ChildProcess child = ChildProcess::spawn({RUMBLE_BINARY, "prefs", "set", key, value, "--text", "--prefs",
                                                  file.string()},
                                                 {"ASAN_OPTIONS=detect_leaks=0"});
        ASSERT_GT(child.pid, 0);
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
            ASSERT_EQ(WEXITSTATUS(status), 0) << "the command failed on its own";
            confirmed[key] = value;
            ++finished;
        } else {
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        }
        if (fs::exists(file.string() + "-journal")) ++landed_in_commit;

        log().clear();
        PrefsStore s;
        ASSERT_TRUE(s.open(file));
        ASSERT_TRUE(s.damaged_copy().empty());
        ASSERT_TRUE(log().texts(LogChannel::Error).empty()) << log().texts(LogChannel::Error).front();
        if (any_line_has(LogChannel::Warning, "recovered from an interrupted save")) ++recovered;
        ASSERT_EQ(s.check_integrity(), "ok");
        for (auto& [k, v] : confirmed) ASSERT_EQ(s.get_string(k), v) << "confirmed write " << k << " is gone";
    }
    close(watch);
    std::printf("%d kills: %d left a journal (inside a commit), %d of them undone with a report; %d commands "
                "finished before the kill\n",
                kills, landed_in_commit, recovered, finished);
    RecordProperty("kills_inside_a_commit", landed_in_commit);
    RecordProperty("interrupted_saves_undone", recovered);
    EXPECT_GT(landed_in_commit, kills / 20) << "too few kills landed inside a commit for the test to mean much";
    EXPECT_GT(recovered, 0);
}

}  // namespace
