/*
 * Copies a content folder, then rewrites one level of the copied game scene so that it has a
 * chosen number of spawn points. The scene is parsed, edited in memory through references that
 * child() returns, and written back at the end, so an error thrown on the way leaves the copied
 * scene file unedited.
 */
#include "tests/support/crowd_content.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;
using nlohmann::json;

namespace rumble::test {

namespace {

// The scene's root keeps its objects under "objects", nested ones under "children". The result
// refers into the parsed tree, so it must be held by reference for edits to reach the file.
json& child(json& object, const char* name) {
    auto& list = object.contains("children") ? object["children"] : object["objects"];
    for (auto& c : list)
        if (c.value("name", "") == name) return c;
    throw std::runtime_error(std::string("the game scene has no object \"") + name + "\" where a crowd goes");
}

}  // namespace

void write_crowd_content(const fs::path& from, const fs::path& folder, int fighters) {
    fs::create_directories(folder);
    fs::copy(from, folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const fs::path scene_file = folder / "scenes" / "game.json";
    std::ifstream in(scene_file);
    std::stringstream text;
    text << in.rdbuf();
    json scene = json::parse(text.str());
    json& level = child(child(child(scene, "Maps"), "Map0"), "Level0");

    // The nearest square grid that holds all: 10 fighters give 4 columns and 3 rows. `fighters`
    // must be at least 1, since `columns` is a divisor.
    const int columns = static_cast<int>(std::ceil(std::sqrt(double(fighters))));
    const int rows = (fighters + columns - 1) / columns;
    constexpr double kSpacing = 1.6, kLift = 0.05;  // the square's floor top is at 0
    json spawns = json::array(), points = json::array();
    for (int i = 0; i < fighters; ++i) {
        // Centred on 0: four columns stand at -2.4, -0.8, 0.8 and 2.4.
        double x = (i % columns - (columns - 1) / 2.0) * kSpacing;
        double z = (i / columns - (rows - 1) / 2.0) * kSpacing;
        double yaw = std::hypot(x, z) > 1e-6 ? std::atan2(-x, -z) * 180 / M_PI : 0.0;  // facing the centre
        std::string name = "Spawn" + std::to_string(i);
        spawns.push_back({{"name", name}, {"position", {x, kLift, z}}, {"rotation", {0, yaw, 0}}});
        points.push_back("Maps/Map0/Level0/" + name);
    }
    // Replaces all earlier children, so SpawnPos below must list these new paths.
    level["children"] = spawns;
    bool found = false;
    for (auto& c : level["components"])
        if (c.value("type", "") == "LvlManager") {
            c["SpawnPos"] = points;
            c["Mode"] = "_1v1";
            c["SelectEnviornment"] = "Enviornment1";
            found = true;
        }
    if (!found) throw std::runtime_error("map 0 level 0 of the game scene has no LvlManager");
    std::ofstream(scene_file) << scene.dump(1);
}

}  // namespace rumble::test
