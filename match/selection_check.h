#pragma once
// The game's check of the selection screens' buttons against the game scene:
// a button whose number has no map, chapter or level to play would load a
// match the game scene cannot set up. It runs with the game scene check when
// a scene is read (the assembly hands both to the scene manager). A scene
// without selection buttons passes as it is, without reading the game scene.
//
//   MapSelectBtn      id is a map of the game scene (an entry of its match
//                     controller's _gameModes), and levelsToShow at least 1
//                     and at most that map's levels;
//   ChapterBtn        id is 0..3 and map 0 has the chapter's first level
//                     (chapter c starts at level 10 c);
//   LevelSelectionManager  at most as many level buttons (_levelselctBtns)
//                     as the longest map has levels, and at most one map
//                     button per map (_mapBtns).
// The game scene is the first scene of the build list with a GameManager.
// The first rule broken throws eng::ContentError naming the file, the JSON
// pointer and the rule, with what to do instead.
#include <string>
#include <vector>

namespace eng {
class Content;
}

namespace rumble {

// Chapter c of map 0 begins at this level number times c.
inline constexpr int kLevelsPerChapter = 10;
inline constexpr int kChapterCount = 4;

// The number of levels of each map of the game scene, in map order, read from
// the scene file at `game_scene_path`.
std::vector<int> game_scene_map_levels(eng::Content& content, const std::string& game_scene_path);

// Returns how many selection components the scene holds (each checked).
int check_selection_buttons(eng::Content& content, const std::string& scene_path);

}  // namespace rumble
