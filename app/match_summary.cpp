/*
 * Turns a MatchSummary into text for a reader or a JSON object, and reads such an object back with
 * strict checks. Outcome names have a single spelling, in outcome_name, which both writers use and
 * parse_outcome searches. Reading goes key by key through small helpers that throw at the first
 * bad value, so a caller gets a whole summary or none.
 */
#include "app/match_summary.h"

#include <cinttypes>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/physics/world_hash.h"

namespace rumble {

const char* outcome_name(MatchOutcome outcome) {
    switch (outcome) {
        case MatchOutcome::Victory: return "victory";
        case MatchOutcome::Defeat: return "defeat";
        case MatchOutcome::TimeLimit: return "time limit";
    }
    return "?";
}

std::optional<MatchOutcome> parse_outcome(const std::string& name) {
    // Compares against outcome_name itself, so the two directions cannot drift apart. The match is
    // exact: "Victory" finds nothing. A new outcome has to be added to this list as well as to the
    // switch.
    for (auto o : {MatchOutcome::Victory, MatchOutcome::Defeat, MatchOutcome::TimeLimit})
        if (name == outcome_name(o)) return o;
    return std::nullopt;
}

std::string format_summary(const MatchSummary& s) {
    char text[1024];
    // snprintf stays within the buffer and ends the text with a zero, so a longer summary would be
    // cut at 1023 characters.
    std::snprintf(text, sizeof text,
                  "outcome       %s\n"
                  "game seconds  %.3f\n"
                  "wall seconds  %.3f\n"
                  "spawned       %" PRId64 "\n"
                  "falls         %" PRId64 "\n"
                  "hits          %" PRId64 "\n"
                  "knock-outs    %" PRId64 "\n"
                  "  own team    %" PRId64 "\n"
                  "coins paid    %" PRId64 "\n"
                  "progress      uLevels%d = %d\n"
                  "hash          %s\n",
                  outcome_name(s.outcome), s.game_seconds, s.wall_seconds, s.spawned, s.falls, s.hits, s.knockouts,
                  s.player_team_knockouts,
                  s.coins_paid, s.map, static_cast<int>(s.progress), eng::hash_text(s.hash).c_str());
    return text;
}

nlohmann::json summary_json(const MatchSummary& s) {
    // Pairs that start with a string make the library build an object here, not an array.
    return {{"outcome", outcome_name(s.outcome)}, {"game_seconds", s.game_seconds},
            {"wall_seconds", s.wall_seconds},     {"spawned", s.spawned},
            {"falls", s.falls},                   {"hits", s.hits},
            {"knockouts", s.knockouts},           {"player_team_knockouts", s.player_team_knockouts},
            {"coins_paid", s.coins_paid},
            {"progress", s.progress},             {"hash", eng::hash_text(s.hash)}};
}

namespace {

const nlohmann::json& member(const nlohmann::json& j, const char* key) {
    if (!j.is_object()) throw std::runtime_error("a match summary is a JSON object, not " + j.dump());
    auto it = j.find(key);
    if (it == j.end()) throw std::runtime_error(std::string("the match summary has no \"") + key + "\"");
    return *it;
}

std::int64_t count(const nlohmann::json& j, const char* key) {
    const auto& v = member(j, key);
    // Negative and fractional numbers are refused, and so is 3.0. An unsigned value above the
    // signed 64-bit range turns negative in the conversion and fails the same test.
    if (!v.is_number_integer() || v.get<std::int64_t>() < 0)
        throw std::runtime_error(std::string("\"") + key + "\" is not a count: " + v.dump());
    return v.get<std::int64_t>();
}

double seconds(const nlohmann::json& j, const char* key) {
    const auto& v = member(j, key);
    // Whole numbers pass too: 12 is read as 12.0.
    if (!v.is_number() || v.get<double>() < 0)
        throw std::runtime_error(std::string("\"") + key + "\" is not a number of seconds: " + v.dump());
    return v.get<double>();
}

}  // namespace

MatchSummary summary_from_json(const nlohmann::json& j, int map) {
    MatchSummary s;
    const auto& outcome = member(j, "outcome");
    auto o = outcome.is_string() ? parse_outcome(outcome.get<std::string>()) : std::nullopt;
    if (!o) throw std::runtime_error("\"outcome\" is not victory, defeat or time limit: " + outcome.dump());
    s.outcome = *o;
    s.game_seconds = seconds(j, "game_seconds");
    s.wall_seconds = seconds(j, "wall_seconds");
    s.spawned = count(j, "spawned");
    s.falls = count(j, "falls");
    s.hits = count(j, "hits");
    s.knockouts = count(j, "knockouts");
    s.player_team_knockouts = count(j, "player_team_knockouts");
    if (s.player_team_knockouts > s.knockouts)
        throw std::runtime_error("\"player_team_knockouts\" is more than the match's " + std::to_string(s.knockouts) +
                                 " knock-outs");
    s.coins_paid = count(j, "coins_paid");
    const auto& progress = member(j, "progress");
    if (!progress.is_number_integer()) throw std::runtime_error("\"progress\" is not a whole number: " + progress.dump());
    s.progress = progress.get<std::int32_t>();
    const auto& hash = member(j, "hash");
    std::string h = hash.is_string() ? hash.get<std::string>() : "";
    // stoull alone would take a sign, leading blanks or a 0x prefix and stop quietly at a stray
    // character, so length and digits are settled first. Sixteen hex digits are exactly 64 bits,
    // so the conversion cannot overflow. Capital digits are refused.
    if (h.size() != 16 || h.find_first_not_of("0123456789abcdef") != std::string::npos)
        throw std::runtime_error("\"hash\" is not 16 hex digits: " + hash.dump());
    s.hash = std::stoull(h, nullptr, 16);
    s.map = map;
    return s;
}

}  // namespace rumble
