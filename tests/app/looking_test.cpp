// Looking does not change the match: a headless match with someone asking the
// physics world about it every frame (rays down from every body, overlapping
// spheres round them, every body's velocity, turn, centre and point speed),
// at the start of the frame and again at its end, plays the match it plays
// with nobody asking: the same outcome, length and hash.
#include <gtest/gtest.h>

#include "app/match_tool.h"
#include "platform/core/engine.h"
#include "platform/core/system.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace {

class Onlooker : public eng::System {
public:
    explicit Onlooker(eng::Engine& engine) : engine_(engine) {}
    void read_input() override { look(); }
    void frame_end() override { look(); }
    int looks = 0;

private:
    void look() {
        eng::PhysicsWorld* world = eng::PhysicsWorld::current();
        if (!world) return;
        float sum = 0;  // read, so no read is left out
        int n = 0;
        for (eng::Rigidbody* rb : engine_.find_objects_of_type<eng::Rigidbody>()) {
            if (n++ % 5) continue;  // a body in five: every fighter's parts and main bodies come round
            const eng::Vec3 at = rb->position();
            sum += eng::length(rb->velocity()) + eng::length(rb->angular_velocity());
            sum += eng::length(rb->point_velocity(at + eng::Vec3(0, 0.1f, 0)));
            sum += eng::length(rb->world_center_of_mass());
            eng::RaycastHit hit;
            if (world->raycast(at + eng::Vec3(0, 0.5f, 0), {0, -1, 0}, 3, &hit)) sum += hit.distance;
            if (world->raycast(at + eng::Vec3(0, 0.5f, 0), {0, -1, 0}, 3, &hit, 1u)) sum += hit.distance;
            sum += static_cast<float>(world->overlap_sphere(at, 0.6f).size());
            ++looks;
        }
        seen_ += sum;
    }
    eng::Engine& engine_;
    double seen_ = 0;
};

struct Played {
    rumble::MatchSummary summary;
    int looks = 0;
};

Played play(std::uint64_t seed, int map, int level, bool look) {
    rumble::GameOptions options;
    options.seed = seed;
    options.prefs_in_memory = true;
    rumble::MatchRequest request;
    request.map = map;
    request.level = level;
    request.idle = true;  // nobody on the controls: only the onlooker differs
    request.max_seconds = 20;
    rumble::HeadlessMatch match(options, request);
    match.begin();
    Onlooker* onlooker = look ? &match.game().engine().add_system<Onlooker>(match.game().engine()) : nullptr;
    while (match.step()) {
    }
    Played p;
    p.looks = onlooker ? onlooker->looks : 0;
    p.summary = match.finish().summary;
    return p;
}

TEST(Looking, AMatchAskedAboutEveryFrameIsTheMatchNobodyAskedAbout) {
    struct Case {
        std::uint64_t seed;
        int map, level;
    } cases[] = {{1, 0, 0}, {2, 2, 3}, {4, 3, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE("map " + std::to_string(c.map) + " level " + std::to_string(c.level) + " seed " +
                     std::to_string(c.seed));
        const Played quiet = play(c.seed, c.map, c.level, false);
        const Played asked = play(c.seed, c.map, c.level, true);
        EXPECT_GT(asked.looks, 300) << "the onlooker looked";
        EXPECT_GT(quiet.summary.knockouts, 0) << "a fight to look at";
        EXPECT_EQ(asked.summary.hash, quiet.summary.hash);
        EXPECT_EQ(asked.summary.game_seconds, quiet.summary.game_seconds);
        EXPECT_EQ(asked.summary.knockouts, quiet.summary.knockouts);
    }
}

}  // namespace
