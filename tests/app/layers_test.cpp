// The house's arrows, read from the sources: each game folder includes only
// the game folders it sits on (docs/ARCHITECTURE.md, Layers), and nothing in
// platform/ includes a game header. A new include across a forbidden arrow
// fails here with the file and the line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

const std::map<std::string, std::set<std::string>> kMaySee = {
    {"app", {"ads", "arena", "combat", "economy", "frontend", "match", "progression"}},
    {"arena", {"combat", "frontend", "match"}},
    {"match", {"ads", "combat", "economy", "frontend", "progression"}},
    {"combat", {"frontend", "progression"}},
    {"economy", {"progression"}},
    {"ads", {"progression"}},
    {"frontend", {"economy", "progression"}},
    {"progression", {}},
    {"platform", {}},
};

TEST(HouseLayers, EveryIncludeOfAGameFolderFollowsAnArrow) {
    const fs::path root = RUMBLE_SOURCE_DIR;
    const std::regex include(R"(^\s*#\s*include\s*"([a-z_]+)/)");
    int read = 0;
    for (const auto& [folder, may_see] : kMaySee) {
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".h" && ext != ".cpp") continue;
            ++read;
            std::ifstream in(entry.path());
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                std::smatch m;
                if (!std::regex_search(line, m, include)) continue;
                const std::string to = m[1];
                if (to == folder || !kMaySee.count(to) || to == "platform") continue;
                EXPECT_TRUE(may_see.count(to)) << fs::relative(entry.path(), root).string() << ":" << n << " includes "
                                               << to << "/, which " << folder << "/ does not sit on";
            }
        }
    }
    EXPECT_GT(read, 100) << "the sources were not found under " << root;
}

}  // namespace
