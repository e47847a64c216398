#pragma once
// Static fields, static events and singletons of game classes are process-wide.
// Each class registers how to reset them; reset_statics() puts every one back,
// so each test (and each engine) starts from a fresh process state.
#include <functional>

namespace eng {

// Call from a static initialiser or a registration function; returns true so it
// can initialise a static bool.
bool on_reset_statics(std::function<void()> reset);
void reset_statics();

}  // namespace eng
