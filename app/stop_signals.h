#pragma once
// A run that leaves files behind if it is cut off (the balance run's copies of
// the save) holds SIGINT, SIGTERM and SIGHUP while this lives: they are
// blocked, and only let through while the run waits for its workers
// (wait_mask() with ppoll), where the handler notes which one came. The run
// then stops its workers, removes its files and ends by that same signal
// (end_by_signal), as the one who sent it expects. One at a time per process.
#include <signal.h>

namespace rumble {

class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // 0, or the signal that asked the run to stop.
    int caught() const;
    // The mask to wait under: the one from before, with the stop signals let through.
    const sigset_t* wait_mask() const { return &wait_; }

    // Ends the process by `signal` with its default action (after the caller
    // has cleaned up).
    [[noreturn]] static void end_by_signal(int signal);

private:
    sigset_t before_, wait_;
    struct sigaction old_[3];
};

}  // namespace rumble
