#pragma once
// Another process on the same save file, for tests: started from a program
// path and its arguments, with its standard input and output on pipes. Closing
// its input is the signal the test helpers wait for. The destructor kills a
// child still running and reaps it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

struct ChildProcess {
    pid_t pid = -1;
    int in = -1;   // write end of its stdin
    int out = -1;  // read end of its stdout
    std::string buffer;

    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ChildProcess(ChildProcess&& o) noexcept { *this = std::move(o); }
    ChildProcess& operator=(ChildProcess&& o) noexcept {
        std::swap(pid, o.pid);
        std::swap(in, o.in);
        std::swap(out, o.out);
        std::swap(buffer, o.buffer);
        return *this;
    }
    ~ChildProcess() {
        close_stdin();
        if (out >= 0) ::close(out);
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            int status = 0;
            waitpid(pid, &status, 0);
        }
    }

    // extra_env: NAME=VALUE entries added to the child's environment.
    static ChildProcess spawn(const std::vector<std::string>& args, const std::vector<std::string>& extra_env = {}) {
        ChildProcess c;
        int to_child[2], from_child[2];
        if (pipe2(to_child, O_CLOEXEC) != 0) return c;
        if (pipe2(from_child, O_CLOEXEC) != 0) {
            ::close(to_child[0]);
            ::close(to_child[1]);
            return c;
        }
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<std::string> env_text = extra_env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            bool replaced = false;
            for (auto& x : extra_env) replaced = replaced || entry.compare(0, x.find('=') + 1, x, 0, x.find('=') + 1) == 0;
            if (!replaced) env_text.push_back(entry);
        }
        std::vector<char*> env;
        for (auto& e : env_text) env.push_back(e.data());
        env.push_back(nullptr);
        // posix_spawn, not fork: a sanitized test process has huge page
        // tables, and copying them for every child would cost more than the
        // child's whole run.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, to_child[0], 0);
        posix_spawn_file_actions_adddup2(&actions, from_child[1], 1);
        pid_t pid = -1;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data()) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(to_child[0]);
        ::close(from_child[1]);
        if (pid < 0) {
            ::close(to_child[1]);
            ::close(from_child[0]);
            return c;
        }
        c.pid = pid;
        c.in = to_child[1];
        c.out = from_child[0];
        return c;
    }

    void close_stdin() {
        if (in >= 0) ::close(in);
        in = -1;
    }

    // The next line it printed (without the line break), waiting up to wait_ms;
    // empty on a timeout or once it closed its output.
    std::string read_line(int wait_ms) {
        for (;;) {
            if (auto end = buffer.find('\n'); end != std::string::npos) {
                std::string line = buffer.substr(0, end);
                buffer.erase(0, end + 1);
                return line;
            }
            pollfd p{out, POLLIN, 0};
            if (poll(&p, 1, wait_ms) <= 0) return {};
            char chunk[4096];
            const ssize_t n = ::read(out, chunk, sizeof chunk);
            if (n <= 0) return {};
            buffer.append(chunk, std::size_t(n));
        }
    }

    // Waits for it to end; the status as waitpid gives it.
    int wait() {
        int status = 0;
        if (pid > 0) waitpid(pid, &status, 0);
        pid = -1;
        return status;
    }

    static bool exited_ok(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }
};
