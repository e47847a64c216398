#pragma once
// MatchStats: the counts a headless match reports (rumble match, rumble
// balance). Process-wide like every static of the game; they start at 0 with
// each engine.
#include <cstdint>

namespace rumble {

struct MatchStats {
    static std::int64_t spawned;    // fighters created by the match, the player's included
    static std::int64_t falls;      // fighters that fell into a fall trigger (each counted once)
    static std::int64_t hits;       // landed hits (TakeHit returned true)
    static std::int64_t knockouts;  // HitController::Die calls
    static std::int64_t player_team_knockouts;  // of those, of fighters on the player's team (team 1)
    static std::int64_t coins_paid; // prizes paid into the wallet
    static void reset();
};

}  // namespace rumble
