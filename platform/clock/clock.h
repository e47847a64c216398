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

// The clock in use; with none installed it throws std::logic_error.
template <>
struct ServiceName<Clock> {
    static constexpr std::string_view what = "clock", accessor = "eng::clock()",
                                      install = "install an eng::SystemClock (a FixedClock in tests) with "
                                                "eng::Installed<eng::Clock>";
};
Clock& clock();

}  // namespace eng
