// `rumble match`: its refusals (before anything runs, or as soon as the game
// scene shows the map or level is not there) and whole matches: the same seed plays the same match to the frame in
// one process or in many, a player who never touches the controls does not
// win, a duel of computer against computer ends by a fall with nobody on the
// controls, and a balance run over worker processes gathers what the matches
// said.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <nlohmann/json.hpp>

#include "app/match_tool.h"
#include "combat/enemy_controller.h"
#include "combat/fighter_controller.h"
#include "combat/hit_controller.h"
#include "combat/redirector.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/input/input_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/world_hash.h"
#include "tests/support/crowd_content.h"
#include "tests/support/rumble_command.h"

namespace fs = std::filesystem;
using rumble::MatchSummary;

namespace {

struct MatchCommand : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("rumble-match-test-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override { fs::remove_all(dir); }
    rumble::test::CommandOutcome rumble(std::vector<std::string> args) {
        return rumble::test::run_command(RUMBLE_BINARY, std::move(args), dir / "data");
    }
    bool players_save_touched() const { return fs::exists(dir / "data" / "rumble"); }
    std::string save() const { return (dir / "save.db").string(); }
};

struct Refusal {
    std::vector<std::string> args;  // after "match"
    const char* said;
    friend void PrintTo(const Refusal& r, std::ostream* os) {
        for (auto& a : r.args) *os << a << " ";
    }
};

class MatchRefusals : public MatchCommand, public ::testing::WithParamInterface<Refusal> {};

}  // namespace

TEST_P(MatchRefusals, BadValuesAreRefusedWithTheOptionNamedBeforeAnythingRuns) {
    std::vector<std::string> args{"match"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    auto o = rumble(args);
    EXPECT_NE(o.code, 0);
    EXPECT_NE(o.err.find(GetParam().said), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("Run with --help"), std::string::npos) << o.err;
    EXPECT_EQ(o.out, "") << "it played";
    EXPECT_FALSE(players_save_touched());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MatchRefusals,
    ::testing::Values(Refusal{{"--map", "x"}, "--map"}, Refusal{{"--map", "-1"}, "--map"},
                      Refusal{{"--map", "1.5"}, "--map"}, Refusal{{"--level", " 2"}, "--level"},
                      Refusal{{"--level", "+2"}, "--level"}, Refusal{{"--character", "13"}, "--character"},
                      Refusal{{"--character", "-1"}, "--character"}, Refusal{{"--seed", "-1"}, "--seed"},
                      Refusal{{"--seed", "18446744073709551616"}, "--seed"},
                      Refusal{{"--max-seconds", "0"}, "--max-seconds"},
                      Refusal{{"--max-seconds", "nan"}, "--max-seconds"}, Refusal{{"--prefs", ""}, "--prefs"},
                      Refusal{{"--ads", "sometimes"}, "--ads"},
                      Refusal{{"--no-save", "--prefs", "x.db"}, "excludes"},
                      Refusal{{"--computer", "--idle"}, "excludes"},
                      Refusal{{"--content", "/no/such/rumble"}, "--content"}));

namespace {

// Whole matches need the game scene with its match controller and maps; a
// content folder whose game scene holds none yet can only be played up to it.
bool game_scene_holds_a_match() {
    std::ifstream in(rumble::content_folder({}) / "scenes" / "game.json");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    return text.find("\"GameManager\"") != std::string::npos;
}
#define NEEDS_THE_GAME_SCENE() \
    if (!game_scene_holds_a_match()) GTEST_SKIP() << "the game scene holds no match controller yet"

rumble::GameOptions in_memory(std::uint64_t seed) {
    rumble::GameOptions o;
    o.seed = seed;
    o.prefs_in_memory = true;
    return o;
}

constexpr const char* kShortMatch = "20";  // game seconds: enough for the spawn and the first punches

std::string hash_of_run(MatchCommand& t, const char* seed) {
    auto o = t.rumble({"match", "--no-save", "--json", "--seed", seed, "--max-seconds", kShortMatch});
    EXPECT_EQ(o.code, 0) << o.err;
    return nlohmann::json::parse(o.out).at("hash").get<std::string>();
}

}  // namespace

TEST_F(MatchCommand, TheSameSeedPlaysTheSameMatchInOneProcessAndInMany) {
    NEEDS_THE_GAME_SCENE();
    rumble::MatchRequest request;
    request.max_seconds = std::stod(kShortMatch);
    auto first = rumble::play_match(in_memory(3), request).summary;
    auto second = rumble::play_match(in_memory(3), request).summary;
    auto same = [](MatchSummary s) {
        s.wall_seconds = 0;  // the one field that may differ
        return rumble::summary_json(s);
    };
    EXPECT_EQ(same(first), same(second));
    EXPECT_GT(first.spawned, 1) << "nobody came to fight";
    // Another seed plays another match: the hash does tell matches apart.
    EXPECT_NE(rumble::play_match(in_memory(4), request).summary.hash, first.hash);

    std::string in_one = eng::hash_text(first.hash);
    EXPECT_EQ(hash_of_run(*this, "3"), in_one);
    EXPECT_EQ(hash_of_run(*this, "3"), in_one);
    EXPECT_FALSE(players_save_touched());
}

// The trace that diffs two builds' runs: the same seed prints the same lines;
// a body moved a millimetre at frame 45 leaves the lines before it alone and
// changes the hash and the state printed after it.
std::string traced_match(long long nudge_at) {
    std::ostringstream trace;
    rumble::MatchRequest request;
    request.max_seconds = 2;
    request.trace = &trace;
    request.trace_every = 15;
    request.trace_state_at = 60;
    rumble::HeadlessMatch match(in_memory(3), request);
    match.begin();
    for (long long frame = 1; match.step(); ++frame) {
        if (frame != nudge_at) continue;
        eng::Engine& engine = match.game().engine();
        for (eng::Rigidbody* rb : engine.find_objects_of_type<eng::Rigidbody>()) {
            if (!rb->enabled() || rb->is_kinematic() || rb->object().root().scene() != &engine.active_scene())
                continue;
            rb->set_position(rb->position() + eng::Vec3(0.001f, 0, 0));
            break;
        }
    }
    match.finish();
    return trace.str();
}

std::vector<std::string> lines_starting(const std::string& text, const std::string& start) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(start, 0) == 0) out.push_back(line);
    return out;
}

TEST_F(MatchCommand, TheTraceOfOneSeedIsStableAndPartsWhereTheWorldChanged) {
    NEEDS_THE_GAME_SCENE();
    const std::string first = traced_match(-1);
    EXPECT_EQ(traced_match(-1), first);
    const auto hashes = lines_starting(first, "trace frame ");
    ASSERT_EQ(hashes.size(), 9u) << first;  // frames 0, 15, ..., 120 of 2 s
    EXPECT_EQ(hashes.front().rfind("trace frame 0 hash ", 0), 0u);
    const auto bodies = lines_starting(first, "state frame 60 body ");
    EXPECT_GT(bodies.size(), 10u) << "fighters' parts are bodies";
    EXPECT_FALSE(lines_starting(first, "state frame 60 object ").empty());
    EXPECT_EQ(lines_starting(first, "state frame 60 random ").size(), 1u);

    const std::string nudged = traced_match(45);
    const auto moved = lines_starting(nudged, "trace frame ");
    ASSERT_EQ(moved.size(), hashes.size());
    for (std::size_t i = 0; i < moved.size(); ++i) {
        if (i * 15 <= 45) EXPECT_EQ(moved[i], hashes[i]) << "up to the change";
        else EXPECT_NE(moved[i], hashes[i]) << "after the change";
    }
    EXPECT_NE(lines_starting(nudged, "state frame 60 body "), bodies);
}

TEST_F(MatchCommand, APlayerWhoNeverTouchesTheControlsDoesNotWinAndTheRunStillPasses) {
    NEEDS_THE_GAME_SCENE();
    auto o = rumble({"match", "--idle", "--no-save", "--max-seconds", "60"});
    EXPECT_EQ(o.code, 0) << o.err;
    EXPECT_TRUE(o.out.find("outcome       time limit\n") != std::string::npos ||
                o.out.find("outcome       defeat\n") != std::string::npos)
        << o.out;
    EXPECT_NE(o.out.find("progress      uLevels0 = 0\n"), std::string::npos) << o.out;
}

TEST_F(MatchCommand, AMapOrLevelTheGameSceneDoesNotHaveIsRefusedOnceItHasLoaded) {
    NEEDS_THE_GAME_SCENE();
    // The game has maps 0..4; map 0 has levels 0..39 (the README's table).
    auto o = rumble({"match", "--no-save", "--map", "5"});
    EXPECT_EQ(o.code, 2) << o.err;
    EXPECT_NE(o.err.find("rumble match: there is no map 5: the game has maps 0..4"), std::string::npos) << o.err;
    EXPECT_EQ(o.out, "");
    o = rumble({"match", "--no-save", "--map", "0", "--level", "40"});
    EXPECT_EQ(o.code, 2) << o.err;
    EXPECT_NE(o.err.find("rumble match: map 0 has no level 40: its levels are 0..39"), std::string::npos) << o.err;
    // The last map and the last level are there.
    EXPECT_EQ(rumble({"match", "--no-save", "--map", "4", "--max-seconds", "1"}).code, 0);
    EXPECT_EQ(rumble({"match", "--no-save", "--level", "39", "--max-seconds", "1"}).code, 0);
}

TEST_F(MatchCommand, ASavedCharacterThatIsNoneOfTheThirteenIsRefused) {
    ASSERT_EQ(rumble({"prefs", "set", "SelectedPlayer", "20", "--prefs", save()}).code, 0);
    auto o = rumble({"match", "--prefs", save()});
    EXPECT_EQ(o.code, 2) << o.err;
    EXPECT_NE(o.err.find("the save's \"SelectedPlayer\" is 20, not a character from 0 to 12"), std::string::npos)
        << o.err;
    NEEDS_THE_GAME_SCENE();
    EXPECT_EQ(rumble({"match", "--prefs", save(), "--character", "3", "--max-seconds", "1"}).code, 0);
}

namespace {

std::string file_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST_F(MatchCommand, ABalanceRunGathersWhatItsWorkerMatchesPlayedAndLeavesTheSaveAlone) {
    NEEDS_THE_GAME_SCENE();
    ASSERT_EQ(rumble({"prefs", "set", "Coins", "1234", "--prefs", save()}).code, 0);
    const std::string before = file_bytes(save());
    auto o = rumble({"balance", "--map", "0", "--levels", "0-1", "--seeds", "1-2", "--jobs", "2", "--json",
                     "--max-seconds", kShortMatch, "--prefs", save()});
    ASSERT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(file_bytes(save()), before) << "the save was written";
    auto report = nlohmann::json::parse(o.out);
    ASSERT_EQ(report["levels"].size(), 2u) << o.out;
    for (int l = 0; l < 2; ++l) {
        const auto& level = report["levels"][l];
        EXPECT_EQ(level["level"], l);
        EXPECT_EQ(level["matches"], 2);
        EXPECT_EQ(level["victories"].get<int>() + level["defeats"].get<int>() + level["timeouts"].get<int>(), 2);
    }
    // Level 1, seed 2 is the match `rumble match` plays with those values.
    auto one = rumble({"match", "--map", "0", "--level", "1", "--seed", "2", "--json", "--max-seconds", kShortMatch,
                       "--prefs", save()});
    ASSERT_EQ(one.code, 0) << one.err;
    EXPECT_EQ(report["levels"][1]["seconds"][1], nlohmann::json::parse(one.out)["game_seconds"]);
}

// A worker plays its matches one after another in one process: four matches
// there give the summaries (hashes too) that four `rumble match` processes give.
TEST_F(MatchCommand, FourMatchesInOneWorkerAreTheMatchesOfFourProcesses) {
    NEEDS_THE_GAME_SCENE();
    const std::pair<const char*, const char*> plays[] = {{"0", "1"}, {"3", "7"}, {"0", "1"}, {"7", "2"}};
    auto worker = rumble({"balance-worker", "--map", "0", "--plays", "0:1,3:7,0:1,7:2", "--max-seconds", kShortMatch});
    ASSERT_EQ(worker.code, 0) << worker.err;
    std::istringstream lines(worker.out);
    for (const auto& [level, seed] : plays) {
        SCOPED_TRACE(std::string("level ") + level + " seed " + seed);
        std::string line;
        ASSERT_TRUE(std::getline(lines, line));
        auto one = rumble({"match", "--no-save", "--json", "--map", "0", "--level", level, "--seed", seed,
                           "--max-seconds", kShortMatch});
        ASSERT_EQ(one.code, 0) << one.err;
        auto in_worker = nlohmann::json::parse(line), alone = nlohmann::json::parse(one.out);
        in_worker.erase("wall_seconds");
        alone.erase("wall_seconds");
        EXPECT_EQ(in_worker, alone);
    }
}

// However many matches each worker plays in a row, the report is the same to
// the byte; one match a worker is how every match was once played.
TEST_F(MatchCommand, ABalanceReportIsTheSameWhateverEachWorkerPlaysInARow) {
    NEEDS_THE_GAME_SCENE();
    ASSERT_EQ(rumble({"prefs", "set", "uLevels0", "1", "--prefs", save()}).code, 0);
    for (bool with_save : {false, true}) {
        SCOPED_TRACE(with_save ? "each match on a copy of a save" : "fresh saves");
        std::vector<std::string> args{"balance", "--map", "0",    "--levels",      "0-1", "--seeds", "1-2",
                                      "--jobs",  "2",     "--json", "--max-seconds", "8"};
        if (with_save) args.insert(args.end(), {"--prefs", save()});
        std::string first;
        for (const char* in_a_row : {"1", "3", ""}) {
            SCOPED_TRACE(in_a_row);
            auto more = args;
            if (*in_a_row) more.insert(more.end(), {"--matches-per-worker", in_a_row});
            auto o = rumble(more);
            ASSERT_EQ(o.code, 0) << o.err;
            if (first.empty()) first = o.out;
            EXPECT_EQ(o.out, first);
        }
    }
    EXPECT_FALSE(players_save_touched());
}

TEST_F(MatchCommand, ABalanceRunStopsAtAMatchThatFailsWithItsWords) {
    NEEDS_THE_GAME_SCENE();
    auto o = rumble({"balance", "--map", "99", "--levels", "0", "--seeds", "1-3", "--jobs", "2"});
    EXPECT_EQ(o.code, 2) << o.err;
    EXPECT_NE(o.err.find("the match of map 99 level 0 seed "), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("there is no map 99"), std::string::npos) << o.err;
    EXPECT_EQ(o.out, "");
}

namespace {

// A duel of computer against computer on map 2's level 13, the tiny round
// arena, where it ends within seconds.
rumble::MatchRequest computer_duel() {
    rumble::MatchRequest request;
    request.map = 2;
    request.level = 13;
    request.computer = true;
    request.max_seconds = 120;
    return request;
}
constexpr std::uint64_t kDuelSeed = 2;

// The player's fighter: the fighter whose parts carry the "Player" tag.
const rumble::Redirector* players_fighter(eng::Engine& engine) {
    const rumble::Redirector* found = nullptr;
    engine.track<rumble::Redirector>().for_each_active([&](rumble::Redirector& r) {
        const eng::Object* head = r.Head.get();
        if (head && head->compare_tag("Player")) found = &r;
    });
    return found;
}

}  // namespace

// Nobody's thumb is on the controls: the player's fighter is played by the
// computer fighters' rule (it chases its opponent and punches) and the duel
// ends by a fall, read as victory or defeat as any match; the same seed plays
// it again to the frame, and it is another match than the autopilot's.
TEST_F(MatchCommand, AComputerAgainstComputerDuelEndsByAFallWithNobodyOnTheControls) {
    NEEDS_THE_GAME_SCENE();
    MatchSummary s;
    {
        rumble::HeadlessMatch match(in_memory(kDuelSeed), computer_duel());
        match.begin();
        eng::Engine& engine = match.game().engine();
        bool touched = false, swapped = false, chased = false, punched = false;
        while (match.step()) {
            eng::TouchControls& touch = eng::find_input_system()->touch_controls();
            touched = touched || touch.axis("Horizontal") != 0 || touch.axis("Vertical") != 0 ||
                      touch.button_down("Fire1");
            const rumble::Redirector* me = players_fighter(engine);
            if (!me) continue;
            const eng::Object& body = me->hitController->object();
            const auto* brain = body.get_component<rumble::EnemyController>();
            if (!brain || body.get_component<rumble::FighterController>() || me->enemyController.get() != brain)
                continue;
            swapped = true;
            chased = chased || brain->HasTarget();
            punched = punched || brain->isAttacking;
        }
        s = match.finish().summary;
        EXPECT_FALSE(touched) << "something worked the touch controls";
        EXPECT_TRUE(swapped) << "the player's fighter never fought with a computer fighter's brain alone";
        EXPECT_TRUE(chased) << "it was never given its opponent to chase";
        EXPECT_TRUE(punched) << "it never threw a punch";
    }
    EXPECT_NE(s.outcome, rumble::MatchOutcome::TimeLimit) << rumble::format_summary(s);
    EXPECT_GE(s.falls, 1) << rumble::format_summary(s);
    EXPECT_EQ(s.spawned, 2);

    auto same = [](MatchSummary m) {
        m.wall_seconds = 0;
        return rumble::summary_json(m);
    };
    EXPECT_EQ(same(rumble::play_match(in_memory(kDuelSeed), computer_duel()).summary), same(s));
    rumble::MatchRequest autopilot = computer_duel();
    autopilot.computer = false;
    EXPECT_NE(rumble::play_match(in_memory(kDuelSeed), autopilot).summary.hash, s.hash);
}

// `rumble balance --computer` hands the duel of computer against computer to
// its workers: its match lasts what `rumble match --computer` plays.
TEST_F(MatchCommand, ABalanceRunWithComputerPlaysComputerAgainstComputer) {
    NEEDS_THE_GAME_SCENE();
    const std::string seed = std::to_string(kDuelSeed);
    auto report = rumble({"balance", "--map", "2", "--levels", "13", "--seeds", seed, "--jobs", "1", "--json",
                          "--max-seconds", "120", "--computer"});
    ASSERT_EQ(report.code, 0) << report.err;
    auto one = rumble({"match", "--map", "2", "--level", "13", "--seed", seed, "--json", "--max-seconds", "120",
                       "--no-save", "--computer"});
    ASSERT_EQ(one.code, 0) << one.err;
    auto autopilot = rumble({"match", "--map", "2", "--level", "13", "--seed", seed, "--json", "--max-seconds", "120",
                             "--no-save"});
    ASSERT_EQ(autopilot.code, 0) << autopilot.err;
    const auto seconds = nlohmann::json::parse(report.out)["levels"][0]["seconds"][0];
    EXPECT_EQ(seconds, nlohmann::json::parse(one.out)["game_seconds"]);
    EXPECT_NE(seconds, nlohmann::json::parse(autopilot.out)["game_seconds"]) << "the two play alike: no telling";
}

// The benchmarks' free-for-all: a crowd of five on the square brings in the
// player's fighter and four computer fighters, and no more.
TEST_F(MatchCommand, ACrowdOfFiveOnTheSquareBringsInFiveFighters) {
    NEEDS_THE_GAME_SCENE();
    rumble::test::write_crowd_content(rumble::content_folder({}), dir / "crowd", 5);
    rumble::GameOptions options = in_memory(1);
    options.content_dir = dir / "crowd";
    rumble::MatchRequest request;
    request.idle = true;
    request.max_seconds = 8;  // the coordinator brings one in every 0.5 s
    EXPECT_EQ(rumble::play_match(options, request).summary.spawned, 5);
}

// One seed is one match however the launch went: every answer of the ad
// network and no internet at all take the launch and the menu different
// lengths of time, and the match the game scene plays is the same.
TEST_F(MatchCommand, OneSeedPlaysOneMatchWhateverTheAdsAndTheInternetDid) {
    NEEDS_THE_GAME_SCENE();
    const std::string with_fill = hash_of_run(*this, "5");
    for (std::vector<std::string> road : {std::vector<std::string>{"--ads", "nofill"}, {"--ads", "fail-load"},
                                          {"--ads", "fail-show"}, {"--offline"}}) {
        std::vector<std::string> args{"match", "--no-save", "--json", "--seed", "5", "--max-seconds", kShortMatch};
        args.insert(args.end(), road.begin(), road.end());
        auto o = rumble(args);
        ASSERT_EQ(o.code, 0) << road.back() << ": " << o.err;
        EXPECT_EQ(nlohmann::json::parse(o.out).at("hash").get<std::string>(), with_fill) << road.back();
    }
}

// The match channel tells the fight: a line for every spawn, landed hit,
// knock-out and fall the summary counts, stand-ups, and the one ending.
TEST_F(MatchCommand, TheMatchLogTellsEveryBlowKnockOutFallAndTheEnding) {
    NEEDS_THE_GAME_SCENE();
    auto o = rumble({"match", "--map", "2", "--level", "0", "--seed", "1", "--no-save", "--computer", "--log", "--json"});
    ASSERT_EQ(o.code, 0) << o.err;
    auto count = [&](const std::string& what) {
        int n = 0;
        for (std::size_t at = o.out.find("[match] " + what); at != std::string::npos;
             at = o.out.find("[match] " + what, at + 1))
            ++n;
        return n;
    };
    const auto summary = nlohmann::json::parse(o.out.substr(o.out.rfind("\n{") + 1));
    EXPECT_EQ(count("spawn: "), summary.at("spawned").get<int>());
    EXPECT_EQ(count("hit: "), summary.at("hits").get<int>());
    EXPECT_EQ(count("knock-out: "), summary.at("knockouts").get<int>());
    EXPECT_EQ(count("fall: "), summary.at("falls").get<int>());
    EXPECT_GE(count("stand-up: "), 1);
    const std::string outcome = summary.at("outcome").get<std::string>();
    EXPECT_EQ(count("victory"), outcome == "victory" ? 1 : 0) << o.out;
    EXPECT_EQ(count("defeat"), outcome == "defeat" ? 1 : 0) << o.out;
    // Names and parts as a reader needs them: who struck whom, where, how hard.
    EXPECT_NE(o.out.find(" strikes "), std::string::npos);
    EXPECT_NE(o.out.find(", impulse "), std::string::npos);
    EXPECT_NE(o.out.find("spawn: player "), std::string::npos) << "the player's fighter is named as such";
}

// The summary tells the player's team's knock-outs from the others': in a
// duel the player's team is the player's fighter alone. Computer against
// computer, both fists land in one step, so the autopilot's duel, in which
// the player's side is rarely knocked out, is the one that tells the sides apart.
TEST_F(MatchCommand, TheSummaryCountsThePlayersTeamsKnockOutsApart) {
    NEEDS_THE_GAME_SCENE();
    auto o = rumble({"match", "--map", "2", "--level", "0", "--seed", "1", "--no-save", "--log", "--json"});
    ASSERT_EQ(o.code, 0) << o.err;
    auto count = [&](const std::string& what) {
        int n = 0;
        for (auto at = o.out.find("[match] " + what); at != std::string::npos; at = o.out.find("[match] " + what, at + 1))
            ++n;
        return n;
    };
    const auto summary = nlohmann::json::parse(o.out.substr(o.out.rfind("\n{") + 1));
    const int all = summary.at("knockouts").get<int>(), own = summary.at("player_team_knockouts").get<int>();
    EXPECT_EQ(count("knock-out: Player"), own) << o.out;
    EXPECT_EQ(count("knock-out: Enemy"), all - own) << o.out;
    EXPECT_NE(own, all - own) << "a duel whose two sides were knocked out alike tells nothing here";
}
