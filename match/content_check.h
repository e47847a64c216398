#pragma once
// The game's own check of a scene, on top of the content loader's: what one
// field cannot say, because it takes the scene, its catalogues and the rules of
// a match together. It runs when a scene is read and before it replaces the
// active one (the game assembly hands it to the scene manager), so a scene that
// would crash or play nonsense never starts; the fuzzer and the content tests
// call it too. A scene without a match controller passes as it is.
//
// For every GameManager of the scene:
//   - the player's catalogue (My_PlayerCardList) and the team coordinator's
//     (My_EnemyCollectiveController's TemplateList) hold a row with a template
//     for each of the 13 characters: the player may pick any, the teammates
//     play the player's character, a level's SpecificEnemy plays its own row,
//     and the others draw from the whole list;
//   - every map of _gameModes is an object with Modes, with at least one
//     level, and every level is an object with a LvlManager;
//   - every level names spawn points that exist, as many as its mode needs for
//     two whole teams (_1v1 2, _2v2 4, _4v4 8, _Touchdown 2), and spawns at most
//     kMaxFightersPerLevel fighters;
//   - its selected arena (SelectEnviornment in _enviornments) exists;
//   - its LevelPrize is from 0 to kMaxLevelPrize coins.
// The first rule broken throws eng::ContentError naming the file, the JSON
// pointer and the rule, with what to do instead. Objects inside templates the
// scene places are not looked into (the match guards what it reads there).
#include <cstdint>
#include <string>

namespace eng {
class Content;
}

namespace rumble {

// Fighters one level may spawn, the player's included: a match of more plays
// slower than real time long before it is fun.
inline constexpr int kMaxFightersPerLevel = 64;
// The largest prize a level may pay, in coins, on top of the 50..99 every
// victory pays.
inline constexpr std::int64_t kMaxLevelPrize = 1'000'000;
// Rows each fighter catalogue holds: one per character, in character order.
inline constexpr int kCharacterCount = 13;

// Returns how many match controllers the scene holds (each of them checked).
int check_game_scene(eng::Content& content, const std::string& scene_path);

}  // namespace rumble
