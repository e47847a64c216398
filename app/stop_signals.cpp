#include "app/stop_signals.h"

#include <unistd.h>

#include <csignal>
#include <cstdlib>

namespace rumble {

namespace {

constexpr int kStopSignals[3] = {SIGINT, SIGTERM, SIGHUP};
volatile std::sig_atomic_t g_caught = 0;

extern "C" void note_stop(int signal) { g_caught = signal; }

}  // namespace

StopSignals::StopSignals() {
    g_caught = 0;
    sigset_t stop;
    sigemptyset(&stop);
    for (int s : kStopSignals) sigaddset(&stop, s);
    sigprocmask(SIG_BLOCK, &stop, &before_);
    struct sigaction act {};
    act.sa_handler = note_stop;
    sigemptyset(&act.sa_mask);
    for (int i = 0; i < 3; ++i) sigaction(kStopSignals[i], &act, &old_[i]);
    // Let them through while waiting, whatever the mask before said.
    wait_ = before_;
    for (int s : kStopSignals) sigdelset(&wait_, s);
}

StopSignals::~StopSignals() {
    // The handlers go back first: a stop signal still pending when the mask
    // opens then ends the process by its default action, after the run's
    // files are gone.
    for (int i = 0; i < 3; ++i) sigaction(kStopSignals[i], &old_[i], nullptr);
    sigprocmask(SIG_SETMASK, &before_, nullptr);
}

int StopSignals::caught() const { return g_caught; }

void StopSignals::end_by_signal(int signal) {
    std::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    std::_Exit(128 + signal);  // not reached: the default action of a stop signal ends the process
}

}  // namespace rumble
