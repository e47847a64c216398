#pragma once
// Plays a play script (play_script.h) against the real frame loop, the way a
// person plays: a press is a touch going down and coming up on the middle of
// the object's on-screen rectangle, which the interface's pointer (UiPointer)
// turns into a click; the stick and the buttons are touches on the
// touch-control layer's own circles. Nothing here calls a handler, so a
// button that is hidden, covered or switched off fails the script as it
// would fail a player.
//
// The runner is called before every frame: it does every action that is due
// now (expectations take no time), feeds the touches the next frame reads,
// and says whether the script still runs, has passed, or failed (failure()
// then says "script FILE:LINE: " and what it found). Its clock is the
// engine's unscaled one, the frames' own lengths added up: slow motion and a
// paused match do not stretch a wait.
//
// The engine needs an InputSystem and, for press, a UiPointer added after it.
#include <string>
#include <vector>

#include "app/play_script.h"
#include "platform/math/math.h"

namespace eng {
class Engine;
}

namespace rumble {

class ScriptRunner {
public:
    enum class State { Running, Passed, Failed };

    ScriptRunner(Script script, eng::Engine& engine);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    State before_frame();
    State state() const { return state_; }
    const std::string& failure() const { return failure_; }
    // The line of the action under way (0 once the script is over).
    int line() const;

    // Where a person would tap to press the object (window pixels), or why
    // they could not: empty when the tap would press it.
    static std::string press_point(eng::Engine& engine, const std::string& path, eng::Vec2& pixel);
    // The names of the sound player's named sounds playing now.
    static std::vector<std::string> playing_sounds();
    // Where a thumb holds the on-screen stick pushed to `value` (-1..1 each
    // way, up positive; window pixels), or why it could not: empty when the
    // stick would take the touch.
    static std::string stick_point(eng::Engine& engine, eng::Vec2 value, eng::Vec2& pixel);

    // The script's own fingers (a mouse is finger 0, real touches count from 1).
    static constexpr int kPressFinger = 101, kStickFinger = 102, kButtonFinger = 103;

private:
    // Does the current action's work for this frame; true once it is over.
    bool act(const ScriptStep& step);
    bool fail(const ScriptStep& step, const std::string& found);
    std::string check(const ScriptStep& step) const;  // an expectation: empty when it holds

    double now() const;

    Script script_;
    eng::Engine& engine_;
    std::size_t next_ = 0;
    // The action under way: when it began and how far it got.
    bool begun_ = false;
    double began_ = 0;
    int phase_ = 0;
    eng::Vec2 pixel_{0};
    int sink_ = -1;
    std::vector<std::string> log_;
    State state_ = State::Running;
    std::string failure_;
};

}  // namespace rumble
