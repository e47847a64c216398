/*
 * Provides an X display once per process and reports failure as text. If Xvfb is on PATH, it is
 * forked, and the display number it writes to a pipe becomes DISPLAY; a failed start is reported
 * without falling back to a DISPLAY already set. The server's pid is kept so that an exit handler
 * can stop it.
 */
#include "tests/support/display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace rumble::test {

namespace {

pid_t g_server = 0;

void stop_server() {
    if (g_server > 0) {
        ::kill(g_server, SIGTERM);
        ::waitpid(g_server, nullptr, 0);
        g_server = 0;
    }
}

bool have_xvfb() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string file = dirs.substr(start, end - start) + "/Xvfb";
        if (::access(file.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// Starts Xvfb; it writes the display number it took to our pipe.
std::string start_xvfb() {
    int fds[2];
    if (::pipe(fds) != 0) return "no pipe for Xvfb";
    pid_t pid = ::fork();
    if (pid < 0) return "Xvfb could not be started (fork failed)";
    if (pid == 0) {
        ::close(fds[0]);
        // Silences the server. The pipe's write end stays open across exec, as Xvfb reports
        // through it.
        int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        std::string fd = std::to_string(fds[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // Waits up to 15 seconds for each piece until the newline. The parent has closed its write
    // end, so a child that dies ends the read with 0 instead of a full wait.
    while (number.find('\n') == std::string::npos && ::poll(&p, 1, 15000) > 0) {
        char buf[16];
        ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        number.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
    if (number.empty()) {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
        return "Xvfb did not start";
    }
    g_server = pid;
    std::atexit(stop_server);
    ::setenv("DISPLAY", (":" + number).c_str(), 1);
    return "";
}

}  // namespace

std::string ensure_display() {
    // A static's initialiser runs once, so later calls return the first outcome and start no
    // second server.
    static std::string why = [] {
        if (have_xvfb()) return start_xvfb();
        const char* d = std::getenv("DISPLAY");
        if (d && *d) return std::string();
        return std::string("no display server: Xvfb is not installed (scripts/install-deps.sh installs it) and "
                           "DISPLAY is not set");
    }();
    return why;
}

}  // namespace rumble::test
