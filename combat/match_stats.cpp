/*
 * Stores the process-wide match counters and zeroes them together.
 */
#include "combat/match_stats.h"

namespace rumble {

std::int64_t MatchStats::spawned = 0;
std::int64_t MatchStats::falls = 0;
std::int64_t MatchStats::hits = 0;
std::int64_t MatchStats::knockouts = 0;
std::int64_t MatchStats::player_team_knockouts = 0;
std::int64_t MatchStats::coins_paid = 0;

// A new counter must join this chain, or its value outlives the reset.
void MatchStats::reset() {
    spawned = falls = hits = knockouts = player_team_knockouts = coins_paid = 0;
}

}  // namespace rumble
