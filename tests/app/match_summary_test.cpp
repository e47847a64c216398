// A match's summary: the lines a reader sees, the JSON object a program reads
// (the balance run reads its workers' objects back) and what it refuses to
// read as one.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/match_summary.h"

using rumble::MatchOutcome;
using rumble::MatchSummary;

namespace {

// A plausible match with a different value in each field set, so a writer or reader that swaps two
// of them is caught.
MatchSummary sample() {
    MatchSummary s;
    s.outcome = MatchOutcome::Victory;
    s.game_seconds = 41.25;
    s.wall_seconds = 0.5;
    s.spawned = 8;
    s.falls = 7;
    s.hits = 120;
    s.knockouts = 14;
    // Has to stay at or below knockouts: 5 of 14 reads back, while the refusal test below raises
    // it to 15 and is turned away.
    s.player_team_knockouts = 5;
    s.coins_paid = 171;
    s.map = 2;
    s.progress = 3;
    // Small on purpose: it must come out padded to 16 digits, 00000000000000ff.
    s.hash = 0xff;
    return s;
}

}  // namespace

TEST(MatchSummary, LinesNameEveryFieldAndTheMapsProgressKey) {
    std::string text = rumble::format_summary(sample());
    // The closing newline pins the end of each value: "hits          120\n" would not be found if
    // 1200 were printed.
    for (const char* line : {"outcome       victory\n", "game seconds  41.250\n", "spawned       8\n",
                             "falls         7\n", "hits          120\n", "knock-outs    14\n", "  own team    5\n", "coins paid    171\n",
                             "progress      uLevels2 = 3\n", "hash          00000000000000ff\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "in\n" << text;
}

TEST(MatchSummary, JsonHasTheSummaryKeysAndReadsBackTheSame) {
    nlohmann::json j = rumble::summary_json(sample());
    std::vector<std::string> keys;
    for (auto& [k, v] : j.items()) keys.push_back(k);
    // Sorted so that the comparison rests on which keys exist, not on the order they are stored
    // in.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"coins_paid", "falls", "game_seconds", "hash", "hits", "knockouts",
                                              "outcome", "player_team_knockouts", "progress", "spawned",
                                              "wall_seconds"}));
    EXPECT_EQ(j["hash"], "00000000000000ff");
    EXPECT_EQ(j["outcome"], "victory");
    for (MatchOutcome o : {MatchOutcome::Victory, MatchOutcome::Defeat, MatchOutcome::TimeLimit}) {
        MatchSummary s = sample();
        s.outcome = o;
        // Uses all 64 bits, more than a double or a signed integer can hold, so a hash that passed
        // through either would come back changed.
        s.hash = 0xfedcba9876543210ull;
        // Goes through text, as a worker's output does. The 2 is the sample's map, which has no
        // key in the JSON.
        MatchSummary back = rumble::summary_from_json(nlohmann::json::parse(rumble::summary_json(s).dump()), 2);
        EXPECT_EQ(rumble::summary_json(back), rumble::summary_json(s));
    }
}

TEST(MatchSummary, AnObjectThatIsNotASummaryIsRefusedNamingTheKey) {
    struct Case {
        const char* change;
        const char* said;
    };
    // Each change spoils one key of an otherwise good object, so the refusal can only come from
    // that key.
    for (const Case& c : {Case{R"({"outcome": "draw"})", "\"outcome\" is not victory, defeat or time limit"},
                          Case{R"({"hits": null})", "the match summary has no \"hits\""},
                          Case{R"({"falls": -2})", "\"falls\" is not a count"},
                          Case{R"({"hash": "12"})", "\"hash\" is not 16 hex digits"},
                          Case{R"({"player_team_knockouts": 15})", "is more than the match's 14 knock-outs"},
                          Case{R"({"game_seconds": "long"})", "\"game_seconds\" is not a number of seconds"}}) {
        // Built afresh for each case, so one case's damage does not reach the next.
        nlohmann::json j = rumble::summary_json(sample());
        j.merge_patch(nlohmann::json::parse(c.change));  // null takes the key out
        try {
            rumble::summary_from_json(j, 0);
            ADD_FAILURE() << c.change << " was read";
        } catch (const std::runtime_error& e) {
            // Only std::runtime_error counts as a refusal: the JSON library's own exceptions are
            // not derived from it and would escape, failing the test.
            EXPECT_NE(std::string(e.what()).find(c.said), std::string::npos) << e.what();
        }
    }
}

