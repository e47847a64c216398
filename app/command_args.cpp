/*
 * Turns command-line text into numbers, giving an empty optional for text it refuses. The CLI11
 * checks call the same parsers, so a value that passed its check parses again later with the same
 * result. A check answers with an empty string to accept and with the message to show otherwise.
 */
#include "app/command_args.h"

#include <charconv>
#include <cmath>

namespace rumble {

namespace {

// Digits only, the whole text, nothing beyond 64 bits.
std::optional<std::uint64_t> parse_unsigned(std::string_view text) {
    std::uint64_t v = 0;
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars stops quietly at the first character that is not a digit, so "12x" is caught by
    // the end test; 18446744073709551616, one too large, is caught by ec.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

}  // namespace

std::optional<std::uint64_t> parse_seed(const std::string& text) { return parse_unsigned(text); }

std::optional<double> parse_seconds(const std::string& text) {
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // NaN passes both range comparisons, since each is false for it, so the finiteness test is
    // what refuses it. "1e3" is accepted as 1000.
    if (!std::isfinite(v) || v < kMinSeconds || v > kMaxSeconds) return std::nullopt;  // NaN fails here too
    return v;
}

std::optional<int> parse_whole(const std::string& text, int lo, int hi) {
    auto v = parse_unsigned(text);
    // Both bounds must be 0 or more, because a negative one would become a huge unsigned number in
    // these casts.
    if (!v || *v < static_cast<std::uint64_t>(lo) || *v > static_cast<std::uint64_t>(hi)) return std::nullopt;
    return static_cast<int>(*v);
}

std::optional<Range> parse_range(const std::string& text, std::uint64_t hi) {
    auto dash = text.find('-');
    // Without a dash, substr takes the whole text. "3-7" gives 3 and 7, while "-5", "5-" and
    // "3-7-9" fail because one half is not all digits.
    auto first = parse_unsigned(std::string_view(text).substr(0, dash));
    auto last = dash == std::string::npos ? first : parse_unsigned(std::string_view(text).substr(dash + 1));
    if (!first || !last || *first > *last || *last > hi) return std::nullopt;
    return Range{*first, *last};
}

CLI::Validator seed_check() {
    return {[](std::string& s) {
                return parse_seed(s) ? std::string()
                                     : "a whole number from 0 to 18446744073709551615 is needed, not \"" + s + "\"";
            },
            "0..2^64-1"};
}

CLI::Validator seconds_check() {
    return {[](std::string& s) {
                return parse_seconds(s) ? std::string()
                                        : "a number of seconds from 0.001 to 1000000 is needed, not \"" + s + "\"";
            },
            "0.001..1e6"};
}

CLI::Validator whole_check(int lo, int hi) {
    std::string range = std::to_string(lo) + ".." + std::to_string(hi);
    // The range text is captured by value, as the validator is used after this function has
    // returned.
    return {[lo, hi, range](std::string& s) {
                return parse_whole(s, lo, hi) ? std::string()
                                              : "a whole number from " + range + " is needed, not \"" + s + "\"";
            },
            range};
}

CLI::Validator non_empty(const char* what) {
    // Only the pointer is captured, so the text must outlive the validator, as a string literal
    // does.
    return {[what](std::string& s) {
                return s.empty() ? std::string("an empty path would mean the player's own ") + what +
                                       "; name a file, or leave the option out"
                                 : std::string();
            },
            "PATH"};
}

}  // namespace rumble
