// The balance report and its command: reports merge exactly (the merged median
// is the median of every match, not of the medians), a report file that is not
// one is refused with the file and the fault named, bad ranges are refused
// before any match plays, and the chart is well-formed XML with one bar per
// level.
#include <expat.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>

#include "app/balance_chart.h"
#include "app/balance_report.h"
#include "app/balance_tool.h"
#include "tests/support/rumble_command.h"

namespace fs = std::filesystem;
using rumble::BalanceReport;
using rumble::MatchOutcome;
using rumble::MatchSummary;

namespace {

// `own` is a part of `knockouts`, not an addition to it, so it must not be the larger of the two.
MatchSummary match(MatchOutcome o, double seconds, std::int64_t knockouts, std::int64_t own = 0) {
    MatchSummary s;
    s.outcome = o;
    s.game_seconds = seconds;
    s.knockouts = knockouts;
    s.player_team_knockouts = own;
    return s;
}

// Level 2 of map 1 over three matches, and level 3 over one.
BalanceReport first_run() {
    // Other tests lean on the sums for level 2: 3 matches, 2 won and 1 lost, 4 + 3 + 1 = 8
    // knock-outs, of which 1 + 3 + 0 = 4 are the player's team's. Changing a match here changes
    // the messages expected from the bad reports too.
    BalanceReport r;
    r.add(1, 2, match(MatchOutcome::Victory, 31.25, 4, 1));
    r.add(1, 2, match(MatchOutcome::Victory, 40, 3, 3));
    r.add(1, 2, match(MatchOutcome::Defeat, 10, 1));
    r.add(1, 3, match(MatchOutcome::TimeLimit, 300, 0));
    return r;
}

// Shares map 1 level 2 with the first run and adds map 0 level 7, so a merge has to join one level
// and put another in front of those it already holds.
BalanceReport second_run() {
    BalanceReport r;
    r.add(1, 2, match(MatchOutcome::Victory, 95.5, 6, 2));
    r.add(1, 2, match(MatchOutcome::Defeat, 12, 0));
    r.add(0, 7, match(MatchOutcome::Victory, 20, 2));
    return r;
}

}  // namespace

TEST(BalanceReport, MergedReportsEqualOneReportOfAllTheirMatches) {
    BalanceReport all = first_run();
    // Added in the order the merge will meet them, first run and then second, because the match
    // lengths are kept in order and the JSON arrays compare element by element.
    for (const auto& m : {match(MatchOutcome::Victory, 95.5, 6, 2), match(MatchOutcome::Defeat, 12, 0)})
        all.add(1, 2, m);
    all.add(0, 7, match(MatchOutcome::Victory, 20, 2));

    // Through JSON, as `--merge` reads them.
    BalanceReport merged = rumble::report_from_json(rumble::report_json(first_run()));
    merged.merge(rumble::report_from_json(rumble::report_json(second_run())));
    EXPECT_EQ(rumble::report_json(merged), rumble::report_json(all));

    // An ASSERT, since the lines below index into the levels. The order is map 0 level 7, map 1
    // level 2, map 1 level 3.
    ASSERT_EQ(merged.levels.size(), 3u);
    EXPECT_EQ(merged.levels[0].map, 0);  // by map, then level
    const auto& l = merged.levels[1];
    EXPECT_EQ(l.level, 2);
    EXPECT_EQ(l.matches(), 5);
    EXPECT_EQ(l.victories, 3);
    EXPECT_EQ(l.defeats, 2);
    // 10 12 31.25 40 95.5: the middle one; the two reports' medians (31.25
    // and 53.75) would give something else.
    EXPECT_DOUBLE_EQ(l.median_seconds(), 31.25);
    EXPECT_DOUBLE_EQ(l.longest_seconds(), 95.5);
    // Level 2's knock-outs are 4 + 3 + 1 + 6 + 0 = 14 over five matches, and the player's team's 1
    // + 3 + 0 + 2 + 0 = 6. Rates are worked out from the joined sums; averaging the two reports'
    // rates would weigh three matches the same as two.
    EXPECT_DOUBLE_EQ(l.knockouts_per_match(), 14.0 / 5);
    EXPECT_DOUBLE_EQ(l.player_team_knockouts_per_match(), 6.0 / 5);
}

TEST(BalanceReport, MedianOfAnEvenCountIsTheMeanOfTheMiddleTwoAndEmptyLevelsReadZero) {
    BalanceReport r;
    // Given out of order, so the median has to sort: 2 4 6 8, and (4 + 6) / 2 = 5.
    for (double s : {8.0, 2.0, 6.0, 4.0}) r.add(0, 0, match(MatchOutcome::Victory, s, 0));
    EXPECT_DOUBLE_EQ(r.levels[0].median_seconds(), 5.0);
    // With no matches there is no middle length, and a rate would be 0 / 0; both must read as a
    // plain 0, which a NaN would not equal.
    rumble::LevelReport none;
    EXPECT_EQ(none.median_seconds(), 0);
    EXPECT_EQ(none.victory_rate(), 0);
}

TEST(BalanceReport, JsonCarriesTheReportKeysAndEveryMatchLength) {
    nlohmann::json j = rumble::report_json(first_run());
    const auto& l = j["levels"][0];
    for (const char* key : {"map", "level", "matches", "victories", "defeats", "timeouts", "median_seconds",
                            "longest_seconds", "knockouts_per_match", "player_team_knockouts_per_match", "seconds",
                            "knockouts", "player_team_knockouts"})
        EXPECT_TRUE(l.contains(key)) << key;
    EXPECT_EQ(l["matches"], 3);
    // The lengths stand in the order the matches were added, not sorted. The whole numbers 40 and
    // 10 equal the report's doubles because the JSON library compares numbers by value across its
    // number types.
    EXPECT_EQ(l["seconds"], nlohmann::json({31.25, 40, 10}));
    EXPECT_DOUBLE_EQ(l["median_seconds"].get<double>(), 31.25);
    // Level 3's only match ran into the time limit, which counts as neither a victory nor a
    // defeat.
    EXPECT_EQ(j["levels"][1]["timeouts"], 1);
}

// `name` becomes part of the test's name, so it may hold only letters, digits and underscores and
// must be unique. `said` is a piece of the expected message, not the whole.
struct BadReport {
    const char* name;
    std::string json;
    const char* said;
};

class BadReports : public ::testing::TestWithParam<BadReport> {};

TEST_P(BadReports, AreRefusedSayingWhereAndWhat) {
    try {
        // The case's text must itself be valid JSON: only a ReportError is caught, so a parse
        // error would fail the test in place of the refusal it is after.
        rumble::report_from_json(nlohmann::json::parse(GetParam().json));
        FAIL() << "read as a report";
    } catch (const rumble::ReportError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().said), std::string::npos) << e.what();
    }
}

// One good level entry with one field changed.
std::string level_with(const std::string& change) {
    nlohmann::json l = rumble::report_json(first_run())["levels"][0];
    // A merge patch replaces the named fields and removes one whose value is null, which is how a
    // case drops a field. Arrays are replaced whole, not joined.
    l.merge_patch(nlohmann::json::parse(change));
    return nlohmann::json{{"levels", {l}}}.dump();
}

// The changed entries start from level 2 of the first run. With defeats set to 0, its 2 victories,
// 0 defeats and 0 timeouts add up to 2 against 3 matches; with 9 knock-outs for the player's team,
// the part exceeds the total of 8. The entry with no matches shows that even then "seconds" must
// be present.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadReports,
    ::testing::Values(
        BadReport{"not_a_report", R"([1, 2])", "a \"levels\" array is needed"},
        BadReport{"no_levels", R"({"level": []})", "a \"levels\" array is needed"},
        BadReport{"level_not_object", R"({"levels": [3]})", "levels[0] is not an object"},
        BadReport{"no_seconds", R"({"levels": [{"map": 0, "level": 1, "matches": 0}]})",
                  "levels[0] (map 0 level 1) has no \"seconds\""},
        BadReport{"matches_disagree", level_with(R"({"matches": 4})"),
                  "\"matches\" is 4 but \"seconds\" holds 3 match lengths"},
        BadReport{"outcomes_disagree", level_with(R"({"defeats": 0})"), "add up to 2, not to its 3 matches"},
        BadReport{"negative_count", level_with(R"({"knockouts": -1})"), "\"knockouts\" is not a count: -1"},
        BadReport{"no_side_count", level_with(R"({"player_team_knockouts": null})"),
                  "has no \"player_team_knockouts\""},
        BadReport{"more_of_one_side_than_all", level_with(R"({"player_team_knockouts": 9})"),
                  "\"player_team_knockouts\" is 9, more than its 8 \"knockouts\""},
        BadReport{"length_not_number", level_with(R"({"seconds": [1, "x", 3]})"),
                  "\"seconds\" holds \"x\", not a match length"}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// Expat reads the whole chart; counts the elements by name.
struct XmlRead {
    // Stays false unless the parser got through the whole text.
    bool ok = false;
    std::string error;
    std::map<std::string, int> elements;
};

XmlRead read_xml(const std::string& text) {
    XmlRead r;
    XML_Parser p = XML_ParserCreate("UTF-8");
    // Expat takes plain function pointers, so the handler captures nothing and reaches the counts
    // through the user data. That pointer is to a local, which is fine as the parser is freed
    // before the function returns.
    XML_SetUserData(p, &r);
    XML_SetStartElementHandler(p, [](void* data, const XML_Char* name, const XML_Char**) {
        ++static_cast<XmlRead*>(data)->elements[name];
    });
    // The final 1 says that no more text follows; without it an element left open at the end would
    // not be an error.
    r.ok = XML_Parse(p, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_OK;
    // Asked before the parser is freed, as the error code lives in it.
    if (!r.ok) r.error = XML_ErrorString(XML_GetErrorCode(p));
    XML_ParserFree(p);
    return r;
}

}  // namespace

TEST(BalanceChart, IsWellFormedSvgWithOneBarAndOneDotPerLevel) {
    BalanceReport merged = first_run();
    merged.merge(second_run());
    // Reports of none, two and three levels: even the empty one must draw a whole document with
    // its background.
    for (const BalanceReport& r : {BalanceReport{}, first_run(), merged}) {
        std::string svg = rumble::balance_svg(r);
        XmlRead x = read_xml(svg);
        ASSERT_TRUE(x.ok) << x.error << "\n" << svg;
        EXPECT_EQ(x.elements["svg"], 1);
        EXPECT_EQ(x.elements["rect"], 1 + static_cast<int>(r.levels.size())) << "the background and a bar each";
        EXPECT_EQ(x.elements["circle"], static_cast<int>(r.levels.size()));
    }
    // A level every match of which was won fills the plot's height (240); one
    // that was never won draws an empty bar.
    std::string svg = rumble::balance_svg(second_run());
    // Bar height is the share of victories times 240: 1 of 1 gives 240.0, 1 of 2 gives 120.0.
    EXPECT_NE(svg.find("height=\"240.0\" fill=\"#4a90d9\"><title>map 0 level 7: 100.0% of 1 won"), std::string::npos)
        << svg;
    EXPECT_NE(svg.find("height=\"120.0\" fill=\"#4a90d9\"><title>map 1 level 2: 50.0% of 2 won"), std::string::npos)
        << svg;
}

// What each worker is asked to play: its matches, then what the request hands
// on to every match as given.
TEST(BalanceWorkers, AreAskedForTheirMatchesAndWhatTheRequestHandsOn) {
    using Args = std::vector<std::string>;
    // The largest 64-bit number and 0: the text form has to carry the full unsigned range, which
    // neither a signed integer nor a double could hold exactly.
    const std::vector<rumble::WorkerPlay> plays{{7, UINT64_MAX}, {8, 0}};
    const Args base{"balance-worker", "--map", "2", "--plays", "7:18446744073709551615,8:0"};
    // Works on a copy, so `base` stays the common start of each expected list. The lists are
    // compared in order, so the options must come out in just this sequence.
    auto with = [&](Args more) {
        Args a = base;
        a.insert(a.end(), more.begin(), more.end());
        return a;
    };
    rumble::BalanceRequest plain;
    plain.map = 2;
    // Each request is copied from the one before and then extended, so the cases grow from no
    // options to all of them.
    rumble::BalanceRequest saved = plain;
    saved.prefs = "/p/save.db";
    rumble::BalanceRequest everything = saved;
    everything.computer = true;
    everything.character = "5";
    everything.max_seconds = "90";
    everything.content = "/c";
    struct Case {
        const char* what;
        // A reference, so the requests above must outlive the table and must not be changed after
        // it is built.
        const rumble::BalanceRequest& request;
        std::optional<fs::path> scratch;
        Args expected;
    } cases[] = {
        {"fresh saves", plain, std::nullopt, base},
        {"copies of a save", saved, fs::path("/s"), with({"--prefs-from", "/p/save.db", "--scratch", "/s"})},
        {"all of it", everything, fs::path("/s"),
         with({"--prefs-from", "/p/save.db", "--scratch", "/s", "--character", "5", "--max-seconds", "90",
               "--content", "/c", "--computer"})},
    };
    for (const Case& c : cases) EXPECT_EQ(rumble::worker_arguments(c.request, plays, c.scratch), c.expected) << c.what;
    // Reading the text and writing it again gives the same text, so the two functions agree on the
    // format.
    EXPECT_EQ(rumble::plays_text(*rumble::parse_plays("7:18446744073709551615,8:0")), base[4]);
    // A missing half, a stray comma, a sign, a space, a hex prefix or a first number of 10000 each
    // refuse the whole text. A loose reader such as strtoull would skip the space, wrap -1 round
    // to a huge number and stop quietly at the x.
    for (const char* bad : {"", "7", "7:", ":1", "7:1,", "7:1,,8:2", "7:-1", "10000:1", "7:0x1", " 7:1"})
        EXPECT_FALSE(rumble::parse_plays(bad)) << bad;
}

// The command itself: refusals before anything plays, and --merge of files.
struct BalanceCommand : ::testing::Test {
    // The process id keeps test processes that run side by side out of each other's folders.
    fs::path dir = fs::temp_directory_path() / ("rumble-balance-test-" + std::to_string(::getpid()));
    void SetUp() override {
        // An id can come round again, so whatever an earlier process left under this name goes
        // first.
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override { fs::remove_all(dir); }
    // The method shares its name with the namespace. That works because a name in front of `::` is
    // looked up among namespaces and types only, so `rumble::test` still finds the namespace.
    rumble::test::CommandOutcome rumble(std::vector<std::string> args) {
        args.insert(args.begin(), "balance");
        return rumble::test::run_command(RUMBLE_BINARY, std::move(args), dir / "data");
    }
    fs::path write(const char* name, const std::string& text) {
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // before a command reads it.
        std::ofstream(dir / name) << text;
        return dir / name;
    }
};

struct Refusal {
    std::vector<std::string> args;
    const char* said;
    // Found by gtest through the argument's type; a failing case then shows its command line.
    friend void PrintTo(const Refusal& r, std::ostream* os) {
        for (auto& a : r.args) *os << a << " ";
    }
};

class BalanceRefusals : public BalanceCommand, public ::testing::WithParamInterface<Refusal> {};

TEST_P(BalanceRefusals, NameWhatIsWrongAndPlayNothing) {
    auto o = rumble(GetParam().args);
    // Any code but 0 will do here; the tests of unreadable reports below pin the exact one.
    EXPECT_NE(o.code, 0);
    EXPECT_NE(o.err.find(GetParam().said), std::string::npos) << o.err;
    // Complaints go to the error stream, so a script reading the output never takes one for a
    // report.
    EXPECT_EQ(o.out, "");
    EXPECT_FALSE(fs::exists(dir / "data" / "rumble")) << "the player's save was touched";
}

// Levels 0-9999 with seeds 1-100 are 10000 x 100 = 1000000 matches, over the limit of 100000.
// Seeds 0-18446744073709551615 are 2^64 in number, which wraps to 0 in a 64-bit count, so a plain
// product would slip under the limit. The options that --merge excludes are refused for their
// combination, so the a.json they name is not created.
INSTANTIATE_TEST_SUITE_P(
    Cases, BalanceRefusals,
    ::testing::Values(
        Refusal{{"--map", "0", "--levels", "3-1", "--seeds", "1"}, "--levels: levels A-B with A ≤ B"},
        Refusal{{"--map", "0", "--levels", "1-x", "--seeds", "1"}, "not \"1-x\""},
        Refusal{{"--map", "0", "--levels", "0-2", "--seeds", "9-3"}, "--seeds: seeds N-K with N ≤ K"},
        Refusal{{"--map", "0", "--levels", "0-2", "--seeds", "-1"}, "--seeds"},
        Refusal{{"--map", "0", "--levels", "0-9999", "--seeds", "1-100"}, "more than 100000 matches"},
        Refusal{{"--map", "0", "--levels", "0", "--seeds", "0-18446744073709551615"}, "more than 100000 matches"},
        Refusal{{"--map", "x", "--levels", "0", "--seeds", "1"}, "--map"},
        Refusal{{"--levels", "0", "--seeds", "1"}, "name the matches with --map M --levels A-B --seeds N-K"},
        Refusal{{"--map", "0", "--levels", "0", "--seeds", "1", "--jobs", "0"}, "--jobs"},
        Refusal{{"--map", "0", "--levels", "0", "--seeds", "1", "--prefs", "/no/such/rumble/save.db"},
                "the save file /no/such/rumble/save.db does not exist"},
        Refusal{{"--map", "0", "--levels", "0", "--seeds", "1", "--content", "/no/such/rumble"}, "--content"},
        Refusal{{"--merge", "/no/such/rumble/a.json"}, "cannot read the report /no/such/rumble/a.json"},
        Refusal{{"--merge", "a.json", "--map", "0"}, "excludes"},
        Refusal{{"--merge", "a.json", "--computer"}, "excludes"}));

TEST_F(BalanceCommand, MergeRefusesAFileThatIsNotAReportNamingIt) {
    auto good = write("good.json", rumble::report_json(first_run()).dump());
    auto junk = write("junk.json", "{\"levels\": [");
    // The good file comes first: one bad file refuses the whole merge, and the message names that
    // file and not its neighbour.
    auto o = rumble({"--merge", good.string(), junk.string()});
    EXPECT_EQ(o.code, 2);
    EXPECT_NE(o.err.find("the report " + junk.string() + " is not JSON"), std::string::npos) << o.err;
    // Valid JSON this time, but its counts disagree, so the message adds the level's place after
    // the file's name.
    auto odd = write("odd.json", level_with(R"({"matches": 4})"));
    o = rumble({"--merge", odd.string()});
    EXPECT_EQ(o.code, 2);
    EXPECT_NE(o.err.find("the report " + odd.string() + ": levels[0] (map 1 level 2): \"matches\" is 4"),
              std::string::npos)
        << o.err;
}

// What --merge reads is bounded (its size, how deep it nests), every refusal
// names the file, a value shown is cut short, and a length outside what a
// match can last is no match's length.
struct UnreadableReport {
    const char* name;
    // A function, so the long texts are built when their test runs and not when the cases are
    // registered.
    std::function<std::string()> text;  // written to the file; empty: the file is /dev/zero
    const char* said;
    friend void PrintTo(const UnreadableReport& r, std::ostream* os) { *os << r.name; }
};

class UnreadableReports : public BalanceCommand, public ::testing::WithParamInterface<UnreadableReport> {};

TEST_P(UnreadableReports, AreRefusedNamingTheFileInAFewWords) {
    std::string text = GetParam().text();
    // /dev/zero never ends and reports no useful size, so the limit has to hold on the bytes
    // actually read, not on a size asked for beforehand.
    const std::string file = text.empty() ? std::string("/dev/zero") : write("report.json", text).string();
    auto o = rumble({"--merge", file});
    // The message is cut in the failure text too, since a refusal that did show its value whole
    // could be 100000 characters long.
    EXPECT_EQ(o.code, 2) << o.err.substr(0, 2000);
    EXPECT_NE(o.err.find("the report " + file), std::string::npos) << o.err.substr(0, 2000);
    EXPECT_NE(o.err.find(GetParam().said), std::string::npos) << o.err.substr(0, 2000);
    // The cases with 100000 characters in one value would go far past this if the value were
    // quoted in full.
    EXPECT_LT(o.err.size(), 600u) << "a value shown whole:\n" << o.err.substr(0, 2000);
    EXPECT_EQ(o.out, "");
}

// A depth of 3 gives [[[]]].
std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }
// The text goes in as it stands, without quoting, so a case can put anything in the place of the
// one match length, even something that is not JSON.
std::string with_length(const std::string& length) {
    return R"({"levels": [{"map": 0, "level": 1, "matches": 1, "victories": 1, "defeats": 0, "timeouts": 0,
               "knockouts": 0, "player_team_knockouts": 0, "seconds": [)" + length + "]}]}";
}

// A report nests four deep by itself: the outer object, the levels array, the level and its
// seconds array. nested(5) makes that nine, one over the limit of 8. 1e400 is beyond what a double
// can hold and fails as the JSON is read; 1e308 fits in a double and is refused later, by the
// range of a match length.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableReports,
    ::testing::Values(
        UnreadableReport{"nested_100000_deep", [] { return nested(100000); }, "nests deeper than 8 levels"},
        UnreadableReport{"nested_50000_deep_in_a_report",
                         [] { return with_length(nested(50000)); }, "nests deeper than 8 levels"},
        UnreadableReport{"nested_just_too_deep", [] { return with_length(nested(5)); }, "nests deeper than 8"},
        UnreadableReport{"endless", [] { return std::string(); }, "is larger than 64 MiB"},
        UnreadableReport{"a_number_beyond_a_double", [] { return with_length("1e400"); }, "not JSON a report can hold"},
        UnreadableReport{"longest_double", [] { return with_length("1e308"); }, "not a match length from 0 to 1000000"},
        UnreadableReport{"longer_than_any_limit", [] { return with_length("5e6"); }, "not a match length"},
        UnreadableReport{"negative_length", [] { return with_length("-0.5"); }, "not a match length"},
        UnreadableReport{"a_long_text_for_a_length",
                         [] { return with_length("\"" + std::string(100000, 'x') + "\""); }, "bytes)"},
        UnreadableReport{"a_long_broken_token", [] { return with_length("\"" + std::string(100000, 'x')); },
                         "not JSON a report can hold"},
        UnreadableReport{"a_map_beyond_the_maps",
                         [] {
                             auto j = nlohmann::json::parse(with_length("1"));
                             // Changed after parsing because with_length always writes map 0. At
                             // 1000 it is the first number past the limit.
                             j["levels"][0]["map"] = 1000;
                             return j.dump();
                         },
                         "\"map\" is 1000, but maps go up to 999"}),
    [](const auto& info) { return std::string(info.param.name); });

// A good report is read at the deepest a report nests, and at the longest length.
TEST_F(BalanceCommand, MergeTakesTheLongestLengthAMatchCanHave) {
    auto o = rumble({"--merge", write("a.json", with_length("1000000")).string(), "--json"});
    ASSERT_EQ(o.code, 0) << o.err;
    // The range includes its upper end: 1000000 is taken, while 5e6 above is refused.
    EXPECT_EQ(nlohmann::json::parse(o.out)["levels"][0]["longest_seconds"], 1e6);
}

// The chart's path is checked before anything plays; a chart that still
// cannot be written never costs the report, which is printed first.
TEST_F(BalanceCommand, AChartPathThatCannotBeWrittenNeverCostsTheReport) {
    auto report = write("a.json", rumble::report_json(first_run()).dump());
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* said;
        bool report_printed;
    } cases[] = {
        {{"--map", "0", "--levels", "0-9", "--seeds", "1-200", "--svg", "/nonexistent/chart.svg"}, 2,
         "--svg: there is no folder /nonexistent for the chart /nonexistent/chart.svg", false},
        {{"--merge", report.string(), "--svg", dir.string()}, 2, "is a folder; name a file", false},
        {{"--merge", report.string(), "--svg", "/dev/full"}, 1, "could not write the chart to /dev/full", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        auto o = rumble(c.args);
        EXPECT_EQ(o.code, c.code) << o.err;
        EXPECT_NE(o.err.find(c.said), std::string::npos) << o.err;
        // The heading of the table stands for the report: it is in the output if, and only if, the
        // report was printed.
        EXPECT_EQ(o.out.find("map level matches") != std::string::npos, c.report_printed) << o.out;
    }
}

// A balance run stopped by SIGINT or SIGTERM stops its workers, removes its
// copies of the save and ends by that signal; the save itself is untouched.
TEST_F(BalanceCommand, AStoppedRunLeavesNoSaveCopiesBehind) {
    // The child gets `tmp` as its TMPDIR, so its copies of the save can be counted there. The save
    // is an empty file, so any write into it would show as a size above 0.
    const fs::path tmp = dir / "tmp", save = write("save.db", "");
    fs::create_directories(tmp);
    // Both rounds share the folder, so the second can count its own copies only because the first
    // left none.
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(::sigabbrev_np(signal));
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::setenv("TMPDIR", tmp.c_str(), 1);
            ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
            ::execl(RUMBLE_BINARY, RUMBLE_BINARY, "balance", "--map", "0", "--levels", "0-3", "--seeds", "1-4",
                    "--jobs", "2", "--prefs", save.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Until the workers play on their copies.
        auto copies = [&] {
            // Copies lie one folder down, so each entry of `tmp` is opened as a folder and its .db
            // files are counted.
            int n = 0;
            for (const auto& folder : fs::directory_iterator(tmp))
                for (const auto& f : fs::directory_iterator(folder.path())) n += f.path().extension() == ".db";
            return n;
        };
        // Waits for two copies, one for each of the two jobs, for up to 2000 x 10 ms = 20 seconds.
        // Stopping earlier could come before there was anything to clean up.
        for (int i = 0; i < 2000 && copies() < 2; ++i) ::usleep(10000);
        // An EXPECT and not an ASSERT: leaving the test here would leave the child running and
        // never waited for.
        EXPECT_EQ(copies(), 2) << "the workers never started";
        ::kill(pid, signal);
        int status = 0;
        // Returns once the command has ended, so the folder is looked at after its cleanup and not
        // during it.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // The command must die of the signal itself, so that a calling shell sees it was
        // interrupted; cleaning up and then exiting with a code would fail here.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;
        // The path is read only when the check fails, and then the folder has a first entry to
        // name.
        EXPECT_TRUE(fs::is_empty(tmp)) << (*fs::directory_iterator(tmp)).path();
        EXPECT_EQ(fs::file_size(save), 0u);
    }
}

TEST_F(BalanceCommand, MergePrintsTheJoinedReportAndDrawsIt) {
    auto a = write("a.json", rumble::report_json(first_run()).dump());
    auto b = write("b.json", rumble::report_json(second_run()).dump());
    // One run gives both results: the JSON goes to the output and the chart to its file, so the
    // output must parse with nothing else mixed in.
    auto o = rumble({"--merge", a.string(), b.string(), "--json", "--svg", (dir / "chart.svg").string()});
    ASSERT_EQ(o.code, 0) << o.err;
    BalanceReport merged = first_run();
    merged.merge(second_run());
    EXPECT_EQ(nlohmann::json::parse(o.out), rumble::report_json(merged));
    std::ifstream chart(dir / "chart.svg");
    std::string svg((std::istreambuf_iterator<char>(chart)), {});
    EXPECT_TRUE(read_xml(svg).ok);
    // The second run brings in map 0, so the axis has to name both maps, in the report's order.
    EXPECT_NE(svg.find("level of map 0, map 1"), std::string::npos);

    // The table for a reader: one line per level, its knock-outs per match
    // all told, the player's team's and the others'.
    o = rumble({"--merge", a.string(), b.string()});
    ASSERT_EQ(o.code, 0) << o.err;
    // The row of map 1 level 2: 3 of 5 won is 60%, the median 31.25 prints as 31.2, and 14 / 5 =
    // 2.80 knock-outs a match split into 6 / 5 = 1.20 for the player's team and the remaining 1.60
    // for the others. The spaces before the level and match counts are matched exactly, so a
    // change of column width fails here.
    EXPECT_TRUE(std::regex_search(o.out,
                                  std::regex(R"(\n  1     2       5          60% +31\.2 +95\.5 +2\.80 +1\.20 +1\.60 +0\n)")))
        << o.out;
}
