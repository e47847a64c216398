// The rumble command as a player or CI runs it: arguments it must refuse
// before anything runs (a usage line naming the option, a non-zero exit, the
// player's own save file untouched), and headless runs that cannot reach the
// main menu, which must end non-zero with the reason instead of passing.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/exit_codes.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int code = -1;
    std::string output;  // stdout and stderr together
};

struct Command : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("rumble-command-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override { fs::remove_all(dir); }

    // `args` as a shell would read them. The player's data folder points into
    // the test's own folder, so a run that wrongly falls back to it shows.
    Outcome rumble(const std::string& args) {
        std::string line = "env -u DISPLAY -u WAYLAND_DISPLAY ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy "
                           "XDG_DATA_HOME='" + (dir / "data").string() + "' '" RUMBLE_BINARY "' " + args + " 2>&1";
        Outcome o;
        FILE* p = ::popen(line.c_str(), "r");
        if (!p) return o;
        char buf[4096];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) o.output.append(buf, n);
        int status = ::pclose(p);
        o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return o;
    }
    std::string prefs() const { return "'" + (dir / "save.db").string() + "'"; }
    bool players_save_touched() const { return fs::exists(dir / "data" / "rumble"); }
};

struct ArgCase {
    const char* args;  // after "run --headless"
    const char* said;  // in the output; for a good run, the scene line
    bool runs;
    friend void PrintTo(const ArgCase& c, std::ostream* os) { *os << c.args; }
};

class Arguments : public Command, public ::testing::WithParamInterface<ArgCase> {};

TEST_P(Arguments, BadValuesAreRefusedWithTheOptionNamedBeforeAnythingRuns) {
    const ArgCase& c = GetParam();
    std::string args = std::string("run --headless ") + c.args;
    if (std::string(c.args).find("--prefs") == std::string::npos) args += " --prefs " + prefs();
    Outcome o = rumble(args);
    EXPECT_NE(o.output.find(c.said), std::string::npos) << o.output;
    EXPECT_FALSE(players_save_touched());
    if (c.runs) {
        EXPECT_EQ(o.code, 0) << o.output;
    } else {
        EXPECT_NE(o.code, 0) << o.output;
        EXPECT_NE(o.output.find("Run with --help"), std::string::npos) << o.output;
        EXPECT_EQ(o.output.find("[scene]"), std::string::npos) << "it ran:\n" << o.output;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Arguments,
    ::testing::Values(ArgCase{"--seconds nan", "--seconds", false}, ArgCase{"--seconds -nan", "--seconds", false},
                      ArgCase{"--seconds inf", "--seconds", false}, ArgCase{"--seconds 0", "--seconds", false},
                      ArgCase{"--seconds -5", "--seconds", false}, ArgCase{"--seconds 1e7", "--seconds", false},
                      ArgCase{"--seconds 2s", "--seconds", false}, ArgCase{"--seconds ''", "--seconds", false},
                      ArgCase{"--seed -1 --seconds 0.1", "--seed", false},
                      ArgCase{"--seed 18446744073709551616 --seconds 0.1", "--seed", false},
                      ArgCase{"--seed 340282366920938463463374607431768211456 --seconds 0.1", "--seed", false},
                      ArgCase{"--seed ' 7' --seconds 0.1", "--seed", false},
                      ArgCase{"--seed 7x --seconds 0.1", "--seed", false},
                      ArgCase{"--seed 0x10 --seconds 0.1", "--seed", false},
                      ArgCase{"--prefs '' --seconds 0.1", "--prefs", false},
                      ArgCase{"--ads sometimes --seconds 0.1", "--ads", false},
                      // The edges that are fine.
                      ArgCase{"--seed 18446744073709551615 --seconds 0.001", "[scene] 0 Launch active", true},
                      ArgCase{"--seed 0 --seconds 1e-3", "[scene] 0 Launch active", true}));

// The one exit-code table, walked for every subcommand: 0 done, 1 failed, 2
// refused, 3 no window. "@" in the arguments is the test's folder, which holds
// save.db, an empty content folder "bare" (no build list: a content error) and
// a report "report.json". `play` runs with no display: it may only draw
// unseen for a screenshot.
struct ExitCase {
    const char* args;
    int code;
    const char* said;  // in the output
    friend void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.args; }
};

class ExitCodes : public Command, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitCodes, AreTheTablesForEverySubcommand) {
    const ExitCase& c = GetParam();
    fs::create_directories(dir / "bare");
    std::ofstream(dir / "report.json") << R"({"levels": [{"map": 0, "level": 1, "matches": 1, "victories": 1,
        "defeats": 0, "timeouts": 0, "seconds": [12.5], "knockouts": 2,
        "player_team_knockouts": 1}]})";
    std::string args = c.args, at = dir.string();
    for (auto p = args.find('@'); p != std::string::npos; p = args.find('@', p + at.size())) args.replace(p, 1, at);
    if (args.starts_with("play"))
        args = "play --prefs '" + at + "/save.db'" + args.substr(4);
    Outcome o = rumble(args);
    EXPECT_EQ(o.code, c.code) << o.output;
    EXPECT_NE(o.output.find(c.said), std::string::npos) << o.output;
    EXPECT_FALSE(players_save_touched());
}

INSTANTIATE_TEST_SUITE_P(
    Walk, ExitCodes,
    ::testing::Values(
        ExitCase{"--help", rumble::kExitDone, "Subcommands:"},
        ExitCase{"", rumble::kExitRefused, "A subcommand is required"},
        ExitCase{"run --headless --seconds 0.1 --prefs @/save.db", rumble::kExitDone, "[scene] 0 Launch active"},
        ExitCase{"run --headless --seconds 1 --content @/bare --prefs @/save.db", rumble::kExitFailed, "build.json"},
        ExitCase{"run --headless --seconds nan", rumble::kExitRefused, "--seconds"},
        ExitCase{"run --seconds 1 --prefs @/save.db", rumble::kExitRefused, "plays headless only"},
        ExitCase{"run --headless --script @/none.txt --prefs @/save.db", rumble::kExitRefused, "none.txt: cannot be read"},
        ExitCase{"play --script @/none.txt", rumble::kExitRefused, "none.txt: cannot be read"},
        ExitCase{"prefs set Coins 5 --prefs @/save.db", rumble::kExitDone, ""},
        ExitCase{"prefs get NoSuchKey --prefs @/save.db", rumble::kExitFailed, "No key \"NoSuchKey\""},
        ExitCase{"prefs --prefs '' list", rumble::kExitRefused, "--prefs"},
        ExitCase{"prefs set Coins 99999999999 --prefs @/save.db", rumble::kExitRefused, "outside what the game reads"},
        ExitCase{"match --no-save --max-seconds 0.5", rumble::kExitDone, "outcome       time limit"},
        ExitCase{"match --no-save --content @/bare", rumble::kExitFailed, "build.json"},
        ExitCase{"match --character 13", rumble::kExitRefused, "--character"},
        ExitCase{"match --max-seconds nan", rumble::kExitRefused, "--max-seconds"},
        ExitCase{"match --level ' 1'", rumble::kExitRefused, "--level"},
        ExitCase{"match --no-save --map 5 --max-seconds 1", rumble::kExitRefused, "there is no map 5"},
        ExitCase{"balance --merge @/report.json", rumble::kExitDone, "  0     1       1"},
        ExitCase{"balance --map 0 --levels 0 --seeds 1 --content @/bare", rumble::kExitFailed, "build.json"},
        ExitCase{"balance --map 0 --levels 0 --seeds 1 --jobs 0", rumble::kExitRefused, "--jobs"},
        ExitCase{"balance --map 0 --levels 0 --seeds 1 --max-seconds nan", rumble::kExitRefused, "--max-seconds"},
        ExitCase{"play", rumble::kExitNoWindow, "no display"},
        ExitCase{"play --screenshot-at 0.5 --screenshot @/shot.png", rumble::kExitDone, ""},
        ExitCase{"play --screenshot-at 0.5 --screenshot @/no/such/folder/shot.png", rumble::kExitFailed,
                 "could not be written"},
        ExitCase{"play --map 7 --shot 30=@/shot.png", rumble::kExitRefused, "there is no map 7"},
        ExitCase{"play --screenshot-at nan --screenshot @/shot.png", rumble::kExitRefused, "--screenshot-at"},
        ExitCase{"play --map 1000", rumble::kExitRefused, "--map"},
        ExitCase{"play --map ' 1'", rumble::kExitRefused, "--map"},
        ExitCase{"play --map +1", rumble::kExitRefused, "--map"},
        ExitCase{"play --map 0x1", rumble::kExitRefused, "--map"},
        ExitCase{"play --ads never", rumble::kExitRefused, "--ads"},
        ExitCase{"check", rumble::kExitDone, "scenes/game.json: ok"},
        ExitCase{"check --content @/bare", rumble::kExitFailed, "build.json"},
        ExitCase{"check --content @/none", rumble::kExitRefused, "--content"}));

// A player's terminal shows the warnings and errors of `rumble play`, not the
// rules' debug texts; --log shows everything, scene switches too. (No display
// here: the window draws unseen for the screenshot.)
TEST_F(Command, PlayPrintsWarningsAndErrorsAndTheWholeLogOnlyWhenAsked) {
    const std::string shot = " --prefs " + prefs() + " --shot '2=" + (dir / "x.png").string() + "'";
    struct Case {
        std::string args;
        int code;
        bool everything;
    } cases[] = {
        // The launch: the ad service's lines are info.
        {"play" + shot, rumble::kExitDone, false},
        {"play --log" + shot, rumble::kExitDone, true},
        // A map the game scene has not: its error shows either way.
        {"play --map 7" + shot, rumble::kExitRefused, false},
        {"play --map 7 --log" + shot, rumble::kExitRefused, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        Outcome o = rumble(c.args);
        EXPECT_EQ(o.code, c.code) << o.output;
        EXPECT_EQ(o.output.find("[info] $$ Admob Initialized") != std::string::npos, c.everything && !c.code)
            << o.output;
        EXPECT_EQ(o.output.find("[scene] 0 Launch active") != std::string::npos, c.everything) << o.output;
        if (c.code) {
            EXPECT_NE(o.output.find("[error] map number 7 has no map object"), std::string::npos) << o.output;
        }
    }
}

// `rumble play` refuses a screenshot moment it cannot read before it opens a window.
TEST_F(Command, PlayRefusesAScreenshotMomentItCannotRead) {
    for (const char* shot : {"punch=x.png", "hit+0.1", "hit+0.1=", "shown:+1=x.png"}) {
        SCOPED_TRACE(shot);
        Outcome o = rumble(std::string("play --shot '") + shot + "' --prefs " + prefs());
        EXPECT_NE(o.code, 0) << o.output;
        EXPECT_NE(o.output.find("--shot"), std::string::npos) << o.output;
        EXPECT_NE(o.output.find("Run with --help"), std::string::npos) << o.output;
    }
}

struct BrokenCase {
    const char* name;
    std::function<void(const fs::path& content)> damage;
    const char* stopped;  // the runner's own words
    const char* reason;   // what went wrong, from the engine or the content
    friend void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }
};

class BrokenContent : public Command, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenContent, AHeadlessRunThatCannotLoadItsNextSceneFailsWithTheReason) {
    fs::path content = dir / "content";
    fs::copy(RUMBLE_CONTENT, content, fs::copy_options::recursive);
    GetParam().damage(content);
    Outcome o = rumble("run --headless --seconds 5 --content '" + content.string() + "' --prefs " + prefs());
    EXPECT_EQ(o.code, 1) << o.output;
    EXPECT_NE(o.output.find(GetParam().stopped), std::string::npos) << o.output;
    EXPECT_NE(o.output.find(GetParam().reason), std::string::npos) << o.output;
    EXPECT_EQ(o.output.find("[scene] 1"), std::string::npos) << o.output;
}

void write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }

// A save file that can never be written (where its folder should be stands a
// file) plays on, as the game must, but a headless run whose progress was lost
// does not pass.
TEST_F(Command, AHeadlessRunWhoseSavesNeverLandedFails) {
    write(dir / "not-a-folder", "");
    const fs::path nowhere = dir / "not-a-folder" / "save.db";
    Outcome o = rumble("run --headless --seconds 5 --prefs '" + nowhere.string() + "'");
    EXPECT_EQ(o.code, 1) << o.output;
    EXPECT_NE(o.output.find("[scene] 1 MainMenu active"), std::string::npos) << "the game still plays\n" << o.output;
    EXPECT_NE(o.output.find("rumble: the run's changes never reached the save file"), std::string::npos) << o.output;
    EXPECT_FALSE(fs::exists(nowhere));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenContent,
    ::testing::Values(
        BrokenCase{"broken_reference",
                   [](const fs::path& c) {
                       write(c / "scenes/main_menu.json",
                             R"({"name": "MainMenu", "objects": [{"name": "Coins", "components": [
                                  {"type": "CurrencyUi", "_coinsText": "Nowhere"}]}]})");
                   },
                   "rumble: the run stopped at ", "Scene 1 failed to load: "},
        BrokenCase{"not_in_the_build_list",
                   [](const fs::path& c) { write(c / "build.json", R"({"scenes": ["scenes/launch.json"]})"); },
                   "rumble: the run stopped at ", "Scene 1 is not in the build list (0..0); nothing is loaded"},
        BrokenCase{"broken_launch_scene",
                   [](const fs::path& c) { write(c / "scenes/launch.json", R"({"name": "Launch", "objects": 3})"); },
                   "rumble: the launch scene did not load: ", "Scene 0 failed to load: "},
        BrokenCase{"no_build_list", [](const fs::path& c) { fs::remove(c / "build.json"); }, "Content error: ",
                   "build.json"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// `run --headless --script`: the script read whole first (a line it cannot
// read refuses the run, exit 2, before the game starts or the save is made),
// then played; the first expectation that does not hold ends the run with
// exit 1 and its line.
struct ScriptCase {
    const char* script;  // written to @/road.txt
    const char* extra;   // more arguments
    int code;
    const char* said;  // in the output, "@" for the script's path
    bool runs;         // whether the game started at all
    friend void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.script << " " << c.extra; }
};

class Scripts : public Command, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(Scripts, EndWithTheLineThatFailedOrRefuseOneTheyCannotRead) {
    const ScriptCase& c = GetParam();
    const std::string road = (dir / "road.txt").string();
    std::ofstream(road) << c.script;
    Outcome o = rumble("run --headless --script '" + road + "' --prefs " + prefs() + " " + c.extra);
    std::string said = c.said;
    if (auto at = said.find('@'); at != std::string::npos) said.replace(at, 1, road);
    EXPECT_EQ(o.code, c.code) << o.output;
    EXPECT_NE(o.output.find(said), std::string::npos) << o.output;
    EXPECT_EQ(o.output.find("[scene] 0 Launch active") != std::string::npos, c.runs) << o.output;
    EXPECT_EQ(fs::exists(dir / "save.db"), c.runs);
    EXPECT_FALSE(players_save_touched());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Scripts,
    ::testing::Values(
        ScriptCase{"wait-scene 1 30  # the splash hands over to the menu\nexpect-log Admob Initialized\n"
                   "expect-key uLevels0 absent\n",
                   "", rumble::kExitDone, "[scene] 1 MainMenu active", true},
        // An expectation that cannot hold: the menu is no match.
        ScriptCase{"wait-scene 1 30\n\nexpect-scene 3\nwait 5\n", "", rumble::kExitFailed,
                   "script @:3: expect-scene 3: scene 1 MainMenu is active", true},
        ScriptCase{"wait-scene 1 30\nexpect-shown Canvas/NoSuchPanel\n", "", rumble::kExitFailed,
                   "script @:2: expect-shown Canvas/NoSuchPanel: there is no object Canvas/NoSuchPanel", true},
        // A line it cannot read, far down: nothing runs.
        ScriptCase{"wait-scene 1 30\nexpect-scene 1\n# fine so far\npres Canvas/PlayBtn\n", "", rumble::kExitRefused,
                   "script @:4: \"pres\" is no action", false},
        ScriptCase{"wait 1\nstick 0 2 1\n", "", rumble::kExitRefused, "script @:2: stick: \"2\" is not a stick", false},
        ScriptCase{"wait 0.1\n", "--size 720x1280", rumble::kExitDone, "[scene] 0 Launch active", true},
        // The script decides how long the run lasts.
        ScriptCase{"wait 1\n", "--seconds 5", rumble::kExitRefused, "--seconds", false},
        ScriptCase{"wait 1\n", "--size 10x10", rumble::kExitRefused, "--size", false},
        // The game's clock: set from the command line, moved on by a line.
        ScriptCase{"wait 1\n", "--clock '2027/02/30 10:00:00'", rumble::kExitRefused, "--clock", false},
        ScriptCase{"wait 1\nclock-forward 3 days\n", "", rumble::kExitRefused,
                   "script @:2: clock-forward takes one duration", false},
        ScriptCase{"wait 1\nclock-forward 3y\n", "", rumble::kExitRefused,
                   "script @:2: clock-forward: \"3y\" is not a duration", false},
        ScriptCase{"wait-scene 1 30\nwait-shown Canvas/DailyRewardBox\nexpect-text Canvas/DailyRewardBox/Box/Day6/Coins = +999\n",
                   "--clock '2027-01-04 10:00:00'", rumble::kExitFailed,
                   "script @:3: expect-text Canvas/DailyRewardBox/Box/Day6/Coins = +999: "
                   "Canvas/DailyRewardBox/Box/Day6/Coins shows \"+1000\"", true},
        ScriptCase{"wait-scene 1 30\nwait-shown Canvas/DailyRewardBox/Box/ClaimBtn\npress Canvas/DailyRewardBox/Box/ClaimBtn\n"
                   "wait 3\nexpect-key lastRewardTime 2027/01/04 10:00:01\nclock-forward 23h\nwait 0.2\n"
                   "expect-text Canvas/DailyRewardBox/Box/Remaining/Time = 00 H 59 m 56 s\n",
                   "--ads nofill --clock '2027/01/04 10:00:00'", rumble::kExitDone, "[scene] 1 MainMenu active", true}));

TEST_F(Command, AScriptThatIsNotThereIsRefused) {
    Outcome o = rumble("run --headless --script '" + (dir / "none.txt").string() + "' --prefs " + prefs());
    EXPECT_EQ(o.code, rumble::kExitRefused) << o.output;
    EXPECT_NE(o.output.find("none.txt: cannot be read"), std::string::npos) << o.output;
    EXPECT_FALSE(fs::exists(dir / "save.db"));
}
