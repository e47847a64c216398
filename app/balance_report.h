#pragma once
// The balance report: many headless matches gathered per level of a map. It
// keeps every match's length (not only the median), so that reports of several
// runs merge exactly: matches add up and the merged median is the median of all
// of them.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/match_summary.h"

namespace rumble {

struct LevelReport {
    int map = 0, level = 0;
    std::vector<double> seconds;  // each match's game seconds, in the order played
    int victories = 0, defeats = 0, timeouts = 0;
    std::int64_t knockouts = 0;  // over all its matches
    std::int64_t player_team_knockouts = 0;  // of those, the player's team's (the rest: the others')

    int matches() const { return static_cast<int>(seconds.size()); }
    double victory_rate() const;  // 0..1; 0 with no match
    double median_seconds() const;
    double longest_seconds() const;
    double knockouts_per_match() const;
    double player_team_knockouts_per_match() const;
};

struct BalanceReport {
    std::vector<LevelReport> levels;  // by map, then level

    void add(int map, int level, const MatchSummary& match);
    // Another report's matches added to these, level by level.
    void merge(const BalanceReport& other);
};

// A report file that cannot be read as a report: the message names the place
// and what is wrong with it.
struct ReportError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// {"levels": [{"map", "level", "matches", "victories", "defeats", "timeouts",
//  "median_seconds", "longest_seconds", "knockouts_per_match",
//  "player_team_knockouts_per_match", "seconds", "knockouts",
//  "player_team_knockouts"}, ...]}: "seconds" (every match's length) and the
// two knock-out totals are what a merge adds up; the rest is worked out from
// them.
nlohmann::json report_json(const BalanceReport& r);
// Reads what report_json wrote, checking that the counts agree with the
// matches' lengths; throws ReportError saying which level and key is wrong.
BalanceReport report_from_json(const nlohmann::json& j);

// The longest length a report holds for a match: the longest time limit a
// match takes, and its last frame.
constexpr double kMaxMatchSeconds = 1e6 + 1;

// `text` at most about `most` bytes, with a note of what was left off: what a
// message shows of a value it did not make itself.
std::string cut_short(std::string text, std::size_t most = 80);

// One line per level, with a heading.
std::string format_report(const BalanceReport& r);

}  // namespace rumble
