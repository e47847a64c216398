/*
 * Gathers match results per map and level, and turns them into JSON, back from JSON, and into a
 * text table. Matches enter through add, and whole reports through merge; both find their row with
 * level_of, which keeps the levels sorted and unique. Rows store raw match lengths and totals,
 * while rates and medians are computed on demand, so merged reports give the same figures as one
 * long run. Reading JSON checks each row before merging it, and reports bad input as a ReportError
 * that names the place.
 */
#include "app/balance_report.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/command_args.h"

namespace rumble {

// With no matches the rate is 0 instead of a division by zero; the per-match averages below do the
// same.
double LevelReport::victory_rate() const { return seconds.empty() ? 0.0 : double(victories) / matches(); }

double LevelReport::median_seconds() const {
    if (seconds.empty()) return 0;
    // Sorts a copy, so the stored lengths keep the order in which the matches were added.
    std::vector<double> s = seconds;
    std::sort(s.begin(), s.end());
    std::size_t n = s.size();
    // An odd count takes the middle value, an even one the mean of the middle two: 10, 20, 30, 40
    // gives (20 + 30) / 2 = 25.
    return n % 2 ? s[n / 2] : (s[n / 2 - 1] + s[n / 2]) / 2;
}

double LevelReport::longest_seconds() const {
    return seconds.empty() ? 0.0 : *std::max_element(seconds.begin(), seconds.end());
}

double LevelReport::knockouts_per_match() const { return seconds.empty() ? 0.0 : double(knockouts) / matches(); }

double LevelReport::player_team_knockouts_per_match() const {
    return seconds.empty() ? 0.0 : double(player_team_knockouts) / matches();
}

namespace {

LevelReport& level_of(BalanceReport& r, int map, int level) {
    auto at = std::lower_bound(r.levels.begin(), r.levels.end(), std::pair(map, level),
                               [](const LevelReport& l, std::pair<int, int> k) {
                                   return std::pair(l.map, l.level) < k;
                               });
    if (at == r.levels.end() || at->map != map || at->level != level) {
        LevelReport fresh;
        fresh.map = map;
        fresh.level = level;
        // Inserting at the search position keeps the order: with rows (1,1) and (1,3), a request
        // for (1,2) lands before (1,3). The iterator is taken anew because insert invalidates the
        // old one.
        at = r.levels.insert(at, fresh);
    }
    return *at;
}

}  // namespace

void BalanceReport::add(int map, int level, const MatchSummary& match) {
    LevelReport& l = level_of(*this, map, level);
    l.seconds.push_back(match.game_seconds);
    // Each outcome raises one counter beside the one length pushed above, which keeps the sum that
    // report_from_json later demands.
    switch (match.outcome) {
        case MatchOutcome::Victory: ++l.victories; break;
        case MatchOutcome::Defeat: ++l.defeats; break;
        case MatchOutcome::TimeLimit: ++l.timeouts; break;
    }
    l.knockouts += match.knockouts;
    l.player_team_knockouts += match.player_team_knockouts;
}

void BalanceReport::merge(const BalanceReport& other) {
    for (const LevelReport& o : other.levels) {
        LevelReport& l = level_of(*this, o.map, o.level);
        // The lengths themselves are joined because medians cannot be: 10 alone and 20, 30, 40
        // have medians 10 and 30, yet together their median is 25, not the average 20.
        l.seconds.insert(l.seconds.end(), o.seconds.begin(), o.seconds.end());
        l.victories += o.victories;
        l.defeats += o.defeats;
        l.timeouts += o.timeouts;
        l.knockouts += o.knockouts;
        l.player_team_knockouts += o.player_team_knockouts;
    }
}

// Writes both the derived figures and the raw data. report_from_json reads only the raw lengths,
// the counts and the match total, so editing a median or a rate in the file changes nothing on
// reading.
nlohmann::json report_json(const BalanceReport& r) {
    auto levels = nlohmann::json::array();
    for (const LevelReport& l : r.levels)
        levels.push_back({{"map", l.map},
                          {"level", l.level},
                          {"matches", l.matches()},
                          {"victories", l.victories},
                          {"defeats", l.defeats},
                          {"timeouts", l.timeouts},
                          {"median_seconds", l.median_seconds()},
                          {"longest_seconds", l.longest_seconds()},
                          {"knockouts_per_match", l.knockouts_per_match()},
                          {"player_team_knockouts_per_match", l.player_team_knockouts_per_match()},
                          {"seconds", l.seconds},
                          {"knockouts", l.knockouts},
                          {"player_team_knockouts", l.player_team_knockouts}});
    return {{"levels", levels}};
}

namespace {

// A value as a message shows it: cut short, so a file of junk cannot fill the
// terminal.
std::string shown(const nlohmann::json& v) {
    // The replace handler substitutes invalid UTF-8; the default one would throw from inside the
    // building of an error message.
    std::string text = v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return cut_short(text);
}

// Reads fields of one level entry and prefixes errors with where. It refers to the entry without
// owning it, so the JSON must outlive it.
struct LevelReader {
    const nlohmann::json& entry;
    std::string where;

    const nlohmann::json& get(const char* key) const {
        auto it = entry.find(key);
        if (it == entry.end()) throw ReportError(where + " has no \"" + key + "\"");
        return *it;
    }
    // The upper limit of INT32_MAX is what lets callers narrow the result to int without loss.
    std::int64_t count(const char* key) const {
        const auto& v = get(key);
        if (!v.is_number_integer() || v.get<std::int64_t>() < 0 || v.get<std::int64_t>() > INT32_MAX)
            throw ReportError(where + ": \"" + key + "\" is not a count: " + shown(v));
        return v.get<std::int64_t>();
    }
    // A count no larger than the command's own limit for it.
    int bounded(const char* key, int most, const char* what) const {
        std::int64_t v = count(key);
        if (v > most)
            throw ReportError(where + ": \"" + key + "\" is " + std::to_string(v) + ", but " + what + " go up to " +
                              std::to_string(most));
        return static_cast<int>(v);
    }
};

}  // namespace

BalanceReport report_from_json(const nlohmann::json& j) {
    // The order of the tests matters: indexing a const JSON object by a missing key is undefined,
    // so contains has to come first.
    if (!j.is_object() || !j.contains("levels") || !j["levels"].is_array())
        throw ReportError("it is not a balance report: a JSON object with a \"levels\" array is needed");
    BalanceReport r;
    const auto& levels = j["levels"];
    for (std::size_t i = 0; i < levels.size(); ++i) {
        std::string where = "levels[" + std::to_string(i) + "]";
        if (!levels[i].is_object()) throw ReportError(where + " is not an object");
        LevelReader in{levels[i], where};
        LevelReport l;
        l.map = in.bounded("map", kMaxMap, "maps");
        l.level = in.bounded("level", kMaxLevel, "levels");
        // Once map and level are known, later errors name them as well as the array index.
        in.where = where + " (map " + std::to_string(l.map) + " level " + std::to_string(l.level) + ")";
        const auto& secs = in.get("seconds");
        if (!secs.is_array()) throw ReportError(in.where + ": \"seconds\" is not a list of match lengths");
        // The range test is a negated "inside the range", so a NaN, which fails every comparison,
        // is refused too.
        for (const auto& s : secs) {
            // No match plays longer than the longest time limit a match takes
            // (and its last frame): anything else is not a match's length.
            if (!s.is_number() || !(s.get<double>() >= 0 && s.get<double>() <= kMaxMatchSeconds))
                throw ReportError(in.where + ": \"seconds\" holds " + shown(s) +
                                  ", not a match length from 0 to " + std::to_string(static_cast<int>(kMaxSeconds)) + " s");
            l.seconds.push_back(s.get<double>());
        }
        l.victories = static_cast<int>(in.count("victories"));
        l.defeats = static_cast<int>(in.count("defeats"));
        l.timeouts = static_cast<int>(in.count("timeouts"));
        l.knockouts = in.count("knockouts");
        l.player_team_knockouts = in.count("player_team_knockouts");
        if (l.player_team_knockouts > l.knockouts)
            throw ReportError(in.where + ": \"player_team_knockouts\" is " + std::to_string(l.player_team_knockouts) +
                              ", more than its " + std::to_string(l.knockouts) + " \"knockouts\"");
        std::int64_t matches = in.count("matches");
        if (matches != l.matches())
            throw ReportError(in.where + ": \"matches\" is " + std::to_string(matches) + " but \"seconds\" holds " +
                              std::to_string(l.matches()) + " match lengths");
        // Summed in 64 bits, since three counts that each pass the check could together overflow
        // an int.
        if (std::int64_t(l.victories) + l.defeats + l.timeouts != matches)
            throw ReportError(in.where + ": victories, defeats and timeouts add up to " +
                              std::to_string(std::int64_t(l.victories) + l.defeats + l.timeouts) + ", not to its " +
                              std::to_string(matches) + " matches");
        BalanceReport one;
        one.levels.push_back(std::move(l));
        r.merge(one);  // a level listed twice in one file adds up as well
    }
    return r;
}

// Limits the kept text to most bytes; the note added behind it comes on top of that.
std::string cut_short(std::string text, std::size_t most) {
    if (text.size() <= most) return text;
    // Not inside a UTF-8 sequence.
    std::size_t at = most;
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
    // Taken before the resize, because the note reports the full length. For "aé" (3 bytes) with
    // most 2, the cut steps back from the middle of é to 1, giving "a" and "the first 1 of 3
    // bytes".
    const std::size_t whole = text.size();
    text.resize(at);
    return text + "… (the first " + std::to_string(at) + " of " + std::to_string(whole) + " bytes)";
}

std::string format_report(const BalanceReport& r) {
    // Knock-outs per match: all of them, then those of the player's team and
    // those of the others (in a duel: the blows the player's side took and
    // the blows it landed).
    std::string out = "map level matches victory-rate median-s longest-s knock-outs/match own-team others timeouts\n";
    char line[256];
    for (const LevelReport& l : r.levels) {
        // The others column is the total less this: 10 knock-outs in 4 matches, 4 of them the
        // player's team's, print as 2.50, 1.00 and 1.50.
        const double own = l.player_team_knockouts_per_match();
        // The widths match the header text above, so a changed column has to change in both.
        // snprintf cuts a row that would overrun the buffer.
        std::snprintf(line, sizeof line, "%3d %5d %7d %11.0f%% %8.1f %9.1f %16.2f %8.2f %6.2f %8d\n", l.map, l.level,
                      l.matches(), 100.0 * l.victory_rate(), l.median_seconds(), l.longest_seconds(),
                      l.knockouts_per_match(), own, l.knockouts_per_match() - own, l.timeouts);
        out += line;
    }
    return out;
}

}  // namespace rumble
