/*
 * Converts between a tick count and calendar fields, and between both and text. Building a date
 * checks the fields, turns them into days and then ticks; reading a field goes back through
 * civil_of. format and parse walk the pattern by the same rules, run by run, so they agree on what
 * is a field and what is literal. Arithmetic in fractional units passes through saturate and then
 * add_ticks, which keeps the result inside the calendar.
 */
#include "platform/clock/date_time.h"

#include <cmath>
#include <limits>

namespace eng {
namespace {

// Days from 1970-01-01 to a civil date, and back (H. Hinnant's algorithms);
// exact for every date of the proleptic Gregorian calendar.
std::int64_t days_from_civil(std::int64_t y, int m, int d) {
    // Years are counted from March, which puts a leap day at the very end; January and February
    // therefore belong to the year before.
    y -= m <= 2;
    // Division truncates towards zero, so negative years are shifted first to round down.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = std::int64_t(y - era * 400);
    // Days before each month counted from March: April is month 1 and gives (153 + 2) / 5 = 31,
    // the length of March.
    const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days. For 1970-01-01, y is 1969, era 4, yoe 369 and doy 306,
    // so doe is 135080 and 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

struct Civil {
    int year, month, day;
};

Civil civil_from_days(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. The last day of an era, 146096, becomes
    // 146096 - 100 + 4 - 1 = 145999 and yields year 399; without the final term it would yield
    // 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Inverts the month formula: day 30 gives 152 / 153 = 0, still March, and day 31 gives 157 /
    // 153 = 1, April.
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = int(doy - (153 * mp + 2) / 5 + 1);
    const int m = int(mp < 10 ? mp + 3 : mp - 9);
    return {int(yoe + era * 400 + (m <= 2)), m, d};
}

// 0001-01-01 lies this many days before 1970-01-01.
constexpr std::int64_t days_before_unix = 719162;

// A DateTime's ticks are never negative, so plain division already rounds down to the day.
Civil civil_of(std::int64_t ticks) { return civil_from_days(ticks / ticks_per_day - days_before_unix); }

std::int64_t saturate(double ticks) {
    if (std::isnan(ticks)) return 0;
    if (ticks <= double(std::numeric_limits<std::int64_t>::min())) return std::numeric_limits<std::int64_t>::min();
    // The largest int64 rounds up to 2^63 as a double, so this needs >=: 2^63 itself does not fit
    // llround's result.
    if (ticks >= double(std::numeric_limits<std::int64_t>::max())) return std::numeric_limits<std::int64_t>::max();
    return std::llround(ticks);
}

// Pads but never cuts: 7 at width 2 becomes "07", while 12 at width 1 is still "12".
void put_number(std::string& out, int value, int width) {
    std::string digits = std::to_string(value);
    if (int(digits.size()) < width) out.append(std::size_t(width) - digits.size(), '0');
    out += digits;
}

bool is_pattern_letter(char c) {
    return c == 'y' || c == 'M' || c == 'd' || c == 'H' || c == 'm' || c == 's' || c == 'f';
}

// A run of one pattern letter that names a field; anything else is literal.
bool is_field(char letter, std::size_t run) {
    if (letter == 'y') return run == 4;
    if (letter == 'f') return run >= 1 && run <= 3;
    return run == 1 || run == 2;
}

std::size_t run_length(std::string_view s, std::size_t i) {
    std::size_t j = i;
    while (j < s.size() && s[j] == s[i]) ++j;
    return j - i;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_month(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // make relies on this 0: with a bad month, no day from 1 up can pass its check.
    if (month < 1 || month > 12) return 0;
    return month == 2 && is_leap_year(year) ? 29 : days[month - 1];
}

std::optional<DateTime> DateTime::make(int year, int month, int day, int hour, int minute, int second,
                                       int millisecond) {
    if (year < 1 || year > 9999 || day < 1 || day > days_in_month(year, month)) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
    if (millisecond < 0 || millisecond > 999) return std::nullopt;
    const std::int64_t days = days_from_civil(year, month, day) + days_before_unix;
    return DateTime(days * ticks_per_day + hour * ticks_per_hour + minute * ticks_per_minute +
                    second * ticks_per_second + millisecond * ticks_per_millisecond);
}

std::optional<DateTime> DateTime::from_ticks(std::int64_t ticks) {
    if (ticks < 0 || ticks > max_ticks) return std::nullopt;
    return DateTime(ticks);
}

int DateTime::year() const { return civil_of(ticks_).year; }
int DateTime::month() const { return civil_of(ticks_).month; }
int DateTime::day() const { return civil_of(ticks_).day; }

std::string DateTime::format(std::string_view pattern) const {
    const Civil c = civil_of(ticks_);
    const int fraction = int(ticks_ % ticks_per_second);  // in ticks, 7 digits
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        const char ch = pattern[i];
        const std::size_t run = is_pattern_letter(ch) ? run_length(pattern, i) : 1;
        if (!is_pattern_letter(ch) || !is_field(ch, run)) {
            out.append(pattern.substr(i, run));
            i += run;
            continue;
        }
        const int width = int(run);
        switch (ch) {
            case 'y': put_number(out, c.year, 4); break;
            case 'M': put_number(out, c.month, width); break;
            case 'd': put_number(out, c.day, width); break;
            case 'H': put_number(out, hour(), width); break;
            case 'm': put_number(out, minute(), width); break;
            case 's': put_number(out, second(), width); break;
            case 'f': {
                int scale = 1;
                // Ticks have seven fractional digits, so "ff" divides by 10^5: 1234567 gives 12,
                // cut off rather than rounded.
                for (int k = int(run); k < 7; ++k) scale *= 10;
                put_number(out, fraction / scale, width);
                break;
            }
        }
        i += run;
    }
    return out;
}

std::optional<DateTime> DateTime::parse(std::string_view text, std::string_view pattern) {
    // Fields the pattern doesn't name keep these values, so a pattern with only a time gives a
    // time on 0001-01-01.
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    std::int64_t fraction = 0;  // in ticks
    std::size_t at = 0;
    for (std::size_t i = 0; i < pattern.size();) {
        const char ch = pattern[i];
        const std::size_t run = is_pattern_letter(ch) ? run_length(pattern, i) : 1;
        if (!is_pattern_letter(ch) || !is_field(ch, run)) {
            // at only advances over matched characters, so it never passes the end, where substr
            // would throw; text that runs short compares unequal.
            if (text.substr(at, run) != pattern.substr(i, run)) return std::nullopt;
            at += run;
            i += run;
            continue;
        }
        // A single letter takes one or two digits; a doubled one (and yyyy, fff)
        // exactly as many digits as letters.
        const std::size_t min_digits = run == 1 && ch != 'f' ? 1 : run;
        const std::size_t max_digits = run == 1 && ch != 'f' ? 2 : run;
        std::size_t n = 0;
        int value = 0;
        // Digits are taken greedily: "Md" reads "123" as month 12, day 3. Four digits at most keep
        // value far from overflow.
        while (n < max_digits && at + n < text.size() && is_digit(text[at + n])) {
            value = value * 10 + (text[at + n] - '0');
            ++n;
        }
        if (n < min_digits) return std::nullopt;
        at += n;
        i += run;
        switch (ch) {
            case 'y': year = value; break;
            case 'M': month = value; break;
            case 'd': day = value; break;
            case 'H': hour = value; break;
            case 'm': minute = value; break;
            case 's': second = value; break;
            case 'f': {
                std::int64_t scale = 1;
                for (std::size_t k = run; k < 7; ++k) scale *= 10;
                // Scales the digits read back to ticks: "fff" on 123 gives 123 * 10^4 = 1230000.
                fraction = value * scale;
                break;
            }
        }
    }
    if (at != text.size()) return std::nullopt;
    auto date = make(year, month, day, hour, minute, second);
    if (!date) return std::nullopt;
    return DateTime(date->ticks_ + fraction);
}

DateTime DateTime::add_ticks(std::int64_t ticks) const {
    // Both operands are far from overflow once ticks is clamped to the calendar.
    if (ticks > max_ticks) ticks = max_ticks;
    // Clamping the shift loses nothing, since max_ticks in either direction already reaches an end
    // of the calendar from any date.
    if (ticks < -max_ticks) ticks = -max_ticks;
    std::int64_t t = ticks_ + ticks;
    if (t < 0) t = 0;
    if (t > max_ticks) t = max_ticks;
    return DateTime(t);
}

// A NaN amount becomes a shift of 0 and leaves the date unchanged; infinities end at the first or
// last tick.
DateTime DateTime::add_milliseconds(double ms) const { return add_ticks(saturate(ms * double(ticks_per_millisecond))); }
DateTime DateTime::add_seconds(double s) const { return add_ticks(saturate(s * double(ticks_per_second))); }
DateTime DateTime::add_minutes(double m) const { return add_ticks(saturate(m * double(ticks_per_minute))); }
DateTime DateTime::add_hours(double h) const { return add_ticks(saturate(h * double(ticks_per_hour))); }
DateTime DateTime::add_days(double d) const { return add_ticks(saturate(d * double(ticks_per_day))); }

}  // namespace eng
