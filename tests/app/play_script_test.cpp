// Play scripts: reading them (a line that cannot be read refuses the whole
// file, naming its line), and playing them in a real match, in this process,
// with the interface laid out on a screen nobody sees. A press is a touch on
// the pointer; a tap that a player could not make (the object hidden, covered
// by a panel, no button) fails with the line and what was found.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "app/game.h"
#include "app/play_script.h"
#include "app/script_runner.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/input/input_system.h"
#include "platform/render/ui_pointer.h"
#include "platform/scene/scene_manager.h"
#include "progression/app_controller.h"

namespace {

using rumble::ScriptAction;
using rumble::ScriptRunner;

struct ReadCase {
    const char* text;
    const char* error;  // in the message; null when the script reads
};

TEST(PlayScriptRead, RefusesALineItCannotReadNamingIt) {
    const ReadCase cases[] = {
        {"# nothing but a comment\n\n   \n", nullptr},
        {"wait 1.5 # a comment after the action\nexpect-key uLevels0 absent", nullptr},
        {"wait 1\n\nbogus 3", "script t.txt:3: \"bogus\" is no action"},
        {"wait", "script t.txt:1: wait takes one value"},
        {"wait -1", "\"-1\" is not seconds"},
        {"wait soon", "\"soon\" is not seconds"},
        {"wait 1 2", "wait takes one value"},
        {"wait-scene three", "\"three\" is not a scene"},
        {"wait-scene 3 30 4", "wait-scene takes a scene"},
        {"expect-scene 1 2", "expect-scene takes a scene"},
        {"stick 1.5 0 1", "\"1.5\" is not a stick position"},
        {"stick 0 1", "stick takes X, Y"},
        {"hold Fire2 1", "\"Fire2\" is no on-screen button"},
        {"hold Fire1 x", "\"x\" is not seconds"},
        {"autopilot maybe", "autopilot takes on or off"},
        {"press", "press takes an object's path"},
        {"press # only a comment", "press takes an object's path"},
        {"expect-key uLevels0", "expect-key takes a key and its value"},
        {"expect-log", "expect-log takes the text"},
        {"type", "type takes the text to type"},
        {"type Ann Lee", nullptr},
        {"erase", "erase takes how many"},
        {"erase 0", "erase takes how many"},
        {"erase two", "erase takes how many"},
        {"expect-sound", "expect-sound takes a sound's name"},
        {"expect-sound Btn1Sound", nullptr},
    };
    for (const ReadCase& c : cases) {
        std::string why;
        auto script = rumble::parse_script(c.text, "t.txt", &why);
        if (!c.error) {
            EXPECT_TRUE(script) << c.text << ": " << why;
        } else {
            EXPECT_FALSE(script) << c.text;
            EXPECT_NE(why.find(c.error), std::string::npos) << c.text << " said: " << why;
        }
    }
}

TEST(PlayScriptRead, ReadsPathsTextsAndLimitsAsWritten) {
    std::string why;
    auto script = rumble::parse_script(
        "wait-shown Canvas/Level Panel/Btn 5\n"  // a last number is the limit
        "wait-shown Canvas/Panel\n"
        "expect-key PlayerName Ragdoll Joe\n"
        "expect-log Level 2 complete\n"
        "stick -0.5 1 2.5\n"
        "wait-scene 3\n",
        "t.txt", &why);
    ASSERT_TRUE(script) << why;
    const auto& s = script->steps;
    ASSERT_EQ(s.size(), 6u);
    EXPECT_EQ(s[0].path, "Canvas/Level Panel/Btn");
    EXPECT_EQ(s[0].seconds, 5);
    EXPECT_EQ(s[1].seconds, rumble::kScriptPatience);
    EXPECT_EQ(s[2].path, "PlayerName");
    EXPECT_EQ(s[2].value, "Ragdoll Joe");
    EXPECT_EQ(s[3].path, "Level 2 complete");
    EXPECT_EQ(s[4].x, -0.5);
    EXPECT_EQ(s[4].y, 1);
    EXPECT_EQ(s[4].seconds, 2.5);
    EXPECT_EQ(s[5].line, 6);
    EXPECT_EQ(s[5].seconds, rumble::kScriptPatience);
}

TEST(PlayScriptRead, AFileThatIsNotThereIsRefused) {
    std::string why;
    EXPECT_FALSE(rumble::read_script("/nonexistent/road.txt", &why));
    EXPECT_NE(why.find("script /nonexistent/road.txt: cannot be read"), std::string::npos) << why;
}

// The game booted with a fresh save in memory, the interface's pointer added
// as `rumble run --script` adds it, on to the main menu, and map 0's first
// level loading, as the selection screens would leave it.
struct InMatch : ::testing::Test {
    rumble::Game game{[] {
        rumble::GameOptions o;
        o.prefs_in_memory = true;
        return o;
    }()};

    void SetUp() override {
        game.engine().add_system<eng::UiPointer>();
        ASSERT_TRUE(game.boot()) << game.failure();
        // The launch's app-open ad comes and goes before the menu: start
        // from there, so no ad of the launch lies over the match.
        for (int f = 0; f < 60 * 20 && game.engine().active_scene().build_index() != 1; ++f)
            game.step(game.options().frame_time);
        ASSERT_EQ(game.engine().active_scene().build_index(), 1);
        rumble::AppController::SelectedEnvironment = 0;
        rumble::AppController::SelectedLevelId = 0;
        rumble::AppController::SelectedChapter = 0;
        game.engine().system<eng::SceneManager>()->load_scene(3);
    }

    // Plays the script to its end (or `until` says stop); its final state.
    ScriptRunner::State play(ScriptRunner& runner, const std::function<bool()>& until = {}) {
        for (int frame = 0; frame < 60 * 600; ++frame) {
            if (runner.before_frame() != ScriptRunner::State::Running) break;
            if (until && until()) break;
            game.step(game.options().frame_time);
            EXPECT_EQ(game.failure(), "");
        }
        return runner.state();
    }
    ScriptRunner runner_for(const char* text) {
        std::string why;
        auto script = rumble::parse_script(text, "road.txt", &why);
        EXPECT_TRUE(script) << why;
        return ScriptRunner(std::move(*script), game.engine());
    }
};

// Every case starts in the match, its start banner gone and the controls up.
constexpr const char* kInFight = "wait-scene 3\nwait-shown Canvas/ControlsPanel 20\n";

struct RunCase {
    const char* name;
    const char* script;   // after kInFight (lines 3 on)
    const char* failure;  // in the message; null when the script passes
    friend void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }
};

class InMatchScripts : public InMatch, public ::testing::WithParamInterface<RunCase> {};

TEST_P(InMatchScripts, PassOrFailWithTheirLine) {
    const RunCase& c = GetParam();
    std::string text = std::string(kInFight) + c.script;
    std::string why;
    auto script = rumble::parse_script(text, "road.txt", &why);
    ASSERT_TRUE(script) << why;
    ScriptRunner runner(std::move(*script), game.engine());
    const auto state = play(runner);
    if (!c.failure) {
        EXPECT_EQ(state, ScriptRunner::State::Passed) << runner.failure();
    } else {
        ASSERT_EQ(state, ScriptRunner::State::Failed);
        EXPECT_NE(runner.failure().find(c.failure), std::string::npos) << runner.failure();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Road, InMatchScripts,
    ::testing::Values(
        // The pause button through the pointer, then the panel's own button.
        RunCase{"PauseAndResume",
                "press Canvas/UI/PauseButton\nexpect-shown Canvas/PausePanel\nexpect-scene 3\n"
                "press Canvas/PausePanel/ResumeButton\nexpect-hidden Canvas/PausePanel\n",
                nullptr},
        // The open panel's shade lies over the pause button.
        RunCase{"CoveredByAPanel", "press Canvas/UI/PauseButton\npress Canvas/UI/PauseButton\n",
                "script road.txt:4: press Canvas/UI/PauseButton: Canvas/UI/PauseButton is covered by "
                "Canvas/PausePanel"},
        RunCase{"HiddenObject", "press Canvas/LevelCompletePanel/NextButton\n",
                "script road.txt:3: press Canvas/LevelCompletePanel/NextButton: Canvas/LevelCompletePanel/"
                "NextButton is hidden (Canvas/LevelCompletePanel is switched off)"},
        RunCase{"NoButton", "press Canvas/UI/LevelBadge\n", "Canvas/UI/LevelBadge cannot be pressed: it is no button"},
        RunCase{"NoSuchObject", "expect-shown Canvas/Nowhere\n", "road.txt:3: expect-shown Canvas/Nowhere: there is "
                                                                 "no object Canvas/Nowhere"},
        RunCase{"ShownIsNotHidden", "expect-hidden Canvas/UI/PauseButton\n", "Canvas/UI/PauseButton is shown"},
        RunCase{"WrongScene", "expect-scene 1\n", "road.txt:3: expect-scene 1: scene 3 "},
        RunCase{"WaitRunsOut", "wait-shown Canvas/LevelCompletePanel 1.5\n",
                "road.txt:3: wait-shown Canvas/LevelCompletePanel 1.5: Canvas/LevelCompletePanel is hidden"},
        RunCase{"LogLineNeverCame", "expect-log no such line ever\n", "no log line contains \"no such line ever\""},
        RunCase{"TypingWithNoFieldToTypeIn", "type Rumbler\n",
                "road.txt:3: type Rumbler: no text field has the keyboard"},
        RunCase{"ErasingWithNoFieldToEraseIn", "erase 2\n", "road.txt:3: erase 2: no text field has the keyboard"},
        RunCase{"SoundNotPlaying", "expect-sound Buywarning\n",
                "road.txt:3: expect-sound Buywarning: the sound Buywarning is not playing"},
        RunCase{"KeyNotSaved", "expect-key uLevels0 1\n", "road.txt:3: expect-key uLevels0 1: there is no key uLevels0"},
        // Jump is offered only while it does something; a player sees no button.
        RunCase{"JumpNotOffered", "hold Jump 0.5\n", "Jump is not shown"},
        RunCase{"StickUnderThePausePanel", "press Canvas/UI/PauseButton\nstick 0 1 1\n",
                "road.txt:4: stick 0 1 1: the stick is covered by a panel"},
        // The win's interstitial ad comes up with the panel's buttons and takes every touch.
        RunCase{"UnderAFullScreenAd",
                "autopilot on\nwait-shown Canvas/LevelCompletePanel/NextButton 120\n"
                "press Canvas/LevelCompletePanel/NextButton\n",
                "road.txt:5: press Canvas/LevelCompletePanel/NextButton: Canvas/LevelCompletePanel/NextButton is "
                "covered by a full-screen ad (Interstitial ad"},
        RunCase{"HoldFire", "hold Fire1 0.3\nstick 0.5 0.5 0.3\nwait 0.1\n", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// The stick is touched where the game reads the value the script asked for.
TEST_F(InMatch, TheStickReadsWhatTheScriptHolds) {
    struct Hold {
        float x, y;
    };
    const Hold holds[] = {{0, 1}, {0.5f, -0.25f}, {-1, -1}, {0.3f, 0.9f}, {-0.6f, 0}};
    std::string text = kInFight;
    for (const Hold& h : holds) text += "stick " + std::to_string(h.x) + " " + std::to_string(h.y) + " 0.5\n";
    ScriptRunner runner = runner_for(text.c_str());
    eng::TouchControls& controls = game.engine().system<eng::InputSystem>()->touch_controls();
    for (std::size_t i = 0; i < std::size(holds); ++i) {
        const int line = static_cast<int>(3 + i);
        play(runner, [&] { return runner.line() == line; });
        // A sixth of a second into that line's hold, read as the game reads it.
        for (int f = 0; f < 10; ++f) {
            game.step(game.options().frame_time);
            runner.before_frame();
        }
        ASSERT_EQ(runner.line(), line) << runner.failure();
        EXPECT_NEAR(controls.axis("Horizontal"), holds[i].x, 1e-3) << "line " << line;
        EXPECT_NEAR(controls.axis("Vertical"), holds[i].y, 1e-3) << "line " << line;
    }
}

// The autopilot wins the level; the save moves on, as a player's win would.
TEST_F(InMatch, TheAutopilotWinsAndTheSaveMovesOn) {
    ScriptRunner runner = runner_for(
        "wait-scene 3\nexpect-key uLevels0 absent\nautopilot on\nwait-shown Canvas/LevelCompletePanel 120\n"
        "autopilot off\nexpect-key uLevels0 1\nwait-shown Canvas/LevelCompletePanel/NextButton 20\n");
    EXPECT_EQ(play(runner), ScriptRunner::State::Passed) << runner.failure();
}

}  // namespace
