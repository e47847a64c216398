/*
 * Turns command line text into numbers, ranges and sizes, and builds the CLI11 validators that
 * refuse bad values. Whole numbers all pass through parse_unsigned and decimals through
 * parse_number; each parser gives nullopt for text it will not take. Most validators call the same
 * parser that reads the value, so the check and the reading agree. A validator accepts by
 * returning an empty string and refuses by returning the message; its second argument is the
 * description for the help.
 */
#include "app/command_args.h"

#include "platform/clock/clock.h"

#include <charconv>
#include <cmath>

#include "platform/web/compat.h"

namespace rumble {

namespace {

// Digits only, the whole text, nothing beyond 64 bits.
std::optional<std::uint64_t> parse_unsigned(std::string_view text) {
    std::uint64_t v = 0;
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    // from_chars stops at the first non-digit and still reports success, so "12abc" is caught only
    // by comparing end. 18446744073709551616 is caught by ec.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

std::string in_quotes(const std::string& s) { return "\"" + s + "\""; }

// Bounds as a person reads them: 0.001, 1000000.
std::string shown(double v) {
    char b[32];
    // Plain %g keeps six digits and would print 1000000 as 1e+06.
    std::snprintf(b, sizeof b, "%.12g", v);
    return b;
}

}  // namespace

std::optional<std::uint64_t> parse_seed(std::string_view text) { return parse_unsigned(text); }

std::optional<double> parse_number(std::string_view text, double lo, double hi) {
    double v = 0;
    // from_chars takes no leading blank or plus sign and no "0x": exactly what
    // is refused. It does take "nan" and "inf", refused below.
    if (text.empty() || !(text.front() == '-' || text.front() == '.' || (text.front() >= '0' && text.front() <= '9')))
        return std::nullopt;
    auto [end, ec] = eng::compat::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // "-inf" and "-nan" pass the first-character test. NaN compares false with both bounds, so
    // they alone would let it through.
    if (!std::isfinite(v) || v < lo || v > hi) return std::nullopt;
    return v;
}

std::optional<double> parse_seconds(std::string_view text) { return parse_number(text, kMinSeconds, kMaxSeconds); }

// Both bounds must be 0 or more: a negative lo would become a huge unsigned value. The comparison
// is made in 64 bits before narrowing, so 4294967297 is refused rather than turned into 1.
std::optional<int> parse_whole(std::string_view text, int lo, int hi) {
    auto v = parse_unsigned(text);
    if (!v || *v < static_cast<std::uint64_t>(lo) || *v > static_cast<std::uint64_t>(hi)) return std::nullopt;
    return static_cast<int>(*v);
}

// "3-8" gives {3, 8}. For "7" there is no dash, so substr takes the whole text and last copies
// first. "3-" and "-3" leave an empty half, "3-5-8" leaves "5-8" as the second, and all three are
// refused.
std::optional<Range> parse_range(std::string_view text, std::uint64_t hi) {
    auto dash = text.find('-');
    auto first = parse_unsigned(text.substr(0, dash));
    auto last = dash == std::string_view::npos ? first : parse_unsigned(text.substr(dash + 1));
    if (!first || !last || *first > *last || *last > hi) return std::nullopt;
    return Range{*first, *last};
}

// Splits at the first x of either case: "1280x720" gives 1280 and 720, while "1280x720x2" fails
// because "720x2" is not a whole number.
std::optional<PixelSize> parse_pixel_size(std::string_view text) {
    auto x = text.find_first_of("xX");
    if (x == std::string_view::npos) return std::nullopt;
    auto w = parse_whole(text.substr(0, x), 160, 16384);
    auto h = parse_whole(text.substr(x + 1), 120, 16384);
    if (!w || !h) return std::nullopt;
    return PixelSize{*w, *h};
}

CLI::Validator seed_check() {
    return {[](std::string& s) {
                return parse_seed(s) ? std::string()
                                     : "a whole number from 0 to 18446744073709551615 is needed, not " + in_quotes(s);
            },
            "0..2^64-1"};
}

CLI::Validator seconds_check() { return seconds_check(kMinSeconds, kMaxSeconds); }

CLI::Validator seconds_check(double lo, double hi) {
    std::string range = shown(lo) + ".." + shown(hi);
    // Bounds are captured by value because the validator outlives this call.
    return {[lo, hi, range](std::string& s) {
                return parse_number(s, lo, hi) ? std::string()
                                               : "a number of seconds from " + shown(lo) + " to " + shown(hi) +
                                                     " is needed, not " + in_quotes(s);
            },
            range};
}

CLI::Validator whole_check(int lo, int hi) {
    std::string range = std::to_string(lo) + ".." + std::to_string(hi);
    return {[lo, hi, range](std::string& s) {
                return parse_whole(s, lo, hi) ? std::string()
                                              : "a whole number from " + range + " is needed, not " + in_quotes(s);
            },
            range};
}

CLI::Validator pixel_size_check() {
    return {[](std::string& s) {
                return parse_pixel_size(s)
                           ? std::string()
                           : "the window size is WIDTHxHEIGHT in pixels, at least 160x120, like 1280x720, not " +
                                 in_quotes(s);
            },
            "WIDTHxHEIGHT"};
}

CLI::Validator ads_check() {
    std::string modes;
    // Builds "fill|nofill|fail-load|fail-show", used both in the message and in the help.
    for (const char* m : kAdModes) modes += (modes.empty() ? "" : "|") + std::string(m);
    return {[modes](std::string& s) {
                for (const char* m : kAdModes)
                    if (s == m) return std::string();
                return "the ad network answers " + modes + ", not " + in_quotes(s);
            },
            modes};
}

CLI::Validator clock_check() {
    return {[](std::string& s) {
                if (eng::parse_clock_setting(s)) return std::string();
                return "a date and time such as \"2027/01/04 10:30:00\" (or 2027-01-04 10:30:00), not " + in_quotes(s);
            },
            "\"YYYY/MM/DD HH:MM:SS\""};
}

// Only the pointer is captured, so `what` must outlive the validator, as a string literal does.
CLI::Validator non_empty(const char* what) {
    return {[what](std::string& s) {
                return s.empty() ? std::string("an empty path would mean the player's own ") + what +
                                       "; name a file, or leave the option out"
                                 : std::string();
            },
            "PATH"};
}

}  // namespace rumble
