#pragma once
// Static fields, static events and singletons of game classes are process-wide.
// Each owner says how to reset them; reset_statics() puts every one back, so
// each test (and each engine) starts from a fresh process state.
//
// Resets are registered by a call, not by static initialisers: each folder's
// registration function (register_<folder>_types, which the assembly, the
// tools and the test fixtures call) registers its classes' resets, and a room
// that makes a static on first use registers its reset there. An initialiser
// in a static library is dropped with any object file nothing else names, and
// runs in no set order, so a reset could go missing without a sound.
#include <functional>
#include <string_view>

namespace eng {

// `owner` names whose statics these are (a class: "eng::AdNetwork"). Registering an
// owner again replaces its reset in place, so a registration function may run
// once per engine (the game's assembly calls them for each) and still reset once.
void on_reset_statics(std::string_view owner, std::function<void()> reset);
void reset_statics();

}  // namespace eng
