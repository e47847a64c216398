// How every level of the game scene starts, seen from the player's seat: the
// player's fighter on its spawn point with the fight camera settled behind it
// (the camera's own rule and the scene's own settings), the nearest opponent's
// start ahead of the player and in the picture, the far edge of the floor in
// the picture too; and the stick pushed fully forward for a second and a half
// from there walks the fighter into the arena, never off its edge. The real
// arena, the real player's template, the real frame loop.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "app/game.h"
#include "app/registration.h"
#include "combat/camera_orbit.h"
#include "combat/hit_controller.h"
#include "platform/animation/animation_system.h"
#include "platform/camera/camera.h"
#include "platform/content/content.h"
#include "platform/content/template.h"
#include "platform/core/registry.h"
#include "platform/input/input_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/view.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/services.h"

namespace rumble::test {
namespace {

constexpr float kAspect = 16.0f / 9.0f;  // a landscape window
constexpr float kChest = 0.6f;
constexpr float kPush = 1.5f;
constexpr float kFarEdge = 10;  // metres: an edge ahead this near must show
// Along the camera's view: no opponent starts more than this behind the
// player's fighter (a free-for-all's neighbours stand beside it), and the
// nearest starts at least this much ahead of it.
constexpr float kBeside = 0.3f;
constexpr float kAhead = 0.3f;  // seconds of a full push forward that must keep to the floor

struct Start {
    std::string where;  // "map M level L"
    int arena = 0;
    std::vector<eng::Vec3> points;
    std::vector<float> yaws;
    int team_size = 1;
    bool touchdown = false;
    // The starts of the fighters the player fights (neutrals are not, yet).
    std::vector<std::size_t> opponents() const {
        std::vector<std::size_t> out;
        for (std::size_t k = static_cast<std::size_t>(team_size); k < (touchdown ? 2 : points.size()); ++k)
            out.push_back(k);
        return out;
    }
    std::size_t nearest_opponent() const {
        std::size_t best = 0;
        float d = INFINITY;
        for (std::size_t k : opponents())
            if (float e = eng::distance(points[k], points[0]); e < d) d = e, best = k;
        return best;
    }
};

eng::Vec3 vec(const nlohmann::json& j) { return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()}; }

struct FightStart : ::testing::Test, ServiceFixture, EngineFixture {
    eng::Content content{content_folder({})};
    eng::Installed<eng::Content> content_in_use{content};
    nlohmann::json scene = content.read_json("scenes/game.json");
    eng::PhysicsWorld& physics = engine.add_system<eng::PhysicsWorld>();

    FightStart() {
        register_all_types(eng::Registry::global());
        engine.add_system<eng::InputSystem>();
        engine.add_system<eng::AnimationSystem>();
    }

    const nlohmann::json& entry(const nlohmann::json& list, const std::string& name) {
        for (auto& o : list)
            if (o.value("name", "") == name) return o;
        throw std::runtime_error("the game scene has no \"" + name + "\"");
    }
    const nlohmann::json& orbit() {
        for (auto& c : entry(scene["objects"], "Main Camera")["components"])
            if (c["type"] == "CameraOrbit") return c;
        throw std::runtime_error("the main camera has no CameraOrbit");
    }

    std::vector<Start> starts() {
        std::vector<Start> out;
        const auto& maps = entry(scene["objects"], "Maps")["children"];
        for (std::size_t m = 0; m < maps.size(); ++m) {
            const auto& levels = maps[m]["children"];
            for (std::size_t l = 0; l < levels.size(); ++l) {
                const auto& lvl = levels[l]["components"][0];
                Start s;
                s.where = "map " + std::to_string(m) + " level " + std::to_string(l);
                s.arena = std::stoi(lvl["SelectEnviornment"].get<std::string>().substr(std::string("Enviornment").size()));
                const std::string mode = lvl["Mode"];
                s.team_size = mode == "_2v2" ? 2 : mode == "_4v4" ? 4 : 1;
                s.touchdown = mode == "_Touchdown";
                for (auto& p : levels[l]["children"]) {
                    s.points.push_back(vec(p["position"]));
                    s.yaws.push_back(p["rotation"][1].get<float>());
                }
                out.push_back(s);
            }
        }
        return out;
    }

    // The first place along `way` from a point where the arena's floor ends,
    // and how far that is.
    std::pair<eng::Vec3, float> edge_along(eng::Vec3 from, eng::Vec3 way) {
        eng::Vec3 p = from;
        for (int i = 0; i < 600; ++i, p += way * 0.05f)
            if (!physics.raycast(p + eng::Vec3(0, 1, 0), {0, -1, 0}, 2.0f)) break;
        return {eng::Vec3(p.x, 0, p.z), eng::distance(p, from)};
    }
    bool on_floor(eng::Vec3 feet) {
        eng::RaycastHit hit;
        return feet.y > -0.2f && physics.raycast(feet + eng::Vec3(0, 0.5f, 0), {0, -1, 0}, 1.0f, &hit) &&
               hit.collider->object().name() != "FallTrigger";
    }
};

TEST_F(FightStart, TheCameraShowsTheOpponentsAheadAndTheFarEdgeAndAPushForwardKeepsToTheFloor) {
    // Levels that start the player on the same arena at the same point share a walk.
    std::map<std::tuple<int, float, float, float>, std::vector<Start>> by_start;
    for (auto& s : starts()) by_start[{s.arena, s.points[0].x, s.points[0].z, s.yaws[0]}].push_back(s);
    ASSERT_GT(by_start.size(), 10u);
    const nlohmann::json& settings = orbit();
    auto player = content.load_template("templates/fighters/player_0.json");

    for (auto& [key, levels] : by_start) {
        const Start& first = levels.front();
        SCOPED_TRACE(first.where + " (arena " + std::to_string(first.arena) + ")");
        eng::Object* arena = eng::instantiate(*content.load_template(
            "templates/arenas/arena_" + std::to_string(first.arena) + ".json"));
        eng::Object* fighter = eng::instantiate(*player, first.points[0], eng::euler(0, first.yaws[0], 0));
        eng::Object* cam = object("Main Camera");
        cam->set_tag("MainCamera");
        cam->add_component<eng::Camera>();
        auto* orbit = cam->add_component<CameraOrbit>();
        orbit->speed = settings["speed"];
        orbit->radius = settings["radius"];
        orbit->height = settings["height"];
        orbit->rotX = settings["rotX"];
        orbit->SetTarget(fighter->find("Body")->get_component<HitController>());
        frames(120);  // it settles behind the fighter

        const eng::SceneView view = eng::scene_view(engine, kAspect);
        auto in_picture = [&](eng::Vec3 p) {
            eng::Vec4 c = view.projection * view.view * eng::Vec4(p, 1);
            return c.w > 0 && std::fabs(c.x) <= c.w && std::fabs(c.y) <= c.w;
        };
        const eng::Vec3 me = first.points[0];
        const float my_depth = eng::dot(me + eng::Vec3(0, kChest, 0) - view.eye, cam->transform().forward());
        for (const Start& s : levels) {
            SCOPED_TRACE(s.where);
            for (std::size_t k : s.opponents()) {
                const eng::Vec3 them = s.points[k] + eng::Vec3(0, kChest, 0);
                EXPECT_GT(eng::dot(them - view.eye, cam->transform().forward()), my_depth - kBeside)
                    << "Spawn" << k << ", an opponent's start, is behind the player";
            }
            const eng::Vec3 nearest = s.points[s.nearest_opponent()] + eng::Vec3(0, kChest, 0);
            EXPECT_TRUE(in_picture(nearest)) << "the nearest opponent starts out of the picture";
            EXPECT_GT(eng::dot(nearest - view.eye, cam->transform().forward()), my_depth + kAhead)
                << "the nearest opponent starts beside the player, not ahead of it";
        }
        // The edges to the player's left and right, and the far one when it is
        // near enough to matter (a long strip's far end can wait).
        for (auto [way, name, always] : {std::tuple{eng::Vec3(-1, 0, 0), "left", true},
                                         std::tuple{eng::Vec3(1, 0, 0), "right", true},
                                         std::tuple{eng::Vec3(0, 0, 1), "ahead", false}}) {
            auto [edge, how_far] = edge_along(me, way);
            if (always || how_far < kFarEdge) {
                EXPECT_TRUE(in_picture(edge)) << "the floor's edge " << name << ", " << how_far
                                              << " m off, is out of the picture";
            }
        }

        eng::touch_controls().set_axis("Vertical", 1);
        eng::Object* body = fighter->find("Body");
        const eng::Vec3 before = body->transform().position();
        for (int i = 0; i * kFrame < kPush; ++i) {
            frames(1);
            ASSERT_TRUE(on_floor(body->transform().position()))
                << "walked off the floor after " << i * kFrame << " s at (" << body->transform().position().x << ", "
                << body->transform().position().z << ")";
        }
        EXPECT_GT(body->transform().position().z - before.z, 2.0f) << "a full push walks ahead, away from the camera";
        eng::touch_controls().set_axis("Vertical", 0);
        eng::destroy(fighter);
        eng::destroy(arena);
        eng::destroy(cam);
        frames(1);
    }
}

}  // namespace
}  // namespace rumble::test
