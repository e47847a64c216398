/*
 * Runs a list of jobs as child processes, a limited number at once, in a single loop. Each round
 * fills the free places, sleeps in ppoll until a pipe has news or a signal comes, reads one block
 * from each ready pipe, and collects a child once both its pipes are closed. The vector of running
 * children is the only record of them, and every early return goes through stop_all, which ends
 * and collects what is still in it.
 */
#include "app/child_processes.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/stop_signals.h"
#include "platform/web/compat.h"

extern char** environ;

namespace rumble {

namespace {

struct Running {
    std::size_t index = 0;
    pid_t pid = -1;
    int fd[2] = {-1, -1};  // its stdout, its stderr (our ends)
    ChildRun run;
};

void close_fd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Starts argv with its stdout and stderr on two new pipes.
bool spawn(const std::vector<std::string>& argv, Running& r, std::string& why) {
    int out[2], err[2];
    if (::pipe2(out, O_CLOEXEC) != 0) {
        why = std::string("no pipe: ") + std::strerror(errno);
        return false;
    }
    if (::pipe2(err, O_CLOEXEC) != 0) {
        why = std::string("no pipe: ") + std::strerror(errno);
        ::close(out[0]);
        ::close(out[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 clears close-on-exec on the copies; every other pipe end closes at exec.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    // A balance run blocks its stop signals; its workers must still hear them.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    std::vector<char*> args;
    // The pointers borrow argv's strings, which outlive the call; posix_spawn does not write to
    // them despite the cast.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    int rc = posix_spawn(&r.pid, args[0], &actions, &attributes, args.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    // posix_spawn returns the error number itself, hence strerror(rc). Our write ends are closed
    // by now either way: held open, they would keep read from ever returning 0.
    if (rc != 0) {
        ::close(out[0]);
        ::close(err[0]);
        why = "could not start " + argv[0] + ": " + std::strerror(rc);
        return false;
    }
    r.fd[0] = out[0];
    r.fd[1] = err[0];
    return true;
}

void wait_for(Running& r) {
    int status = 0;
    while (::waitpid(r.pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) r.run.exit_code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) r.run.signal = WTERMSIG(status);
}

// SIGTERM goes to all first, so they wind down side by side. Our pipe ends close before the wait,
// since a child still writing to a full pipe could otherwise block while we block in waitpid.
void stop_all(std::vector<Running>& running) {
    for (auto& r : running) ::kill(r.pid, SIGTERM);
    for (auto& r : running) {
        close_fd(r.fd[0]);
        close_fd(r.fd[1]);
        wait_for(r);
    }
    running.clear();
}

}  // namespace

bool run_child_processes(const ChildJobs& jobs, std::string& why) {
    std::vector<Running> running;
    std::size_t next = 0;
    // With 0 no job would ever start, and ppoll would wait on nothing.
    const unsigned at_once = jobs.at_once ? jobs.at_once : 1;
    while (next < jobs.argvs.size() || !running.empty()) {
        while (next < jobs.argvs.size() && running.size() < at_once) {
            Running r;
            r.index = next;
            if ((jobs.starting && !jobs.starting(next, why)) || !spawn(jobs.argvs[next], r, why)) {
                stop_all(running);
                return false;
            }
            running.push_back(std::move(r));
            ++next;
        }
        std::vector<pollfd> fds;
        for (auto& r : running)
            for (int fd : r.fd)
                if (fd >= 0) fds.push_back({fd, POLLIN, 0});
        // The mask applies only during the wait, so a signal blocked until now interrupts ppoll
        // instead of slipping in just before it. After EINTR every revents is still 0, so nothing
        // is read this round.
        if (eng::compat::ppoll(fds.data(), fds.size(), nullptr, jobs.stop ? jobs.stop->wait_mask() : nullptr) < 0 &&
            errno != EINTR) {
            why = std::string("poll failed: ") + std::strerror(errno);
            stop_all(running);
            return false;
        }
        if (jobs.stop && jobs.stop->caught()) {
            why = std::string("stopped by SIG") + eng::compat::signal_abbrev(jobs.stop->caught());
            stop_all(running);
            return false;
        }
        for (std::size_t i = 0; i < running.size();) {
            Running& r = running[i];
            for (int k = 0; k < 2; ++k) {
                if (r.fd[k] < 0) continue;
                pollfd* p = nullptr;
                for (auto& f : fds)
                    if (f.fd == r.fd[k]) p = &f;
                // A closed pipe may report POLLHUP without POLLIN; it must still be read to get
                // the 0 that closes our end.
                if (!p || !(p->revents & (POLLIN | POLLHUP | POLLERR))) continue;
                char buf[8192];
                ssize_t n = ::read(r.fd[k], buf, sizeof buf);
                if (n > 0)
                    (k == 0 ? r.run.out : r.run.err).append(buf, static_cast<std::size_t>(n));
                else if (n == 0 || errno != EINTR)
                    close_fd(r.fd[k]);
            }
            // Waiting only after both ends closed keeps the output whole.
            if (r.fd[0] < 0 && r.fd[1] < 0) {
                wait_for(r);
                // Moved out before the erase, which would invalidate r. A stop_all after
                // `finished` then no longer sees this collected pid, and i stays put because the
                // next job slides into its place.
                Running done = std::move(r);
                running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
                if (jobs.finished && !jobs.finished(done.index, done.run)) {
                    stop_all(running);
                    return false;
                }
                continue;
            }
            ++i;
        }
    }
    return true;
}

}  // namespace rumble
