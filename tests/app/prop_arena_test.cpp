// A whole match, as `rumble match` plays it, on the shipped arena whose
// floor falls away under cannon fire: the level is found in the game scene
// (the shortest duel played on an arena that holds both a cannon and falling
// tiles), so the test follows the level tables wherever they put that arena.
// The props act while the fight goes on, the match ends by a fall, and the
// same seed plays the same match again. And the squid beside another arena
// swims round while a finger is down.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>

#include "app/game.h"
#include "app/match_tool.h"
#include "arena/ball_pooling.h"
#include "arena/object_pooler.h"
#include "arena/player_squid.h"
#include "arena/tile.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/input/input_system.h"

namespace {

using nlohmann::json;

json read(const std::string& rel) {
    std::ifstream in(rumble::content_folder({}) / rel);
    return json::parse(in);
}

bool holds(const json& o, const std::string& type) {
    for (auto& c : o.value("components", json::array()))
        if (c.value("type", "") == type) return true;
    for (auto& ch : o.value("children", json::array()))
        if (holds(ch, type)) return true;
    return false;
}

struct Level {
    int map = 0, level = 0, points = 0;
};

// The duel with the fewest spawn points on an arena whose template holds
// every one of `types`; none when no level plays on such an arena.
std::optional<Level> duel_on_an_arena_with(std::initializer_list<const char*> types) {
    json scene = read("scenes/game.json");
    std::optional<Level> best;
    for (auto& root : scene.at("objects")) {
        if (root.value("name", "") != "Maps") continue;
        for (std::size_t m = 0; m < root.at("children").size(); ++m) {
            const json& map = root.at("children")[m];
            for (std::size_t l = 0; l < map.at("children").size(); ++l) {
                const json& level = map.at("children")[l];
                for (auto& c : level.at("components")) {
                    if (c.value("type", "") != "LvlManager" || c.value("Mode", "") != "_1v1") continue;
                    int arena = std::stoi(c.at("SelectEnviornment").get<std::string>().substr(11));
                    json t = read("templates/arenas/arena_" + std::to_string(arena) + ".json");
                    if (!std::all_of(types.begin(), types.end(), [&](const char* type) { return holds(t, type); }))
                        continue;
                    int points = static_cast<int>(c.at("SpawnPos").size());
                    if (!best || points < best->points) best = Level{static_cast<int>(m), static_cast<int>(l), points};
                }
            }
        }
    }
    return best;
}

rumble::GameOptions in_memory(std::uint64_t seed) {
    rumble::GameOptions o;
    o.seed = seed;
    o.prefs_in_memory = true;
    return o;
}

TEST(PropArena, ADuelUnderCannonFireOnFallingTilesEndsByAFallAndPlaysAgainToTheFrame) {
    std::optional<Level> found = duel_on_an_arena_with({"Ballpooling", "Tile"});
    ASSERT_TRUE(found) << "no duel plays on an arena with cannons and falling tiles";
    rumble::MatchRequest request;
    request.map = found->map;
    request.level = found->level;
    request.max_seconds = 120;
    SCOPED_TRACE("map " + std::to_string(request.map) + " level " + std::to_string(request.level));

    rumble::MatchSummary summary;
    std::set<const eng::Object*> fired, put_away;
    std::size_t tiles_at_start = 0, fewest_tiles = 0;
    bool ball_on_the_floor = false;
    {
        rumble::HeadlessMatch match(in_memory(5), request);
        match.begin();
        eng::Engine& engine = match.game().engine();
        while (match.step()) {
            rumble::Zed_ObjectPooler* pooler = rumble::Zed_ObjectPooler::instance.get();
            if (!pooler) continue;
            for (auto& ball : pooler->poolDictionary["ball"]) {
                if (!ball) continue;
                if (ball->active_self()) {
                    fired.insert(ball.get());
                    eng::Vec3 p = ball->transform().position();
                    ball_on_the_floor |= std::abs(p.y) < 0.5f && std::hypot(p.x, p.z) < 4;
                } else if (fired.count(ball.get())) {
                    put_away.insert(ball.get());
                }
            }
            engine.track<rumble::Tile>().for_each_active([&](rumble::Tile& t) {
                if (!tiles_at_start) tiles_at_start = fewest_tiles = t.objectsToTurnOff.size();
                fewest_tiles = std::min(fewest_tiles, t.objectsToTurnOff.size());
            });
        }
        summary = match.finish().summary;
    }
    EXPECT_NE(summary.outcome, rumble::MatchOutcome::TimeLimit) << rumble::format_summary(summary);
    EXPECT_GE(summary.falls, 1) << rumble::format_summary(summary);
    EXPECT_EQ(summary.spawned, 2);
    // The props were at work: balls left the cannons, rolled over the middle
    // and some went over the edge into the fall trigger, back to the ring;
    // tiles went, one every 4 s of the match.
    EXPECT_GE(fired.size(), 2u);
    EXPECT_TRUE(ball_on_the_floor);
    EXPECT_FALSE(put_away.empty());
    ASSERT_GT(tiles_at_start, 0u);
    EXPECT_LT(fewest_tiles, tiles_at_start);
    auto due = static_cast<std::size_t>(summary.game_seconds / rumble::Tile::kWarning);
    EXPECT_GE(tiles_at_start - fewest_tiles, std::min(tiles_at_start, due > 0 ? due - 1 : 0));

    auto same = [](rumble::MatchSummary s) {
        s.wall_seconds = 0;
        return rumble::summary_json(s);
    };
    EXPECT_EQ(same(rumble::play_match(in_memory(5), request).summary), same(summary));
}

// The arena's squid swims while a finger is on the screen and turns as it
// swims: held for seconds it goes round and round beside the arena, never
// further than its circle from where it started; let go, it stays.
TEST(PropArena, TheSquidSwimsRoundWhileAFingerIsDownAndStopsWhenItLiftsBesideTheArena) {
    std::optional<Level> found = duel_on_an_arena_with({"PlayerSquid"});
    ASSERT_TRUE(found) << "no duel plays on an arena with a squid";
    rumble::MatchRequest request;
    request.map = found->map;
    request.level = found->level;
    request.idle = true;  // nobody's thumb on the controls: the one finger is this test's
    SCOPED_TRACE("map " + std::to_string(request.map) + " level " + std::to_string(request.level));
    rumble::HeadlessMatch match(in_memory(5), request);
    match.begin();
    eng::Engine& engine = match.game().engine();
    auto squid_object = [&]() -> eng::Object* {
        eng::Object* found_one = nullptr;
        engine.track<rumble::PlayerSquid>().for_each_active([&](rumble::PlayerSquid& s) { found_one = &s.object(); });
        return found_one;
    };
    ASSERT_TRUE(match.step());
    eng::Object* squid = squid_object();
    ASSERT_NE(squid, nullptr) << "the arena's squid is not out";
    const eng::Vec3 start = squid->transform().position();
    eng::Input& in = eng::find_input_system()->input();
    in.touch_down(7, {5, 300});
    float furthest = 0;
    for (int i = 0; i < 300; ++i) {  // 5 s of a finger held down, frames of 1/60 s
        ASSERT_TRUE(match.step()) << "the match ended while the finger was down";
        squid = squid_object();
        ASSERT_NE(squid, nullptr);
        furthest = std::max(furthest, glm::distance(squid->transform().position(), start));
    }
    EXPECT_TRUE(squid->get_component<rumble::PlayerSquid>()->isMoving);
    // 2 m a second turning 45 degrees a second: a circle 5.1 m across.
    EXPECT_GT(furthest, 4.0f);
    EXPECT_LT(furthest, 5.2f);
    in.touch_up(7, {5, 300});
    ASSERT_TRUE(match.step());
    const eng::Vec3 let_go = squid_object()->transform().position();
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(match.step());
    EXPECT_LT(glm::distance(squid_object()->transform().position(), let_go), 1e-4f);
    match.finish();
}

}  // namespace
