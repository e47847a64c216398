#include "combat/match_stats.h"

#include "platform/core/statics.h"

namespace rumble {

std::int64_t MatchStats::spawned = 0;
std::int64_t MatchStats::falls = 0;
std::int64_t MatchStats::hits = 0;
std::int64_t MatchStats::knockouts = 0;
std::int64_t MatchStats::coins_paid = 0;

namespace {
// Whoever counts links this file, so the reset is registered with the counters.
const bool reset_registered = eng::on_reset_statics([] { MatchStats::reset(); });
}  // namespace

void MatchStats::reset() {
    (void)reset_registered;
    spawned = falls = hits = knockouts = coins_paid = 0;
}

}  // namespace rumble
