#pragma once
// `rumble play`: the game in a window. The frame loop runs on real time (the
// engine still moves physics in fixed steps and the window draws between
// them); the options choose where to start and can take a screenshot after
// some game time and then quit, for tests and the docs.
#include <optional>
#include <string>

#include "app/game.h"

namespace rumble {

struct PlayOptions {
    GameOptions game;
    std::optional<int> map, level;        // start straight in that match
    std::optional<double> screenshot_at;  // seconds of game time
    std::string screenshot;               // PNG path for screenshot_at
    int width = 1280, height = 720;
};

// Plays until the window closes (or the screenshot is written). Returns the
// command's exit code: 0 played, 1 the game stopped on an error, 3 no window
// could be opened (the reason on the error output).
int play(const PlayOptions& options);

}  // namespace rumble
