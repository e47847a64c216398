// What a character looks like and what it wears are only looked at: a match
// plays to the same summary and hash with the shipped looks, with every look
// and wearable taken out of the fighters, and with a cap, glasses and a pair
// of gloves worn by every fighter from its first frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/match_tool.h"
#include "frontend/wear_pair.h"
#include "platform/core/cosmetic.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace fs = std::filesystem;

namespace {

struct LookCase {
    int map, level, character;
    std::uint64_t seed;
    bool computer;
};

rumble::GameOptions options(std::uint64_t seed, std::optional<fs::path> content = {}) {
    rumble::GameOptions o;
    o.seed = seed;
    o.prefs_in_memory = true;
    o.content_dir = std::move(content);
    return o;
}

rumble::MatchRequest request_of(const LookCase& c) {
    rumble::MatchRequest r;
    r.map = c.map;
    r.level = c.level;
    r.character = c.character;
    r.computer = c.computer;
    r.max_seconds = 30;
    return r;
}

std::string same(rumble::MatchSummary s) {
    s.wall_seconds = 0;  // the one field that may differ
    return rumble::summary_json(s).dump();
}

const fs::path kBare = fs::temp_directory_path() / ("rumble-bare-looks-" + std::to_string(::getpid()));

struct RemoveBare : ::testing::Environment {
    void TearDown() override { fs::remove_all(kBare); }
};
const auto* const kRemoveBare = ::testing::AddGlobalTestEnvironment(new RemoveBare);

// A copy of the shipped content whose fighters have no look and nothing to wear.
fs::path bare_content() {
    const fs::path& dir = kBare;
    if (fs::exists(dir / "content")) return dir / "content";
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(rumble::content_folder({}), dir / "content", fs::copy_options::recursive);
    int stripped = 0;
    for (auto& e : fs::directory_iterator(dir / "content" / "templates" / "fighters")) {
        nlohmann::json t;
        std::ifstream(e.path()) >> t;
        for (auto& [path, o] : t["overrides"].items()) stripped += static_cast<int>(o.erase("children"));
        std::ofstream(e.path()) << t.dump(1);
    }
    EXPECT_GT(stripped, 26 * 3) << "the fighters carry no looks to take off";
    return dir / "content";
}

// Puts on item `i` of every holder named `category` under a wearables'
// object (the right hand's gloves: the left follow); returns how many were
// already on.
int wear(eng::Engine& e, const char* category, std::size_t i) {
    int on = 0;
    for (eng::Cosmetic* c : e.find_objects_of_type<eng::Cosmetic>()) {
        if (c->object().name() != "Wear") continue;
        for (auto& holder : c->object().children()) {
            eng::Object* item = holder->name() == category ? holder->child(i) : nullptr;
            if (!item) continue;
            if (item->active_self()) ++on;
            else if (!holder->get_component<rumble::WearPair>()) item->set_active(true);
        }
    }
    return on;
}

rumble::MatchSummary dressed(const LookCase& c) {
    rumble::HeadlessMatch match(options(c.seed), request_of(c));
    match.begin();
    int most_gloves = 0;
    do {
        eng::Engine& e = match.game().engine();
        wear(e, "Caps", 3);
        wear(e, "Glasses", 5);
        // Both hands count: the left gloves have followed the right ones.
        most_gloves = std::max(most_gloves, wear(e, "Gloves", 7));
    } while (match.step());
    EXPECT_GE(most_gloves, 4) << "two fighters in gloves, both hands each, were expected";
    return match.finish().summary;
}

class LooksInTheMatch : public ::testing::TestWithParam<LookCase> {};

TEST_P(LooksInTheMatch, ChangeNothingOfTheFight) {
    const LookCase& c = GetParam();
    const rumble::MatchSummary shipped = rumble::play_match(options(c.seed), request_of(c)).summary;
    EXPECT_GT(shipped.spawned, 1) << "nobody came to fight";
    EXPECT_EQ(same(rumble::play_match(options(c.seed, bare_content()), request_of(c)).summary), same(shipped))
        << "taking the looks off changed the match";
    EXPECT_EQ(same(dressed(c)), same(shipped)) << "wearing a cap, glasses and gloves changed the match";
}

INSTANTIATE_TEST_SUITE_P(Matches, LooksInTheMatch,
                         ::testing::Values(LookCase{0, 12, 4, 7, false},   // Devilon, one against one
                                           LookCase{1, 9, 12, 11, false},  // Stumpying in a team fight
                                           LookCase{2, 4, 6, 2, true}),    // Skully, computer against computer
                         [](const auto& info) {
                             const LookCase& c = info.param;
                             return "Map" + std::to_string(c.map) + "Level" + std::to_string(c.level) + "Character" +
                                    std::to_string(c.character);
                         });

}  // namespace
