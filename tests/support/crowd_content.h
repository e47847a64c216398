#pragma once
// A free-for-all of any size for tests and benchmarks: a copy of the game's
// content whose map 0, level 0 is a `_1v1` level on arena 1 (the 13 m
// square) with `fighters` spawn points on a grid 1.6 m apart, so a headless
// match there spawns the player's fighter and fighters − 1 computer fighters,
// every one its own team.
#include <filesystem>

namespace rumble::test {

// Writes the content into `folder` (made if needed) from the game's content
// at `from`; throws std::runtime_error if the game scene has no map 0 level 0.
void write_crowd_content(const std::filesystem::path& from, const std::filesystem::path& folder, int fighters);

}  // namespace rumble::test
