#pragma once
// Where "now" comes from. Game code asks eng::clock(), which reads the clock
// installed (Installed<Clock>) by its owner: the game's assembly installs a
// SystemClock, the machine's local time; tests install a FixedClock they move
// by hand. (Write eng::clock() in full: a bare clock() also names the C
// library's CPU timer.)
#include "platform/clock/date_time.h"
#include "platform/core/service.h"

namespace eng {

class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime now() const = 0;
    std::int64_t now_ticks() const { return now().ticks(); }
};

// The local wall clock of this machine (time zone and daylight saving applied).
class SystemClock : public Clock {
public:
    DateTime now() const override;
};

// Stands still until told otherwise.
class FixedClock : public Clock {
public:
    explicit FixedClock(DateTime t = {}) : now_(t) {}
    DateTime now() const override { return now_; }
    void set(DateTime t) { now_ = t; }
    void advance(TimeSpan d) { now_ = now_ + d; }
    void advance_seconds(double s) { now_ = now_.add_seconds(s); }

private:
    DateTime now_;
};

// The game's own clock: the machine's local time, or, once set (the command
// line's --clock), a moment of the player's choosing that runs on with the
// game's frames (`run`, called by the game's assembly with each frame's real
// time), so a headless run's timers follow its game time. `forward` moves
// either on by hand (a play script's `clock-forward`), so timers of hours
// and days are tried without waiting for them.
class SettableClock : public Clock {
public:
    DateTime now() const override { return (set_ ? base_ : system_.now()).add_ticks(shift_); }
    void set(DateTime t) {
        base_ = t;
        set_ = true;
        shift_ = 0;
    }
    bool is_set() const { return set_; }
    void run(double seconds) {
        if (set_) base_ = base_.add_seconds(seconds);
    }
    void forward(TimeSpan d) { shift_ = (DateTime{}.add_ticks(shift_) + d).ticks(); }

private:
    SystemClock system_;
    DateTime base_;
    bool set_ = false;
    std::int64_t shift_ = 0;  // ticks moved on by hand, never below 0
};

// A moment as the command line writes it: eng::date_pattern
// ("2027/01/04 10:30:00"), or the same with '-' between the date's parts
// ("2027-01-04 10:30:00"); empty when it is neither or no such moment exists.
std::optional<DateTime> parse_clock_setting(std::string_view text);

// The clock in use; with none installed it throws std::logic_error.
template <>
struct ServiceName<Clock> {
    static constexpr std::string_view what = "clock", accessor = "eng::clock()",
                                      install = "install an eng::SystemClock (a FixedClock in tests) with "
                                                "eng::Installed<eng::Clock>";
};
Clock& clock();

}  // namespace eng
