/*
 * Runs the match's scene check first; if it throws, the selection buttons go unchecked.
 */
#include "app/content_rules.h"

#include "match/content_check.h"
#include "match/selection_check.h"

namespace rumble {

void check_game_rules(eng::Content& content, const std::string& scene_path) {
    check_game_scene(content, scene_path);
    check_selection_buttons(content, scene_path);
}

}  // namespace rumble
