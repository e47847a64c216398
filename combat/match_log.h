#pragma once
// The match channel of the log: one line for each thing a person watching
// the fight would tell (a spawn, a landed hit, a knock-out, a stand-up, a
// fall, a team switch, the victory or the defeat), with the fighters' names.
// `rumble match --log` prints it beside the other channels; each line keeps
// the game time it was written at.
#include <string>
#include <string_view>

namespace eng {
class Object;
}

namespace rumble {

void match_log(std::string_view text);

// How the match channel names a fighter, from any object of it: the player's
// is "player <root name>", a computer fighter "<root name> #<identity number>".
std::string fighter_name(const eng::Object& any_part);

}  // namespace rumble
