// Kills a child process with SIGKILL at random moments while it commits
// many-key saves, hundreds of times. After every kill the file must open
// without being set aside, pass SQLite's integrity check, hold every save the
// child reported as committed, and never a part of one.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "temp_dir.h"

using namespace eng;

namespace {

constexpr int kills = 300;
constexpr int keys_per_save = 40;

struct Child {
    pid_t pid = -1;
    int out = -1;  // read end of its stdout
};

Child spawn(const std::string& file) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return {};
    const std::string keys = std::to_string(keys_per_save);
    const char* argv[] = {PREFS_CRASH_CHILD, file.c_str(), keys.c_str(), nullptr};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        execv(argv[0], const_cast<char* const*>(argv));
        _exit(127);
    }
    close(fds[1]);
    return {pid, fds[0]};
}

// Reads what is there (or waits up to wait_ms for something) and returns the
// last complete number the child printed, or -1.
int read_reports(int fd, std::string& buffer, int wait_ms) {
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, wait_ms) > 0) {
        char chunk[4096];
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n <= 0) break;
        buffer.append(chunk, std::size_t(n));
        if (wait_ms > 0 && buffer.find('\n') != std::string::npos) break;
    }
    const auto end = buffer.rfind('\n');
    if (end == std::string::npos) return -1;
    const auto start = buffer.rfind('\n', end - 1);
    return std::atoi(buffer.c_str() + (start == std::string::npos ? 0 : start + 1));
}

TEST(PrefsCrash, KilledMidSaveNeverLosesACommitOrKeepsHalfOfOne) {
    unsigned seed = 20240501;
    if (const char* s = std::getenv("RUMBLE_CRASH_SEED")) seed = unsigned(std::strtoul(s, nullptr, 10));
    SCOPED_TRACE("seed " + std::to_string(seed) + " (set RUMBLE_CRASH_SEED to replay)");
    std::mt19937 rng(seed);

    TempDir dir;
    const std::string file = (dir / "prefs.db").string();
    int reported = 0;  // the last save the child said was committed
    int hot_journals = 0;

    for (int kill_no = 0; kill_no < kills; ++kill_no) {
        SCOPED_TRACE("kill " + std::to_string(kill_no));
        Child child = spawn(file);
        ASSERT_GT(child.pid, 0);
        std::string buffer;
        bool started = true;
        if (rng() % 8 == 0) {
            // Sometimes while it is still opening the file.
            std::this_thread::sleep_for(std::chrono::microseconds(rng() % 20000));
        } else {
            started = read_reports(child.out, buffer, 10000) > 0;
            if (started) std::this_thread::sleep_for(std::chrono::microseconds(rng() % 3000));
        }
        kill(child.pid, SIGKILL);
        int status = 0;
        waitpid(child.pid, &status, 0);
        const int last = read_reports(child.out, buffer, 0);
        close(child.out);
        ASSERT_TRUE(started) << "the child never committed";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child stopped by itself, exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        if (last > reported) reported = last;
        if (std::filesystem::exists(file + "-journal")) ++hot_journals;

        log().clear();
        PrefsStore s;
        ASSERT_TRUE(s.open(file));
        ASSERT_TRUE(s.damaged_copy().empty()) << log().texts(LogChannel::Error).front();
        ASSERT_TRUE(log().texts(LogChannel::Error).empty()) << log().texts(LogChannel::Error).front();
        ASSERT_EQ(s.check_integrity(), "ok");
        // The save in flight at the kill may have landed too; nothing older may be missing.
        const int seq = s.get_int("seq");
        ASSERT_GE(seq, reported);
        ASSERT_LE(seq, reported + 1);
        if (seq > 0) {
            const std::string prefix = std::to_string(seq) + ":";
            for (int i = 0; i < keys_per_save; ++i) {
                const std::string value = s.get_string("k" + std::to_string(i));
                ASSERT_EQ(value.substr(0, prefix.size()), prefix) << "key k" << i << " belongs to another save";
            }
        }
        ASSERT_EQ(s.keys().size(), seq > 0 ? std::size_t(keys_per_save + 1) : 0u);
        reported = seq;
    }
    EXPECT_GT(reported, 0);
    RecordProperty("saves_committed", reported);
    RecordProperty("kills_with_hot_journal", hot_journals);
}

}  // namespace
