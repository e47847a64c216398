#pragma once
// Reading the command line's values, the one parser every subcommand uses: the
// whole text as one number or nothing (no blanks, no sign where none is
// allowed, no "0x", no trailing letters, no NaN or infinity), and the CLI11
// checks that refuse anything else with the value quoted. A refused value
// ends the command with kExitRefused (exit_codes.h).
#include <CLI/CLI.hpp>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rumble {

constexpr double kMinSeconds = 0.001, kMaxSeconds = 1e6;
// The command's own limits on what a match is asked for.
constexpr int kMaxMap = 999, kMaxLevel = 9999, kCharacters = 13;  // characters 0..12

std::optional<std::uint64_t> parse_seed(std::string_view text);
// A decimal number from lo to hi (an optional minus sign, digits, a point, an
// exponent); NaN and infinities are refused whatever the bounds.
std::optional<double> parse_number(std::string_view text, double lo, double hi);
// Seconds from kMinSeconds to kMaxSeconds.
std::optional<double> parse_seconds(std::string_view text);
// A whole number from lo to hi, digits only (no sign, no blanks).
std::optional<int> parse_whole(std::string_view text, int lo, int hi);

// "A-B" (A ≤ B, both at most hi) or "A" alone, which is A-A.
struct Range {
    std::uint64_t first = 0, last = 0;
};
std::optional<Range> parse_range(std::string_view text, std::uint64_t hi);

// "WIDTHxHEIGHT" in pixels, each side whole, from 160x120 to 16384x16384.
struct PixelSize {
    int width = 0, height = 0;
};
std::optional<PixelSize> parse_pixel_size(std::string_view text);

// How the simulated ad network may be told to answer (`--ads`).
inline constexpr std::array<const char*, 4> kAdModes{"fill", "nofill", "fail-load", "fail-show"};

CLI::Validator seed_check();
CLI::Validator seconds_check();  // kMinSeconds..kMaxSeconds
CLI::Validator seconds_check(double lo, double hi);
CLI::Validator whole_check(int lo, int hi);
CLI::Validator pixel_size_check();
CLI::Validator ads_check();
// --clock: a moment as eng::parse_clock_setting reads it.
CLI::Validator clock_check();
// An empty path would fall back to the player's own file: refused.
CLI::Validator non_empty(const char* what);

}  // namespace rumble
