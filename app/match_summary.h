#pragma once
// What one headless match printed at its end: how it ended, how long it took,
// what happened in it and the world's hash, as lines for a reader or as one
// JSON object for a program (the balance run reads its workers' objects back).
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace rumble {

enum class MatchOutcome { Victory, Defeat, TimeLimit };

// "victory", "defeat", "time limit".
const char* outcome_name(MatchOutcome outcome);
std::optional<MatchOutcome> parse_outcome(const std::string& name);

struct MatchSummary {
    MatchOutcome outcome = MatchOutcome::TimeLimit;
    double game_seconds = 0;  // scaled game time from the game scene's start to the end
    double wall_seconds = 0;  // real time over the same stretch
    std::int64_t spawned = 0, falls = 0, hits = 0, knockouts = 0, coins_paid = 0;
    std::int64_t player_team_knockouts = 0;  // of the knock-outs, those of the player's team
    int map = 0;
    std::int32_t progress = 0;  // "uLevels" + map after the match
    std::uint64_t hash = 0;     // eng::world_hash of the last frame
};

// One "name  value" line per field.
std::string format_summary(const MatchSummary& s);

// {"outcome", "game_seconds", "wall_seconds", "spawned", "falls", "hits",
//  "knockouts", "player_team_knockouts", "coins_paid", "progress", "hash"};
// the hash as 16 hex digits.
nlohmann::json summary_json(const MatchSummary& s);
// The object summary_json wrote; throws std::runtime_error naming the key that
// is missing or of the wrong kind. The map is not in the object: pass it.
MatchSummary summary_from_json(const nlohmann::json& j, int map);

}  // namespace rumble
