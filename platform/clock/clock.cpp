/*
 * Reads the machine's local time as a DateTime in 100 ns ticks, parses a clock setting in either
 * of two patterns, and hands out the installed clock.
 */
#include "platform/clock/clock.h"

#include <chrono>
#include <ctime>

namespace eng {

DateTime SystemClock::now() const {
    using namespace std::chrono;
    const auto since_epoch = system_clock::now().time_since_epoch();
    const auto whole = duration_cast<seconds>(since_epoch);
    auto sub = duration_cast<nanoseconds>(since_epoch - whole).count() / 100;
    std::time_t t = whole.count();
    // The cast and the division truncate toward zero: 0.3 s before 1970 gives whole 0 and sub
    // -3,000,000, which becomes second -1 plus 7,000,000 ticks.
    if (sub < 0) {  // before 1970: keep the fraction positive
        sub += ticks_per_second;
        --t;
    }
    std::tm local{};
    // A failed conversion yields the default DateTime, 0001-01-01 00:00:00.
    if (!localtime_r(&t, &local)) return {};
    // tm_sec may read 60 during a leap second; fold it into the next minute.
    const int sec = local.tm_sec > 59 ? 59 : local.tm_sec;
    auto date = DateTime::make(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, sec);
    if (!date) return {};
    return date->add_ticks(sub);
}

std::optional<DateTime> parse_clock_setting(std::string_view text) {
    if (auto t = DateTime::parse(text, date_pattern)) return t;
    return DateTime::parse(text, "yyyy-MM-dd HH:mm:ss");
}

Clock& clock() { return Installed<Clock>::current(); }

}  // namespace eng
