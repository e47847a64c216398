// Whole matches in the real game scene (content/scenes/game.json), reached as a
// player reaches them (launch, menu, play selection, the scene's load) and
// played through the real frame loop with a fixed seed and frame. Nobody
// touches the player's controls; where a match needs a fall, the test knocks
// the fighter out and shoves its limp body over the edge of whatever arena the
// level shows, then lets it drop into the arena's own fall trigger.
//
// Levels are chosen by their mode (the first `_1v1` of map 0, the first
// `_4v4`, the first `_Touchdown` of map 4), so tuning the levels keeps these
// tests meaningful.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/match_tool.h"
#include "combat/enemy_collective_controller.h"
#include "combat/enemy_controller.h"
#include "combat/hit_controller.h"
#include "combat/lookatcamera.h"
#include "combat/match_stats.h"
#include "combat/paint.h"
#include "combat/redirector.h"
#include "economy/currency_manager.h"
#include "match/game_manager.h"
#include "match/lvl_manager.h"
#include "match/ui_manager.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/prefs.h"
#include "platform/ragdoll/ragdoll_mixer.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "progression/app_controller.h"

using namespace rumble;
using ECC = EnemyCollectiveController;

namespace {

// ---- the levels as the game scene lists them ------------------------------------

struct LevelInfo {
    // Index in the map's Levels list, counted from 0; the interface shows this number plus one.
    int level;
    std::string mode;
    // Number of spawn points, the player's at index 0 included.
    int spawns;
};

// Reads the scene file itself, so a test can pick its level before any game runs. The order comes
// from the Levels list of the map's Modes component, not from the order of the child objects,
// because the index in that list is what selects a level.
std::vector<LevelInfo> levels_of(int map) {
    std::ifstream in(content_folder({}) / "scenes" / "game.json");
    nlohmann::json scene = nlohmann::json::parse(in);
    // Returns a reference into `scene`, so a result must not be kept beyond this function. A
    // missing name throws rather than yielding an empty object.
    auto child = [](const nlohmann::json& list, const std::string& name) -> const nlohmann::json& {
        for (const auto& o : list)
            if (o.value("name", "") == name) return o;
        throw std::runtime_error("the game scene has no \"" + name + "\"");
    };
    const auto& map_object = child(child(scene["objects"], "Maps")["children"], "Map" + std::to_string(map));
    std::vector<std::string> paths;
    for (const auto& c : map_object["components"])
        if (c["type"] == "Modes") paths = c["Levels"].get<std::vector<std::string>>();
    std::vector<LevelInfo> out;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // Takes the part of the path after its last slash as the child's name. Without a slash
        // rfind gives npos, npos + 1 wraps to 0, and the whole path is used.
        const auto& level = child(map_object["children"], paths[i].substr(paths[i].rfind('/') + 1));
        for (const auto& c : level["components"])
            if (c["type"] == "LvlManager")
                out.push_back({static_cast<int>(i), c.value("Mode", "_1v1"), static_cast<int>(c["SpawnPos"].size())});
    }
    return out;
}

// The first level of `map` in `mode` that `fits`; fails the test when there is none.
int first_level(int map, const std::string& mode, const std::function<bool(const LevelInfo&)>& fits = {}) {
    auto all = levels_of(map);
    // The list is in level order, so the first hit is the lowest index. An empty `fits` accepts
    // every level of the mode.
    for (const auto& l : all)
        if (l.mode == mode && (!fits || fits(l))) return l.level;
    throw std::runtime_error("map " + std::to_string(map) + " has no " + mode + " level to play here");
}

// Leaves the height out, so a body that stands or drops above its spawn point still counts as
// being at it.
float flat_distance(eng::Vec3 a, eng::Vec3 b) { return eng::length(eng::Vec3(a.x - b.x, 0, a.z - b.z)); }

// ---- one match of the real game, frame by frame ---------------------------------

struct WholeMatch : ::testing::Test {
    // Made by play(); engine(), frame() and the run helpers go through it and cannot be used
    // before.
    std::unique_ptr<HeadlessMatch> match;
    int map = 0, level = 0;
    int scene_loads = 0;  // game scenes that became active, the first included
    eng::Connection loads;

    std::optional<std::filesystem::path> save_file;  // a save on disk instead of in memory

    // Builds the game from its options and the request, listens for scene changes, goes through
    // the menus with begin(), then steps frames until the player's fighter exists. A test that
    // wants its save on disk must set save_file before this call.
    void play(int m, int l, std::uint64_t seed = 1) {
        map = m, level = l;
        GameOptions options;
        options.seed = seed;
        options.prefs_in_memory = !save_file;
        options.prefs_path = save_file;
        options.offline = true;  // no app-open ad: the menu comes up at once
        MatchRequest request;
        request.map = m;
        request.level = l;
        request.idle = true;
        // Far longer than any run here, so the time limits in the tests decide and not the match's
        // own.
        request.max_seconds = 1e6;
        match = std::make_unique<HeadlessMatch>(options, request);
        // Build index 3 is the game scene; the scenes passed on the way add 0. The connection is
        // made before begin(), or the first game scene would be missed and a restart would not
        // count as the second.
        loads = engine().scene_activated.connect([this](eng::Scene& s) { scene_loads += s.build_index() == 3; });
        match->begin();
        // The scene's first frame spawns the player's fighter.
        if (!run_until([] { return GameManager::Instance && GameManager::Instance->ActivePlayer && UIManager::Instance; }, 1))
            throw std::runtime_error("the game scene spawned no player's fighter");
    }
    // The callback captures this fixture, so it is cut off before the fixture's members go.
    void TearDown() override { loads.disconnect(); }

    eng::Engine& engine() { return match->game().engine(); }
    GameManager& gm() { return *GameManager::Instance; }
    UIManager& ui() { return *UIManager::Instance; }
    ECC& roster() { return *ECC::Instance; }
    // Says false while there is no coordinator yet, so it can be polled from the first frame on.
    static bool all_spawned() { return ECC::Instance && ECC::Instance->AllSpawned(); }
    double now() { return engine().time().time; }  // scaled game time

    std::function<void()> after_frame;  // a test's look at each frame's end
    // Every helper moves the game through here. A failure inside the game throws at the frame
    // where it happens instead of showing up later as a wait that ran out, and after_frame sees
    // only frames that went well.
    void frame() {
        match->game().step(match->game().options().frame_time);
        if (!match->game().failure().empty()) throw std::runtime_error(match->game().failure());
        if (after_frame) after_frame();
    }
    // Asks before each frame and once more at the end, so a condition that already holds costs no
    // frame and one met by the last frame still counts. The limit is in frames' time, which goes
    // on while the game is paused. False means time ran out.
    bool run_until(const std::function<bool()>& done, double seconds) {
        const int n = static_cast<int>(seconds / match->game().options().frame_time);
        for (int i = 0; i < n && !done(); ++i) frame();
        return done();
    }
    void run_seconds(double seconds) {
        // The 0.5 rounds to the nearest frame: at 1/60 s a frame, a quotient of 29.9999 gives 30
        // frames, not 29.
        const int n = static_cast<int>(seconds / match->game().options().frame_time + 0.5);
        for (int i = 0; i < n; ++i) frame();
    }

    // An empty reference counts as not shown, and so does an active object under an inactive
    // parent.
    static bool shown(const eng::Ref<eng::Object>& o) { return o && o->active_in_hierarchy(); }
    // The index is also the identity of the fighter that comes in there, with the player at 0.
    // at() throws for a point the level lacks.
    eng::Vec3 spawn_point(int k) { return LvlManager::Instance->GetSpawnPos().at(static_cast<std::size_t>(k))->transform().position(); }

    // Knocks the fighter out and shoves its limp body along `away` (flat)
    // until every part is well below any floor; then it falls on its own.
    void push_off(HitController& fighter, eng::Vec3 away) {
        // Only the horizontal direction matters, so `away` must not be purely vertical.
        away = eng::normalized(eng::Vec3(away.x, 0, away.z));
        fighter.Die();
        std::vector<eng::Object*> parts = fighter.mixer()->parts();
        ASSERT_FALSE(parts.empty()) << "a fighter before its first frame";
        // One part still above -2 is enough to go on shoving, so a body hanging over the edge by
        // an arm is not taken as fallen.
        auto below = [&] {
            for (eng::Object* p : parts)
                if (p->transform().position().y > -2) return false;
            return true;
        };
        // At most 1200 frames, 20 s at 60 frames a second, so a body stuck on the arena ends in a
        // failed check and not in an endless loop.
        for (int i = 0; i < 20 * 60 && !below(); ++i) {
            for (eng::Object* p : parts) {
                auto* rb = p->get_component<eng::Rigidbody>();
                const eng::Vec3 v = rb->velocity();
                // The sideways speed is set to 4 anew each frame, so friction and bumps cannot
                // stop the body, while the vertical speed is kept so that gravity still pulls it
                // down.
                rb->set_velocity({away.x * 4, v.y, away.z * 4});
            }
            frame();
        }
        // A failed ASSERT leaves only this function. The test is marked as failed, but the caller
        // carries on with its next line.
        ASSERT_TRUE(below()) << "the shove never carried the fighter off the arena";
    }
    // Every computer fighter is in; each pushed off away from the player's point.
    void push_every_opponent_off() {
        ASSERT_TRUE(run_until([&] { return all_spawned(); }, 30));
        frame();  // the last one's first frame
        // A copy, because fallen fighters leave the roster while the loop still runs over it. In a
        // team level this list would hold the player's mates as well.
        const std::vector<ECC::Enemy> opponents = roster().Enemies;
        for (const ECC::Enemy& e : opponents) {
            HitController* hc = e.myData.HitController.get();
            ASSERT_NE(hc, nullptr);
            push_off(*hc, hc->object().transform().position() - spawn_point(0));
        }
    }
    // Text for a failure message: each body part with its position, and "off" behind it when its
    // collider is disabled.
    static std::string where(const std::vector<ECC::Enemy>& es) {
        std::string out;
        for (const auto& e : es)
            for (eng::Object* p : e.myData.HitController->mixer()->parts()) {
                auto v = p->transform().position();
                out += " " + p->name() + "(" + std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z) + ")" + (p->get_component<eng::Collider>()->enabled() ? "" : "off");
            }
        return out;
    }
    HitController& players_fighter() { return *gm().ActivePlayer->get_component<Redirector>()->hitController; }

    // The button under `panel` whose click calls the UIManager method `method`.
    static eng::Button& button(const eng::Ref<eng::Object>& panel, const std::string& method) {
        // Buttons are found by the method they call, not by their object's name, so renaming or
        // moving one in the scene does not break a test.
        for (eng::Button* b : panel->get_components_in_children<eng::Button>(true))
            for (const auto& binding : b->on_click.bindings)
                if (binding.method == method) return *b;
        throw std::runtime_error("no button calls " + method + " under " + panel->path());
    }
    // The one button of the game scene's interface that calls `method`.
    eng::Button& button(const std::string& method) {
        // A later match replaces an earlier one, so the method must be bound to a single button
        // for the result to be definite.
        eng::Button* found = nullptr;
        engine().track<eng::Button>().for_each_live([&](eng::Button& b) {
            for (const auto& binding : b.on_click.bindings)
                if (binding.method == method) found = &b;
        });
        if (!found) throw std::runtime_error("no button of the game scene calls " + method);
        return *found;
    }

    int coins() { return CurrencyManager::instance->GetCoins(); }
    // Reads the key of the map given to play(); a missing key reads as 0, the same as no level
    // won.
    int progress() { return eng::prefs().get_int("uLevels" + std::to_string(map), 0); }
};

// ---- victory and defeat ---------------------------------------------------------

struct SavedProgress {
    // Used unchanged as the test's name, so it may hold only letters, digits and underscores.
    const char* what;
    int ahead;  // the map's saved progress, in levels past the one played
    int moves;  // levels the progress moves with the win
};

class Victory : public WholeMatch, public ::testing::WithParamInterface<SavedProgress> {};

TEST_P(Victory, PushingEveryOpponentOffWinsTheDuelPaysOnceMovesProgressOnAFirstWinAndNextLoadsTheFollowingLevel) {
    // Passes over levels 9, 19, 29 and so on, the last of each ten, so the level that Next loads
    // lies in the same ten.
    const int played = first_level(0, "_1v1", [](const LevelInfo& l) { return l.level % 10 != 9; });
    play(0, played);
    // Written after the way through the menus and before the win, so the victory finds exactly
    // this value.
    eng::prefs().set_int("uLevels0", played + GetParam().ahead);
    // These pointers are only compared by address further down and never followed, so it does not
    // matter whether a fallen fighter's controller still exists by then.
    std::vector<EnemyController*> died;
    eng::Connection died_watch = GameManager::OnDie.connect([&](EnemyController* ec) { died.push_back(ec); });
    const int before = coins();

    ASSERT_TRUE(run_until([&] { return all_spawned(); }, 30));
    // Noted before the push, because the roster is empty once they have fallen.
    std::vector<EnemyController*> opponents;
    for (const auto& e : roster().Enemies) opponents.push_back(e.EC.get());
    push_every_opponent_off();
    ASSERT_TRUE(run_until([&] { return gm()._isGamecEnded; }, 10))
        << "the last fall did not end the match: " << died.size() << " fall reports, " << MatchStats::falls
        << " falls, " << roster().Enemies.size() << " left, " << roster().MyTeamMateCount << " teammates"
        << where(roster().Enemies);
    const double fell = now();
    EXPECT_TRUE(roster().Enemies.empty());
    // Only a lower bound, as one fighter may report more than once; the count of falls on the next
    // line has to be exact. The one subtracted is the player, who stays up.
    EXPECT_GE(static_cast<int>(died.size()), MatchStats::spawned - 1) << "every fallen fighter reports its fall";
    EXPECT_EQ(MatchStats::falls, MatchStats::spawned - 1);
    // Each report must come from a fighter of the noted roster, so a fall of the player would be
    // found here.
    for (EnemyController* ec : died) EXPECT_NE(std::find(opponents.begin(), opponents.end(), ec), opponents.end());

    ASSERT_TRUE(run_until([&] { return shown(ui().LevelCompletePanel); }, 10));
    // The victory's waits of 1, 2 and 3 s add up to 6. The tolerance allows for steps that fall on
    // whole frames.
    EXPECT_NEAR(now() - fell, 6.0, 0.05) << "the panel opens at the end of the win shot";
    EXPECT_FALSE(shown(ui().LevelFailedPanel));
    const int prize = LvlManager::Instance->LevelPrize;
    const int paid = coins() - before;
    EXPECT_GE(paid, prize + 50);
    EXPECT_LE(paid, prize + 99);
    EXPECT_EQ(MatchStats::coins_paid, paid);
    EXPECT_EQ(ui().TotalPrizeText->text, std::to_string(paid));
    run_seconds(8);
    EXPECT_EQ(coins() - before, paid) << "paid once";
    // With level n played, the first win starts from n and ends at n + 1; the replay starts from n
    // + 2 and stays there.
    EXPECT_EQ(progress(), played + GetParam().ahead + GetParam().moves);

    button(ui().LevelCompletePanel, "NextBtn").click();
    // The first game scene counted as 1, so 2 means a newly loaded one is active and the checks
    // below do not read the finished match.
    ASSERT_TRUE(run_until([&] { return scene_loads == 2; }, 30));
    run_seconds(0.5);
    EXPECT_EQ(AppController::SelectedLevelId, played + 1);
    EXPECT_EQ(&LvlManager::Instance->object(), gm().SelectedMap()->Levels.at(static_cast<std::size_t>(played) + 1).get());
    // The interface counts from 1: the next level has index played + 1 and shows as played + 2.
    EXPECT_EQ(ui().LevelNumber->text, std::to_string(played + 2));
    EXPECT_FALSE(gm()._isGamecEnded);
    EXPECT_FALSE(shown(ui().LevelCompletePanel));
    EXPECT_TRUE(gm().ActivePlayer) << "the next level spawns the player's fighter again";
    EXPECT_EQ(coins() - before, paid) << "the new level pays nothing by itself";
}

INSTANTIATE_TEST_SUITE_P(Cases, Victory,
                         ::testing::Values(SavedProgress{"first_win", 0, 1}, SavedProgress{"replay", 2, 0}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(WholeMatch, ThePlayersFallLosesWithTheFailedPanelNoPrizeNoProgressAndRestartReplaysTheLevel) {
    const int played = first_level(0, "_1v1");
    play(0, played);
    eng::prefs().set_int("uLevels0", played);
    const int before = coins();
    // Kept to see later that it turns empty when the restart drops the old scene.
    const eng::Ref<eng::Object> first_player = gm().ActivePlayer;
    // The direction leads from the opponent's spawn point to the player's, so the body is shoved
    // away from the opponent.
    push_off(players_fighter(), spawn_point(0) - spawn_point(1));
    ASSERT_TRUE(run_until([&] { return gm()._isGamecEnded; }, 10)) << "the player's fall did not end the match";
    const double fell = now();
    ASSERT_TRUE(run_until([&] { return shown(ui().LevelFailedPanel); }, 5));
    EXPECT_NEAR(now() - fell, 1.0, 0.05);
    // Longer than the 6 s a victory needs for its panel, so a win wrongly started by the fall
    // would show up.
    run_seconds(8);
    EXPECT_FALSE(shown(ui().LevelCompletePanel));
    EXPECT_EQ(coins(), before);
    EXPECT_EQ(MatchStats::coins_paid, 0);
    // The saved value equals the level played, the very state in which a win would add one, so no
    // change means no win was recorded.
    EXPECT_EQ(progress(), played);

    button(ui().LevelFailedPanel, "RestartBtn").click();
    ASSERT_TRUE(run_until([&] { return scene_loads == 2; }, 30));
    run_seconds(0.5);
    EXPECT_EQ(AppController::SelectedLevelId, played);
    EXPECT_EQ(&LvlManager::Instance->object(), gm().SelectedMap()->Levels.at(static_cast<std::size_t>(played)).get());
    EXPECT_FALSE(gm()._isGamecEnded);
    EXPECT_FALSE(shown(ui().LevelFailedPanel));
    ASSERT_TRUE(gm().ActivePlayer);
    EXPECT_FALSE(first_player) << "the old scene's fighter went with it";
    EXPECT_LT(flat_distance(gm().ActivePlayer->transform().position(), spawn_point(0)), 0.5f)
        << "a fresh fighter at the first spawn point";
    EXPECT_EQ(progress(), played);
}

// ---- teams ----------------------------------------------------------------------

TEST_F(WholeMatch, FourAgainstFourBringsInThreeTeammatesOneToThreeAndFourOpponentsFourToSeven) {
    // Eight spawn points give each of the four plus four fighters a point of its own, which the
    // distance check relies on.
    play(0, first_level(0, "_4v4", [](const LevelInfo& l) { return l.spawns == 8; }));
    std::map<int, float> off_point;  // identity -> metres from its spawn point when it came in
    // The measuring sits inside the polled condition, so each fighter is measured when it first
    // appears in the roster. Measured at the end, the early ones would already have walked off.
    // The count() test keeps the first value.
    ASSERT_TRUE(run_until([&] {
        if (!ECC::Instance) return false;
        for (const auto& e : roster().Enemies)
            if (!off_point.count(e.myData.MyId))
                off_point[e.myData.MyId] = flat_distance(e.myData.Body->transform().position(), spawn_point(e.myData.MyId));
        return all_spawned();
    }, 30));
    EXPECT_EQ(LvlManager::Instance->GetTeamSize(), 4);
    EXPECT_EQ(LvlManager::Instance->GetTotalTeams(), 2);
    EXPECT_EQ(MatchStats::spawned, 8);
    int fighters = 0;
    engine().track<Redirector>().for_each_live([&](Redirector&) { ++fighters; });
    EXPECT_EQ(fighters, 8) << "fighters in the scene";
    // The mates are counted without the player: a team of four gives three.
    EXPECT_EQ(roster().MyTeamMateCount, 3);
    EXPECT_EQ(roster().Player.TeamNum, 1);
    EXPECT_EQ(roster().Player.myData.MyId, 0);
    ASSERT_EQ(roster().Enemies.size(), 7u);
    for (std::size_t i = 0; i < roster().Enemies.size(); ++i) {
        const ECC::Enemy& e = roster().Enemies[i];
        const int id = e.myData.MyId;
        SCOPED_TRACE("identity " + std::to_string(id));
        // The player is identity 0 and not in the list, so entry 0 is identity 1 and entry 6 is
        // identity 7.
        EXPECT_EQ(id, static_cast<int>(i) + 1) << "spawn order";
        // Identities 0 to 3 fill the first team of four, 4 to 7 the second.
        EXPECT_EQ(e.TeamNum, id <= 3 ? 1 : 2);
        // The team is kept both in the roster entry and in the fighter's own controller, and the
        // two must agree.
        EXPECT_EQ(e.EC->TeamNum, e.TeamNum);
        EXPECT_EQ(e.EC->myData.MyId, id);
        EXPECT_FALSE(e.myData.HitController->isNeutral);
        EXPECT_LT(off_point.at(id), 0.5f) << "came in at its own spawn point";
    }
}

TEST_F(WholeMatch, OnMapFourAStruckNeutralJoinsTheStrikersTeamAndWearsItsColour) {
    // More than two spawn points, because the first two belong to the player and the opponent and
    // the neutrals start at the third.
    play(4, first_level(4, "_Touchdown", [](const LevelInfo& l) { return l.spawns > 2; }));
    std::vector<std::pair<int, int>> switches;
    eng::Connection watch = ECC::OnTeamSwitch.connect([&](int team, int id) { switches.emplace_back(team, id); });
    ASSERT_TRUE(run_until([&] { return all_spawned(); }, 30));
    // With five spawn points, for example, three are neutrals, and the roster holds those three
    // plus the opponent.
    const int neutrals = static_cast<int>(LvlManager::Instance->GetSpawnPos().size()) - 2;
    EXPECT_EQ(static_cast<int>(roster().Enemies.size()), 1 + neutrals);
    // Points into the roster's vector, so it is used only to fetch the id and the two references
    // below, before any further frame or hit can change the vector.
    const ECC::Enemy* entry = nullptr;
    for (const auto& e : roster().Enemies) {
        EXPECT_EQ(e.TeamNum, e.myData.MyId >= 2 ? 0 : 2) << "identity " << e.myData.MyId;
        if (e.myData.MyId == 2) entry = &e;
    }
    ASSERT_NE(entry, nullptr) << "no neutral fighter at the third spawn point";
    const int id = entry->myData.MyId;
    HitController& neutral = *entry->myData.HitController;
    EnemyController& controller = *entry->EC;
    ASSERT_TRUE(neutral.isNeutral);
    eng::Object& marker = neutral.object().get_component_in_children<lookatcamera>(true)->object();
    // Joins the name and colour of each active child of the marker. Were two team colours on at
    // once, both would be in the text and the comparisons would fail.
    auto colour_shown = [&]() -> std::string {
        std::string out;
        for (auto& c : marker.children())
            if (c->active_self()) {
                const eng::Color k = c->get_component<Paint>()->colour;
                out += c->name() + "=" + std::to_string(k.r) + "," + std::to_string(k.g) + "," + std::to_string(k.b);
            }
        return out;
    };
    const std::string neutral_look = colour_shown();
    // A fist coming straight down: it lands (knock-out, team switch) but does
    // not throw the neutral fighter off the arena before it can stand up again.
    auto strike = [&](int team) {
        eng::Object* part = neutral.hitBodyParts.front().get();
        return neutral.TakeHit(part, part->transform().position(), {0, -1, 0}, team);
    };
    // Looks the fighter up by identity on every call, so it reads the roster's present state. -1
    // means it is no longer listed.
    auto team_in_roster = [&] {
        for (const auto& e : roster().Enemies)
            if (e.myData.MyId == id) return e.TeamNum;
        return -1;
    };

    ASSERT_TRUE(strike(2)) << "an opponent's punch";
    EXPECT_EQ(switches, (std::vector<std::pair<int, int>>{{2, id}}));
    EXPECT_EQ(team_in_roster(), 2);
    EXPECT_EQ(controller.TeamNum, 2);
    // Joining the opponents must leave the count of the player's mates alone; the second strike
    // raises it to 1.
    EXPECT_EQ(roster().MyTeamMateCount, 0);
    const std::string red = colour_shown();
    // The text starts with the name of the active child, so this asks for the "Team2" marker
    // whatever its exact colour.
    EXPECT_EQ(red.rfind("Team2=", 0), 0u) << red;
    EXPECT_NE(red, neutral_look);

    // The first strike knocked the fighter out, and a second one counts only once it can be hit
    // again.
    ASSERT_TRUE(run_until([&] { return neutral.CanGetHit(); }, 30)) << "the struck neutral never stood up";
    ASSERT_TRUE(strike(1)) << "a punch of the player's team";
    EXPECT_EQ(switches, (std::vector<std::pair<int, int>>{{2, id}, {1, id}}));
    EXPECT_EQ(team_in_roster(), 1);
    EXPECT_EQ(controller.TeamNum, 1);
    EXPECT_EQ(roster().MyTeamMateCount, 1);
    const std::string blue = colour_shown();
    EXPECT_EQ(blue.rfind("Team1=", 0), 0u) << blue;
    EXPECT_NE(blue, red);
    run_seconds(1);
    EXPECT_EQ(colour_shown(), blue) << "the colour stays";
}

// ---- pause ----------------------------------------------------------------------

TEST_F(WholeMatch, PauseHoldsTheBannerTheArrivalsTheBodiesAndTheVictoryUntilResume) {
    play(0, first_level(0, "_1v1"));
    ASSERT_TRUE(shown(ui().StartPanel));
    ASSERT_TRUE(button("Pausebtn").click());
    EXPECT_TRUE(ui()._gamePaused);
    const auto spawned = MatchStats::spawned;
    eng::Object& body = *gm().ActivePlayer->get_component<Redirector>()->Body;
    const eng::Vec3 at = body.transform().position();
    // Ten seconds of frames go by while the game's own time stands still, far more than the 1.5 s
    // the banner needs.
    run_seconds(10);
    EXPECT_TRUE(shown(ui().StartPanel)) << "the banner's wait held";
    EXPECT_EQ(MatchStats::spawned, spawned) << "the arrivals held";
    // Compared without a tolerance, since a single physics step during the pause could already
    // move a body.
    EXPECT_EQ(body.transform().position(), at) << "the bodies held";
    ASSERT_TRUE(button("resume").click());
    ASSERT_TRUE(run_until([&] { return !shown(ui().StartPanel); }, 5));
    // The banner's remaining wait leaves time for at least one more fighter to come in, so the
    // count must have grown by now.
    EXPECT_GT(MatchStats::spawned, spawned) << "the arrivals went on";

    const int before = coins();
    push_every_opponent_off();
    ASSERT_TRUE(run_until([&] { return gm()._isGamecEnded; }, 10));
    const double fell = now();
    const int paid = coins();
    EXPECT_GT(paid, before) << "the victory pays at once";
    // Puts the pause inside the victory's first wait of one second, before any of its timed steps.
    run_seconds(0.5);
    ASSERT_TRUE(button("Pausebtn").click());
    // More than three times the 6 s wait for the panel, so a sequence that ran on through the
    // pause would have opened it.
    run_seconds(20);
    EXPECT_FALSE(shown(ui().LevelCompletePanel)) << "the victory's wait held";
    ASSERT_TRUE(button("resume").click());
    ASSERT_TRUE(run_until([&] { return shown(ui().LevelCompletePanel); }, 10));
    EXPECT_NEAR(now() - fell, 6.0, 0.05) << "the paused time is not counted";
    EXPECT_EQ(coins(), paid) << "paid once";
}

// ---- the save at the victory ------------------------------------------------------

// A game killed at any moment keeps what its last commit wrote. From the push
// to past the end panel, every commit holds either the old progress and the
// old coins or the new progress and the prize: never the one without the other.
TEST_F(WholeMatch, TheVictorysProgressAndPrizeLandInOneCommit) {
    // The process id in the folder's name keeps test runs going on at the same time apart.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("rumble-victory-save-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Must come before play(), which takes the save's place from it when it builds the options.
    save_file = dir / "save.db";
    const int played = first_level(0, "_1v1");
    play(0, played);
    frame();  // the selection's writes committed
    struct Saved {
        int progress, coins;
        bool operator==(const Saved&) const = default;
    };
    // A second store opened on the same file sees what was committed and not what the game still
    // holds in memory. It is opened anew on each call, so every look starts from the file.
    auto saved = [&] {
        eng::PrefsStore reader;  // what a restarted game would read
        EXPECT_TRUE(reader.open(*save_file));
        return Saved{reader.get_int("uLevels0", 0), reader.get_int("Coins", 0)};
    };
    const Saved old = saved();
    ASSERT_EQ(old.progress, played) << "a first win of this level moves the progress";

    std::vector<Saved> seen;  // each commit that changed what the save holds
    // Looks at the file at the end of each frame and notes a state only when it differs from the
    // last one, so `seen` is the sequence of distinct saves.
    after_frame = [&] {
        const Saved now_saved = saved();
        if (seen.empty() || !(seen.back() == now_saved)) seen.push_back(now_saved);
    };
    push_every_opponent_off();
    ASSERT_TRUE(run_until([&] { return shown(ui().LevelCompletePanel); }, 12)) << "the falls did not win the match";
    run_seconds(1);
    // Taken out before the save is read for the results, and because the callback holds references
    // to locals of this test.
    after_frame = {};
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), old);
    // Exactly two states: the old pair and the new one. Progress and coins written in different
    // frames would leave a mixed third state between them.
    EXPECT_EQ(seen.size(), 2u) << "the save moved in more than one step";
    EXPECT_EQ(seen.back().progress, played + 1);
    EXPECT_EQ(seen.back().coins, old.coins + gm().PaidCoins());
    // Ends the game first, so nothing has the save open when its folder is deleted.
    match.reset();
    std::filesystem::remove_all(dir);
}

}  // namespace
