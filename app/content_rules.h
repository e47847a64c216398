#pragma once
// The game's own rules over a whole scene, on top of what the content loader
// checks field by field: the match's (spawn points, catalogues, prizes) and the
// selection buttons' against the game scene's maps and levels. The game hands
// this to the scene manager, so a scene that breaks one never starts; `rumble
// check` runs it over every scene of the build list, for the content scripts
// and for anyone editing content by hand.
#include <string>

namespace eng {
class Content;
}

namespace rumble {

// Throws eng::ContentError (file, JSON pointer, rule) for the first rule the
// scene at `scene_path` breaks; the scene must already load.
void check_game_rules(eng::Content& content, const std::string& scene_path);

}  // namespace rumble
