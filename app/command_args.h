#pragma once
// Reading the command line's numbers: the whole text as one number or nothing
// (no blanks, no trailing letters, no sign where none is allowed), and the
// CLI11 checks that refuse anything else with the value quoted.
#include <CLI/CLI.hpp>
#include <cstdint>
#include <optional>
#include <string>

namespace rumble {

constexpr double kMinSeconds = 0.001, kMaxSeconds = 1e6;

std::optional<std::uint64_t> parse_seed(const std::string& text);
// Seconds from kMinSeconds to kMaxSeconds; NaN and infinities are refused.
std::optional<double> parse_seconds(const std::string& text);
// A whole number from lo to hi, digits only (no sign, no blanks).
std::optional<int> parse_whole(const std::string& text, int lo, int hi);

// "A-B" (A ≤ B, both at most hi) or "A" alone, which is A-A.
struct Range {
    std::uint64_t first = 0, last = 0;
};
std::optional<Range> parse_range(const std::string& text, std::uint64_t hi);

CLI::Validator seed_check();
CLI::Validator seconds_check();
CLI::Validator whole_check(int lo, int hi);
// An empty path would fall back to the player's own file: refused.
CLI::Validator non_empty(const char* what);

}  // namespace rumble
