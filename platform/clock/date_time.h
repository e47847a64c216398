#pragma once
// A local date and time, held as ticks of 100 ns since 0001-01-01 00:00:00 in
// the proleptic Gregorian calendar. The free-spin timer saves the tick count as
// a decimal number; the daily reward saves the date as text in `date_pattern`.
// Neither carries a time zone: both are the player's wall clock.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

inline constexpr std::int64_t ticks_per_millisecond = 10'000;
inline constexpr std::int64_t ticks_per_second = 1000 * ticks_per_millisecond;
inline constexpr std::int64_t ticks_per_minute = 60 * ticks_per_second;
inline constexpr std::int64_t ticks_per_hour = 60 * ticks_per_minute;
inline constexpr std::int64_t ticks_per_day = 24 * ticks_per_hour;
// 9999-12-31 23:59:59.9999999, the last tick of the calendar.
inline constexpr std::int64_t max_ticks = 3'652'059 * ticks_per_day - 1;

// The pattern the game writes dates in and reads them back with.
inline constexpr std::string_view date_pattern = "yyyy/MM/dd HH:mm:ss";

// A length of time in ticks; the difference of two dates.
struct TimeSpan {
    std::int64_t ticks = 0;

    double total_days() const { return double(ticks) / double(ticks_per_day); }
    double total_hours() const { return double(ticks) / double(ticks_per_hour); }
    double total_minutes() const { return double(ticks) / double(ticks_per_minute); }
    double total_seconds() const { return double(ticks) / double(ticks_per_second); }
    double total_milliseconds() const { return double(ticks) / double(ticks_per_millisecond); }

    auto operator<=>(const TimeSpan&) const = default;
};

class DateTime {
public:
    // 0001-01-01 00:00:00.
    constexpr DateTime() = default;

    // Empty when any field is out of range (month 13, 29 February of a common
    // year, hour 24, year 0 or 10000...).
    static std::optional<DateTime> make(int year, int month, int day, int hour = 0, int minute = 0,
                                        int second = 0, int millisecond = 0);
    // Empty when ticks fall outside 0..max_ticks.
    static std::optional<DateTime> from_ticks(std::int64_t ticks);

    // Reads text written in `pattern` (see format). The whole text must match:
    // every literal character, exactly two digits for a doubled letter, four for
    // yyyy, one or two for a single letter; and the date must exist. Anything
    // else gives an empty result rather than a guess.
    static std::optional<DateTime> parse(std::string_view text, std::string_view pattern = date_pattern);

    std::int64_t ticks() const { return ticks_; }
    int year() const;
    int month() const;   // 1..12
    int day() const;     // 1..31
    int hour() const { return int(ticks_ / ticks_per_hour % 24); }
    int minute() const { return int(ticks_ / ticks_per_minute % 60); }
    int second() const { return int(ticks_ / ticks_per_second % 60); }
    int millisecond() const { return int(ticks_ / ticks_per_millisecond % 1000); }
    int day_of_week() const { return int((ticks_ / ticks_per_day + 1) % 7); }  // 0 = Sunday

    // Pattern letters: yyyy (year, four digits), MM / M (month), dd / d (day),
    // HH / H (hour 0-23), mm / m (minute), ss / s (second), fff / ff / f
    // (fractions of a second). Doubled letters pad to two digits. Any other
    // character, and a run of letters that is none of these, is copied as it is.
    std::string format(std::string_view pattern = date_pattern) const;

    // Arithmetic saturates at the two ends of the calendar instead of wrapping:
    // a clock set to year 9999 must not turn a wait into the year 1.
    DateTime add_ticks(std::int64_t ticks) const;
    DateTime add_milliseconds(double ms) const;
    DateTime add_seconds(double s) const;
    DateTime add_minutes(double m) const;
    DateTime add_hours(double h) const;
    DateTime add_days(double d) const;

    auto operator<=>(const DateTime&) const = default;

private:
    explicit constexpr DateTime(std::int64_t ticks) : ticks_(ticks) {}
    std::int64_t ticks_ = 0;
};

inline TimeSpan operator-(const DateTime& a, const DateTime& b) { return {a.ticks() - b.ticks()}; }
inline DateTime operator+(const DateTime& a, TimeSpan d) { return a.add_ticks(d.ticks); }

bool is_leap_year(int year);
int days_in_month(int year, int month);  // 0 for a month outside 1..12

}  // namespace eng
