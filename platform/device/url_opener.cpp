/*
 * Provides the two URL openers: one that only logs the address and one that starts a program with
 * it. The second goes through run_detached(), which waits just long enough to learn whether the
 * program could be started, not for it to finish.
 */
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/core/log.h"
#include "platform/device/device.h"

namespace eng {

UrlOpener log_url_opener() {
    // Returns true, so callers see the address as opened.
    return [](const std::string& address) {
        log().info("device: open URL " + address);
        return true;
    };
}

namespace {

// Forks twice so the browser's launcher is nobody's child here (no zombie to
// reap, and the game never waits on it); a close-on-exec pipe carries back the
// errno of a failed exec.
bool run_detached(const std::string& program, const std::string& address) {
    // execvp wants writable char pointers. The copies are made before the fork, since allocating
    // memory in the child is not async-signal-safe.
    std::string prog = program, arg = address;
    std::vector<char*> argv = {prog.data(), arg.data(), nullptr};
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        log().error("device: cannot open " + address + ": pipe failed (" + std::strerror(errno) + ")");
        return false;
    }
    const pid_t middle = fork();
    if (middle < 0) {
        // Saved first, because close() may overwrite errno.
        const int e = errno;
        close(fds[0]);
        close(fds[1]);
        log().error("device: cannot open " + address + ": fork failed (" + std::strerror(e) + ")");
        return false;
    }
    if (middle == 0) {
        // Only async-signal-safe calls from here on.
        close(fds[0]);
        const pid_t launcher = fork();
        if (launcher != 0) {
            if (launcher < 0) {
                const int e = errno;
                [[maybe_unused]] auto n = write(fds[1], &e, sizeof e);
            }
            // _exit skips the exit handlers and the stdio flush, which belong to the game and
            // would otherwise run a second time here.
            _exit(0);
        }
        // A session of its own keeps the launcher out of the game's process group and away from
        // its terminal's signals.
        setsid();
        // Returns only on failure. On success the close-on-exec flag closes the last write end,
        // and the parent reads end of file.
        execvp(argv[0], argv.data());
        const int e = errno;
        [[maybe_unused]] auto n = write(fds[1], &e, sizeof e);
        _exit(127);
    }
    // The parent must drop its own write end, or the read below would never see end of file.
    close(fds[1]);
    int status = 0;
    // The middle process exits right after its fork, so this wait is short; a signal that
    // interrupts it only means trying again.
    while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    int child_errno = 0;
    ssize_t n;
    while ((n = read(fds[0], &child_errno, sizeof child_errno)) < 0 && errno == EINTR) {
    }
    close(fds[0]);
    // A whole int is an errno from the second fork or from execvp; end of file gives 0 and means
    // the program started.
    if (n == ssize_t(sizeof child_errno)) {
        log().error("device: cannot open " + address + ": running " + program + " failed (" +
                    std::strerror(child_errno) + "); install xdg-utils or open the address by hand.");
        return false;
    }
    return true;
}

}  // namespace

UrlOpener program_url_opener(std::string program) {
    return [program = std::move(program)](const std::string& address) { return run_detached(program, address); };
}

}  // namespace eng
