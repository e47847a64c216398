// The cost of a physics step with N fighters as the game ships them
// (content/templates/fighter_body.json: 13 parts joined by 12 cone-twist
// joints, and the upright main capsule), each side against its like-for-like
// peer, a bare Bullet world built from the very same bodies:
//
//   limp      our engine with every fighter "dead", against a Bullet world with
//             the same shapes, masses, frames, joints and limits, materials
//             (Bullet's contact callback is one for the process: the peer's
//             bodies ask it too, so they combine friction by our rule),
//             damping and filtering, all dynamic; our joint projection after
//             the step is the engine's own cost;
//   standing  our engine with every fighter standing, its bones swaying each
//             frame and its parts kinematic, following them; against a Bullet
//             world whose parts are kinematic and put each step at the poses
//             our parts had for that frame of the sway (recorded first), with
//             the same dynamic main capsules.
//
// Both sides keep every dynamic body awake each step, so sleeping cannot hide
// the cost on one side only. The two sides run in alternating blocks of
// frames inside one benchmark, so a change in the machine's speed hits both:
// the ratio (x_peer) is the engine's own cost. Each block is timed by the
// thread's own CPU clock, so a busy machine that takes the core away for a
// while charges neither side for the wait.
//
// Joints whose two bodies are both kinematic (a standing fighter's) stay in
// Bullet on both sides, as the game keeps them: switching them off on both
// would take the same Bullet work off each side, not any of the engine's own.
//
//   queries    40 queries a step between frames of standing fighters:
//              point_velocity on parts, or rays down onto the fighters (next to
//              the same rays in the bare world): µs per query.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <time.h>

#include "platform/content/content.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/ragdoll/ragdoll_mixer.h"
#include "tests/support/fighter_body.h"
#include "bench/physics/bullet_peer.h"

using namespace eng;
using rumble::test::FighterBody;

namespace {

constexpr float kStep = Time::kFixedStep;
constexpr int kSwayFrames = 64;  // one sway, then it repeats
constexpr int kBlock = 10;       // frames per side before the other side runs

std::string content_root() {
    const char* env = std::getenv("RUMBLE_CONTENT_DIR");
    return env && *env ? env : RUMBLE_BENCH_CONTENT;
}

Vec3 spot(int i, int n) {
    int side = int(std::ceil(std::sqrt(double(n))));
    return Vec3(1.5f * float(i % side), 0, 1.5f * float(i / side));
}

using bullet_peer::bt;
using bullet_peer::pose_of;

// The time this thread ran: a loaded machine that takes the core away in the
// middle of one side's block charges neither side for the wait.
struct ThreadClock {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<ThreadClock, duration>;
    static time_point now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return time_point(duration(std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec));
    }
};

// ---- our engine ----------------------------------------------------------------

struct EngineSide {
    Engine engine;
    Content content{content_root()};
    Installed<Content> content_in_use{content};
    BoxCollider* floor = nullptr;
    std::vector<FighterBody> fighters;
    std::vector<Rigidbody*> dynamic;  // kept awake each step
    // The bones the sway turns, found once (as an animation holds its bones).
    std::vector<std::pair<Transform*, Transform*>> swayed;  // spine, right upper arm

    EngineSide(int n, bool limp) {
        rumble::test::register_fighter_body_types(Registry::global());
        engine.add_system<PhysicsWorld>();
        Object* ground = engine.create_object("Floor");
        ground->transform().set_position({0, -0.5f, 0});
        floor = ground->add_component<BoxCollider>();
        floor->size = {80, 1, 80};
        rumble::test::FighterBodies bodies(content);
        for (int i = 0; i < n; ++i) fighters.push_back(bodies.spawn(spot(i, n)));
        for (auto& f : fighters) {
            if (limp) f.mixer->begin_transition("dead");
            dynamic.push_back(f.main_body);
            if (limp)
                for (Object* p : f.parts) dynamic.push_back(p->get_component<Rigidbody>());
            swayed.emplace_back(&f.bone("Spine")->transform(), &f.bone("UpperArm.R")->transform());
        }
    }

    void sway() {
        const int phase = int(engine.time().frame_count % kSwayFrames);
        // The same two turns for every fighter, worked out once a frame, as an
        // animation samples its clip once and writes the bones it keys.
        const float a = 10.0f * std::sin(6.2831853f * float(phase) / kSwayFrames);
        const Quat spine_turn = angle_axis(a, Vec3(0, 0, 1)), arm_turn = angle_axis(-4 * a, Vec3(1, 0, 0));
        for (auto [spine, arm] : swayed) {
            spine->set_local_rotation(spine_turn);
            arm->set_local_rotation(arm_turn);
        }
    }
    void frame(bool standing) {
        if (standing) sway();
        for (Rigidbody* rb : dynamic) rb->wake_up();
        engine.step(kStep);
    }
};

// ---- the bare Bullet peer ------------------------------------------------------

struct PeerSide {
    bullet_peer::BulletPeer peer;
    btDiscreteDynamicsWorld& world = peer.world;
    std::vector<std::vector<btTransform>> poses;  // [sway frame][kinematic part]
    int frame_count = 0;

    // Mirrors the engine's fighters as they stand before their first step.
    PeerSide(const EngineSide& e, bool standing) {
        peer.add_ground(*e.floor);
        int index = 0;
        for (const FighterBody& f : e.fighters) {
            ++index;
            peer.add(*f.main_body, index, true, false);
            for (Object* p : f.parts) peer.add(*p->get_component<Rigidbody>(), index, false, standing);
            for (Object* p : f.parts)
                if (auto* j = p->get_component<ConfigurableJoint>()) peer.join(*j);
        }
    }

    void frame() {
        if (!poses.empty()) {
            const auto& now = poses[std::size_t(frame_count % kSwayFrames)];
            for (std::size_t i = 0; i < peer.kinematic.size(); ++i) peer.kinematic[i]->setWorldTransform(now[i]);
        }
        peer.step();
        ++frame_count;
    }
};

// One sway of the engine's standing parts, as the peer's kinematic poses.
void record_sway(EngineSide& e, PeerSide& p) {
    for (int i = 0; i < kSwayFrames; ++i) {
        e.frame(true);
        std::vector<btTransform> now;
        for (auto& f : e.fighters)
            for (Object* part : f.parts) now.push_back(bullet_peer::body_pose(*part));
        p.poses.push_back(std::move(now));
    }
}

// ---- side by side --------------------------------------------------------------

std::map<std::pair<std::string, int>, std::pair<double, double>> g_results;  // (kind, n) -> (engine, peer) µs

void side_by_side(benchmark::State& state, bool standing) {
    const int n = int(state.range(0));
    EngineSide e(n, !standing);
    PeerSide p(e, standing);
    if (standing) record_sway(e, p);
    for (int i = 0; i < 50; ++i) {  // fallen and lying (limp), under way (standing)
        e.frame(standing);
        p.frame();
    }
    using clock = ThreadClock;
    double engine_s = 0, peer_s = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        auto t0 = clock::now();
        for (int i = 0; i < kBlock; ++i) e.frame(standing);
        auto t1 = clock::now();
        for (int i = 0; i < kBlock; ++i) p.frame();
        auto t2 = clock::now();
        engine_s += std::chrono::duration<double>(t1 - t0).count();
        peer_s += std::chrono::duration<double>(t2 - t1).count();
        frames += kBlock;
    }
    const double engine_us = engine_s * 1e6 / double(frames), peer_us = peer_s * 1e6 / double(frames);
    state.counters["fighters"] = n;
    state.counters["engine_us"] = engine_us;
    state.counters["peer_us"] = peer_us;
    state.counters["x_peer"] = engine_us / peer_us;
    g_results[{standing ? "standing" : "limp", n}] = {engine_us, peer_us};
}

void BM_Limp(benchmark::State& state) { side_by_side(state, false); }
void BM_Standing(benchmark::State& state) { side_by_side(state, true); }

// 40 queries between frames of standing fighters: point_velocity on parts
// (range 1 = 0), or rays straight down onto the fighters (range 1 = 1). The
// rays also run in a bare Bullet world of the same bodies, in the same frame,
// so the ray's own cost shows beside ours.
void BM_Queries(benchmark::State& state) {
    const int n = int(state.range(0));
    const bool rays = state.range(1) == 1;
    EngineSide e(n, false);
    PeerSide p(e, true);
    for (int i = 0; i < 50; ++i) e.frame(true);
    std::vector<Rigidbody*> parts;
    for (auto& f : e.fighters)
        for (Object* part : f.parts) parts.push_back(part->get_component<Rigidbody>());
    PhysicsWorld& world = *e.engine.system<PhysicsWorld>();
    using clock = ThreadClock;
    double engine_s = 0, peer_s = 0;
    std::int64_t queries = 0;
    std::size_t k = 0;
    for (auto _ : state) {
        e.frame(true);
        p.frame();
        auto t0 = clock::now();
        for (int i = 0; i < 40; ++i, ++k) {
            if (!rays) {
                Rigidbody* rb = parts[(k * 7) % parts.size()];
                benchmark::DoNotOptimize(rb->point_velocity(rb->position() + Vec3(0, 0.05f, 0)));
                continue;
            }
            Vec3 above = spot(int(k % std::size_t(n)), n) + Vec3(0, 3, 0);
            RaycastHit hit;
            benchmark::DoNotOptimize(world.raycast(above, Vec3(0, -1, 0), 5, &hit));
        }
        auto t1 = clock::now();
        if (rays)
            for (int i = 0; i < 40; ++i) {
                Vec3 above = spot(int((k - 40 + std::size_t(i)) % std::size_t(n)), n) + Vec3(0, 3, 0);
                btCollisionWorld::ClosestRayResultCallback cb(bt(above), bt(above - Vec3(0, 5, 0)));
                p.world.rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
                benchmark::DoNotOptimize(cb.m_closestHitFraction);
            }
        auto t2 = clock::now();
        engine_s += std::chrono::duration<double>(t1 - t0).count();
        peer_s += std::chrono::duration<double>(t2 - t1).count();
        queries += 40;
    }
    state.counters["fighters"] = n;
    state.counters["us_per_query"] = engine_s * 1e6 / double(queries);
    if (rays) state.counters["peer_us_per_ray"] = peer_s * 1e6 / double(queries);
}

BENCHMARK(BM_Limp)->Arg(2)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_Standing)->Arg(2)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_Queries)->ArgsProduct({{8, 32}, {0, 1}})->ArgNames({"fighters", "rays"})->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nside by side, µs per frame (engine / its like-for-like Bullet peer)\n");
    std::printf("kind      fighters  engine us  peer us  engine/peer\n");
    for (auto& [key, v] : g_results)
        std::printf("%-8s  %8d  %9.1f  %7.1f  %11.2f\n", key.first.c_str(), key.second, v.first, v.second,
                    v.first / v.second);
    return 0;
}
