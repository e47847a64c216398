// The real game scene as the level set-up meets it: every map's levels in
// order and switched off, spawn points that fit their level's mode, each point
// standing on its arena's floor with the arena's fall trigger under it, and
// map 2's opening opponents matching the level cards its buttons show, and the
// on-screen controls the touch layer shows and the panels that cover them, and
// the match's panels fitting a landscape window as well as a phone's screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "app/game.h"
#include "app/registration.h"
#include "arena/check_trigger.h"
#include "match/lvl_manager.h"
#include "platform/content/content.h"
#include "platform/content/template.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/device/device.h"
#include "platform/input/touch_control_view.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/ui_layout.h"
#include "progression/catalogues.h"

using namespace rumble;

namespace {

constexpr int kMaps = 5;
constexpr int kArenas = 13;

struct GameScene : ::testing::Test {
    // An arena switched on wakes its props, and the helicopter's sets the
    // device's vertical sync.
    eng::Device device{"com.example.rumble-tests"};
    eng::Installed<eng::Device> device_in_use{device};
    eng::Engine engine;
    eng::PhysicsWorld& physics = engine.add_system<eng::PhysicsWorld>();
    eng::Content content{content_folder({})};
    eng::Installed<eng::Content> content_in_use{content};

    void SetUp() override {
        register_all_types(eng::Registry::global());
        // Built, not stepped: no first frame runs, so no map is chosen and
        // every level stays as the file wrote it.
        eng::build_scene(*content.load_scene("scenes/game.json"), engine.active_scene());
    }

    eng::Object& object(const std::string& path) {
        eng::Object* o = engine.find(path);
        if (!o) throw std::runtime_error("the game scene has no \"" + path + "\"");
        return *o;
    }
    std::vector<eng::Object*> levels(int map) {
        std::vector<eng::Object*> out;
        for (auto& l : object("Maps/Map" + std::to_string(map)).get_component<Modes>()->Levels) out.push_back(l.get());
        return out;
    }
    static LvlManager& setup(eng::Object* level) { return *level->get_component<LvlManager>(); }
};

TEST_F(GameScene, MapsListTheirLevelsInOrderSwitchedOffWithSpawnPointsThatFitTheirMode) {
    for (int m = 0; m < kMaps; ++m) {
        SCOPED_TRACE("map " + std::to_string(m));
        std::vector<eng::Object*> ls = levels(m);
        if (m == 0)
            EXPECT_EQ(ls.size(), 40u);
        else
            EXPECT_GE(ls.size(), 20u);
        EXPECT_FALSE(object("Maps/Map" + std::to_string(m)).active_self());
        for (std::size_t i = 0; i < ls.size(); ++i) {
            SCOPED_TRACE("level " + std::to_string(i));
            ASSERT_NE(ls[i], nullptr);
            EXPECT_EQ(ls[i], engine.find("Maps/Map" + std::to_string(m) + "/Level" + std::to_string(i)));
            EXPECT_FALSE(ls[i]->active_self());
            LvlManager& lvl = setup(ls[i]);
            const auto& spawns = lvl.GetSpawnPos();
            for (std::size_t k = 0; k < spawns.size(); ++k)
                EXPECT_EQ(spawns[k].get(), ls[i]->find("Spawn" + std::to_string(k)));
            const int n = static_cast<int>(spawns.size());
            const int teams = ModeManager::TotalTeamsOf(lvl.Mode, n), size = ModeManager::TeamSizeOf(lvl.Mode);
            if (lvl.Mode == ModeManager::_mode::_Touchdown) {
                EXPECT_GE(n, 2);
            } else {
                EXPECT_GE(teams, 2) << "a match needs two sides";
                EXPECT_EQ(teams * size, n) << "every spawn point holds a fighter";
            }
            EXPECT_EQ(lvl.Mode == ModeManager::_mode::_Touchdown, m == 4) << "Touchdown is map 4's, all of it";
            if (m == 0 && i < 3) {
                EXPECT_EQ(n, 2) << "the first levels are gentle duels";
            }
            if (m == 2) {
                EXPECT_EQ(n, 2) << "map 2 is one against one";
            }
            EXPECT_GE(lvl.LevelPrize, 0);
            if (i > 0) {
                EXPECT_GE(lvl.LevelPrize, setup(ls[i - 1]).LevelPrize) << "prizes rise along a map";
            }
        }
    }
}

TEST_F(GameScene, EverySpawnPointStandsOnItsArenasFloorWithTheFallTriggerWellBelow) {
    std::map<int, std::vector<std::pair<std::string, eng::Object*>>> by_arena;
    for (int m = 0; m < kMaps; ++m) {
        std::vector<eng::Object*> ls = levels(m);
        for (std::size_t i = 0; i < ls.size(); ++i)
            by_arena[static_cast<int>(setup(ls[i]).SelectEnviornment)].emplace_back(
                "map " + std::to_string(m) + " level " + std::to_string(i), ls[i]);
    }
    for (auto& [index, users] : by_arena) {
        ASSERT_TRUE(index >= 0 && index < kArenas);
        eng::Object& arena = object("Arenas/Arena" + std::to_string(index + 1));
        SCOPED_TRACE(arena.name());
        eng::Object& fall = object("Arenas/Arena" + std::to_string(index + 1) + "/FallTrigger");
        auto* trigger = fall.get_component<eng::BoxCollider>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(trigger->is_trigger);
        EXPECT_NE(fall.get_component<CheckTrigger>(), nullptr);
        const eng::Vec3 lo = fall.transform().position() + trigger->center - trigger->size * 0.5f;
        const eng::Vec3 hi = lo + trigger->size;

        arena.set_active(true);
        physics.sync();
        for (auto& [where, level] : users) {
            SCOPED_TRACE(where);
            const auto& spawns = setup(level).GetSpawnPos();
            for (std::size_t k = 0; k < spawns.size(); ++k) {
                SCOPED_TRACE("Spawn" + std::to_string(k));
                const eng::Vec3 p = spawns[k]->transform().position();
                eng::RaycastHit hit;
                ASSERT_TRUE(physics.raycast(p + eng::Vec3(0, 0.5f, 0), eng::Vec3(0, -1, 0), 1.0f, &hit))
                    << "no floor under (" << p.x << ", " << p.y << ", " << p.z << ")";
                EXPECT_TRUE(hit.collider->object().is_child_of(*arena.find("Floor")));
                EXPECT_LT(p.y - hit.point.y, 0.2f) << "a fighter would drop onto the floor from high up";
                EXPECT_TRUE(p.x > lo.x && p.x < hi.x && p.z > lo.z && p.z < hi.z) << "off the fall trigger's reach";
                // A knocked-out fighter may be flung kilometres before it drops.
                EXPECT_GT(std::min({p.x - lo.x, hi.x - p.x, p.z - lo.z, hi.z - p.z}), 1000.0f)
                    << "a fighter flung far from here would miss the fall trigger and fall for ever";
                EXPECT_LT(hi.y, hit.point.y - 2.0f) << "the fall trigger would touch a standing fighter";
                for (std::size_t j = 0; j < k; ++j)
                    EXPECT_GE(eng::distance(p, spawns[j]->transform().position()), 0.8f)
                        << "Spawn" << j << " and Spawn" << k << " overlap";
            }
        }
        arena.set_active(false);
    }
}

TEST_F(GameScene, FightsGrowAlongTheMaps) {
    // Difficulty rises along a map: more fighters to the fight later on.
    // Map 0 in its chapters of ten, the team maps in halves; map 2 is duels
    // throughout and map 4's Touchdown counts neutral fighters besides.
    auto fighters = [&](int map, std::size_t from, std::size_t to) {
        std::vector<eng::Object*> ls = levels(map);
        double sum = 0;
        for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(setup(ls[i]).GetSpawnPos().size());
        return sum / static_cast<double>(to - from);
    };
    double before = 0;
    for (std::size_t chapter = 0; chapter < 4; ++chapter) {
        const double here = fighters(0, chapter * 10, chapter * 10 + 10);
        SCOPED_TRACE("map 0, chapter " + std::to_string(chapter + 1) + ": " + std::to_string(here) + " fighters");
        EXPECT_GT(here, before) << "no more fighters than the chapter before";
        before = here;
    }
    EXPECT_LE(fighters(0, 0, 10), 3.0) << "the first chapter is duels and three-way fights";
    EXPECT_GE(fighters(0, 30, 40), 7.0) << "the last chapter is crowds";
    for (int m : {1, 3, 4}) {
        SCOPED_TRACE("map " + std::to_string(m));
        const std::size_t n = levels(m).size();
        EXPECT_LT(fighters(m, 0, n / 2), fighters(m, n / 2, n));
    }
}

TEST_F(GameScene, MapTwoOpensWithTheOpponentsOfTheLevelCards) {
    auto cards = content.load_asset<LevelCardList>("catalogues/LevelCardList.json");
    ASSERT_GE(cards->OneVsOne.size(), 10u);
    std::vector<eng::Object*> ls = levels(2);
    std::set<PlayerType> seen;
    for (std::size_t i = 0; i < 10; ++i) {
        SCOPED_TRACE("level " + std::to_string(i));
        EXPECT_EQ(setup(ls[i]).GetSpecificEnemy(), cards->OneVsOne[i].EnemyType);
        EXPECT_NE(cards->OneVsOne[i].EnemyType, PlayerType::None);
        EXPECT_NE(cards->OneVsOne[i].PlayersImg, nullptr);
        seen.insert(cards->OneVsOne[i].EnemyType);
    }
    EXPECT_EQ(seen.size(), 10u) << "each of the ten has its own opponent";
}

TEST_F(GameScene, EveryLevelOffersAllThirteenArenasInOrder) {
    // The arena list is the set-up's own; the file shows it.
    auto scene = content.read_json("scenes/game.json");
    std::vector<std::string> want;
    for (int a = 1; a <= kArenas; ++a) want.push_back("Arenas/Arena" + std::to_string(a));
    int levels_seen = 0;
    for (auto& root : scene["objects"]) {
        if (root["name"] != "Maps") continue;
        for (auto& map : root["children"])
            for (auto& level : map["children"]) {
                SCOPED_TRACE(map["name"].get<std::string>() + "/" + level["name"].get<std::string>());
                EXPECT_EQ(level["components"][0]["_enviornments"].get<std::vector<std::string>>(), want);
                ++levels_seen;
            }
    }
    EXPECT_GE(levels_seen, 40 + 4 * 20);
}

TEST_F(GameScene, TheControlsPanelStandsForTheStickPunchAndSlowLookButtonAndThePanelsOverItCoverThem) {
    // The views sit on the objects the match controller hides when the match
    // is won, under the panel that shows once the fight starts; the slow-look
    // button ("Jump") shows only while the game offers it as well.
    const std::pair<const char*, const char*> views[] = {{"Canvas/ControlsPanel/Joystick", "Stick"},
                                                         {"Canvas/ControlsPanel/hitBtn", "Fire1"},
                                                         {"Canvas/ControlsPanel/SlowMoBtn", "Jump"}};
    for (auto [path, control] : views) {
        SCOPED_TRACE(path);
        auto* view = object(path).get_component<eng::TouchControlView>();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->control, control);
        EXPECT_FALSE(view->is_active_and_enabled()) << "no control shows before the fight starts";
    }
    for (const char* panel : {"Canvas/PausePanel", "Canvas/LevelCompletePanel", "Canvas/LevelFailedPanel"}) {
        SCOPED_TRACE(panel);
        EXPECT_NE(object(panel).get_component<eng::TouchControlsCover>(), nullptr);
    }
}

// The interface is laid out for a tall phone screen, but a 16:9 window shows
// only 1080 canvas units of its height: every panel of the match, with all it
// may reveal showing, stays inside windows from 16:9 to a phone held upright.
TEST_F(GameScene, EveryMatchPanelWithAllItsPartsShowingFitsLandscapeWindowsAndAPhone) {
    std::function<void(eng::Object&)> show_all = [&](eng::Object& o) {
        o.set_active(true);
        for (auto& c : o.children()) show_all(*c);
    };
    const char* panels[] = {"Canvas/UI", "Canvas/StartPanel", "Canvas/ControlsPanel", "Canvas/PausePanel",
                            "Canvas/LevelCompletePanel", "Canvas/LevelFailedPanel"};
    for (const char* panel : panels) show_all(object(panel));
    auto under_a_panel = [&](const eng::Object* o) {
        for (; o; o = o->parent())
            for (const char* panel : panels)
                if (o == engine.find(panel)) return true;
        return false;
    };
    const eng::Vec2 windows[] = {{1280, 720}, {1920, 1080}, {800, 600}, {1080, 1920}, {720, 1280}, {1080, 2340}};
    for (eng::Vec2 window : windows) {
        SCOPED_TRACE(std::to_string(int(window.x)) + "x" + std::to_string(int(window.y)));
        eng::UiLayout layout;
        eng::layout_ui(engine, window, layout);
        int checked = 0;
        for (const eng::UiDraw& d : layout.draws) {
            if (!under_a_panel(d.object.get())) continue;
            ++checked;
            for (eng::Vec2 corner : {d.rect.min, d.rect.max()}) {
                const eng::Vec2 px = d.screen_point(corner);
                EXPECT_TRUE(px.x >= -1 && px.y >= -1 && px.x <= window.x + 1 && px.y <= window.y + 1)
                    << d.object->name() << " reaches (" << px.x << ", " << px.y << ")";
            }
        }
        EXPECT_GT(checked, 40);  // the panels were laid out at all
    }
}

}  // namespace
