#pragma once
// The engine's quality levels: what the settings panel's quality buttons
// choose among, from the cheapest frame to the finest. Each level is a set of
// the renderer's options (render_options.h) and a vertical-sync count. The
// device keeps the chosen level's index (Device::set_quality_level, which the
// game calls); the window applies a level when that index changes
// (WindowSystem::draw), so the game never touches the renderer itself.
//
// Level 2, the one a fresh install plays at, is the renderer's options as
// shipped: a saving made there reaches every player who never chose. The
// levels below take the cheaper of their own choice and the shipped one,
// the level above the finer, so they keep their order whatever the shipped
// options become.
#include <span>

#include "platform/render/render_options.h"

namespace eng {

struct QualityLevel {
    const char* name;
    RenderOptions options;
    int vsync_count;  // 0: frames are shown as soon as drawn; 1: on each refresh
};

// Every level, index = level number.
std::span<const QualityLevel> quality_levels();
int quality_level_count();
// The nearest level there is: below 0 is 0, past the last is the last.
int clamp_quality_level(int level);
const QualityLevel& quality_level(int level);  // clamped

}  // namespace eng
