// A fight in full swing, against its like-for-like bare Bullet peer: a
// free-for-all of 2, 8 or 32 fighters on the 13 m square (the player's, on the
// autopilot, and computer fighters, each its own team), played headless until
// the fighters have all come in and some have been knocked out, so the crowd
// is a mix of standing, punching and limp fighters as a real match has it.
//
// Then, in rounds of kRound frames of 0.02 s (one physics step each):
//
//   engine  the game's real frames (AI, animation, the ragdoll mixer, physics,
//           hits), timed whole (frame_us) and, inside them, the physics
//           system's own step (physics_us: from the last fixed_update to the
//           end of the physics system's step);
//   peer    a bare Bullet world built (untimed) at the start of the round from
//           the very bodies of the crowd in the states they are in: standing
//           parts kinematic and put each step at the poses our parts were
//           given in that step (recorded from the engine's frames), limp parts
//           and main capsules dynamic with their speeds, the joints at the
//           body's rest pose, the arena's floor boxes; stepped as many times
//           as the engine stepped (a punch's slow motion steps less).
//
// Both sides run one after the other inside each round, so a change in the
// machine's speed hits both: x_frame and x_physics are the engine's costs
// over the peer's. Fighters that fell into the fall trigger (their parts'
// colliders switched off) are out of the match but would go on falling in the
// engine's world: each round starts by switching them off (untimed), so both
// sides hold the same bodies at its start; engine_bodies and peer_bodies say
// how many bodies each side held. The peer is new every round, so its first step in each
// round pays for new contact pairs: with kRound frames a round that is at most
// a few per cent of the peer's time, in the peer's disfavour.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/match_tool.h"
#include "bench/physics/bullet_peer.h"
#include "combat/char_controller.h"
#include "combat/hit_controller.h"
#include "combat/match_stats.h"
#include "combat/redirector.h"
#include "platform/content/content.h"
#include "platform/content/template.h"
#include "platform/core/engine.h"
#include "platform/core/system.h"
#include "platform/physics/physics_world.h"
#include "platform/ragdoll/ragdoll_mixer.h"
#include "tests/support/crowd_content.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using bullet_peer::BulletPeer;

namespace {

constexpr int kRound = 50;  // frames per side before the other side runs

// The physics system's step, timed from the last fixed_update of the frame's
// step (a component made after every fighter) to this system's step, which
// runs after the physics system's.
double g_step_began = 0, g_physics_seconds = 0;
double seconds_now() { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }

class StepStart : public eng::Component {
protected:
    void fixed_update() override { g_step_began = seconds_now(); }
};
class StepEnd : public eng::System {
public:
    void physics_step(float) override { g_physics_seconds += seconds_now() - g_step_began; }
};

struct Crowd {
    struct Member {
        const eng::Rigidbody* main = nullptr;
        std::vector<eng::Object*> parts;
        eng::RagdollMixer* mixer = nullptr;
        const rumble::CharController* controller = nullptr;
    };
    std::vector<Member> members;
    int standing = 0, limp = 0, punching = 0;
};

// The fighters of the match now. A match never destroys a fighter (a fall
// only switches its parts' colliders off), so these hold over a round.
Crowd crowd_of(eng::Engine& engine) {
    Crowd c;
    engine.track<rumble::Redirector>().for_each_active([&](rumble::Redirector& r) {
        rumble::HitController* hc = r.hitController.get();
        if (!hc || !hc->mixer()) return;
        Crowd::Member m;
        m.mixer = hc->mixer();
        m.main = hc->get_component<eng::Rigidbody>();
        m.controller = hc->controller();
        for (eng::Object* p : m.mixer->parts())
            if (p->active_in_hierarchy() && p->get_component<eng::Collider>()->enabled()) m.parts.push_back(p);
        if (m.parts.empty()) return;  // gone into the fall trigger
        (m.mixer->is_limp() ? c.limp : c.standing) += 1;
        c.punching += m.controller && m.controller->isAttacking;
        c.members.push_back(std::move(m));
    });
    return c;
}

// Fighters gone into the fall trigger (every part's collider off) leave the
// engine's world, as they are left out of the peer's.
void set_fallen_aside(eng::Engine& engine) {
    std::vector<eng::Object*> fallen;
    engine.track<rumble::Redirector>().for_each_active([&](rumble::Redirector& r) {
        rumble::HitController* hc = r.hitController.get();
        if (!hc || !hc->mixer()) return;
        for (eng::Object* p : hc->mixer()->parts())
            if (p->active_in_hierarchy() && p->get_component<eng::Collider>()->enabled()) return;
        fallen.push_back(&r.object());
    });
    for (eng::Object* o : fallen) o->set_active(false);
}

// The rest pose of the fighter body, part by part name: a fresh body's parts.
std::map<std::string, btTransform> rest_poses() {
    auto body = eng::Content::current().load_template("templates/fighter_body.json");
    eng::Object* fresh = eng::instantiate(*body, eng::Vec3(1000, 0, 1000), eng::identity_quat());
    std::map<std::string, btTransform> out;
    // Before its first frame the mixer knows no parts yet: they are the Ragdoll's children.
    for (auto& p : fresh->find("Body/Ragdoll")->children()) out[p->name()] = bullet_peer::pose_of(p->transform());
    fresh->set_active(false);  // leaves before any step sees it
    eng::destroy(fresh);
    return out;
}

void build_peer(BulletPeer& peer, eng::Engine& engine, const Crowd& crowd,
                const std::map<std::string, btTransform>& rest) {
    engine.track<eng::BoxCollider>().for_each_active([&](eng::BoxCollider& box) {
        if (!box.is_trigger && !box.get_component<eng::Rigidbody>()) peer.add_ground(box);
    });
    int index = 0;
    for (const Crowd::Member& m : crowd.members) {
        ++index;
        if (m.main) peer.add(*m.main, index, true, false);
        for (eng::Object* p : m.parts) {
            auto* rb = p->get_component<eng::Rigidbody>();
            peer.add(*rb, index, false, rb->is_kinematic());
        }
        for (eng::Object* p : m.parts)
            if (auto* j = p->get_component<eng::ConfigurableJoint>())
                if (j->connected_body && peer.mirror.count(j->connected_body.get()))
                    peer.join(*j, rest.at(p->name()), rest.at(j->connected_body->object().name()));
    }
}

void BM_CrowdFight(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    fs::path content = fs::temp_directory_path() / ("rumble-crowd-fight-" + std::to_string(::getpid()));
    rumble::test::write_crowd_content(rumble::content_folder({}), content, n);
    {
        rumble::GameOptions options;
        options.prefs_in_memory = true;
        options.offline = true;
        options.content_dir = content;
        options.frame_time = eng::Time::kFixedStep;  // one physics step a frame at full speed
        rumble::MatchRequest request;
        request.max_seconds = 1e6;  // the autopilot fights on the player's controls
        rumble::HeadlessMatch match(options, request);
        match.begin();
        rumble::Game& game = match.game();
        eng::Engine& engine = game.engine();
        // Warm up: everyone in, then until a quarter of them (at least one) has been knocked out.
        const auto knocked = std::max<std::int64_t>(1, n / 4);
        while ((rumble::MatchStats::spawned < n || rumble::MatchStats::knockouts < knocked) &&
               match.match_seconds() < 0.5 * n + 60)
            game.step(options.frame_time);
        if (rumble::MatchStats::spawned < n || rumble::MatchStats::knockouts < knocked) {
            state.SkipWithError(("the crowd never came in or nobody was knocked out: " +
                                 std::to_string(rumble::MatchStats::spawned) + " in, " +
                                 std::to_string(rumble::MatchStats::knockouts) + " knocked out in " +
                                 std::to_string(match.match_seconds()) + " s").c_str());
            return;
        }
        const auto rest = rest_poses();
        engine.create_object("StepStart")->add_component<StepStart>();
        engine.add_system<StepEnd>();
        game.step(options.frame_time);  // the fresh body leaves; the stopwatch starts

        double frame_s = 0, physics_s = 0, peer_s = 0;
        double standing = 0, limp = 0, punching = 0, rounds = 0, peer_bodies = 0, engine_bodies = 0;
        std::int64_t frames = 0;
        for (auto _ : state) {
            set_fallen_aside(engine);
            const Crowd crowd = crowd_of(engine);
            BulletPeer peer;
            build_peer(peer, engine, crowd, rest);
            standing += crowd.standing, limp += crowd.limp, punching += crowd.punching, rounds += 1;
            peer_bodies += static_cast<double>(peer.body_count());
            engine_bodies += static_cast<double>(engine.system<eng::PhysicsWorld>()->body_count());

            // The engine's frames, each one timed; after each, where its kinematic parts were put.
            std::vector<std::vector<btTransform>> poses;
            std::vector<int> steps;
            g_physics_seconds = 0;
            for (int i = 0; i < kRound; ++i) {
                const auto before = engine.time().physics_steps;
                const auto t0 = Clock::now();
                game.step(options.frame_time);
                frame_s += std::chrono::duration<double>(Clock::now() - t0).count();
                steps.push_back(static_cast<int>(engine.time().physics_steps - before));
                std::vector<btTransform> now;
                for (const Crowd::Member& m : crowd.members)
                    for (eng::Object* p : m.parts)
                        if (peer.mirror.at(p->get_component<eng::Rigidbody>())->isKinematicObject())
                            now.push_back(bullet_peer::body_pose(*p));
                poses.push_back(std::move(now));
            }
            physics_s += g_physics_seconds;
            // The peer over the same steps.
            const auto t0 = Clock::now();
            for (int i = 0; i < kRound; ++i)
                for (int s = 0; s < steps[static_cast<std::size_t>(i)]; ++s) {
                    const auto& now = poses[static_cast<std::size_t>(i)];
                    for (std::size_t k = 0; k < peer.kinematic.size() && k < now.size(); ++k)
                        peer.kinematic[k]->setWorldTransform(now[k]);
                    peer.step();
                }
            peer_s += std::chrono::duration<double>(Clock::now() - t0).count();
            frames += kRound;
        }
        const double us = 1e6 / static_cast<double>(frames);
        state.counters["fighters"] = n;
        state.counters["standing"] = standing / rounds;
        state.counters["limp"] = limp / rounds;
        state.counters["punching"] = punching / rounds;
        state.counters["engine_bodies"] = engine_bodies / rounds;
        state.counters["peer_bodies"] = peer_bodies / rounds;
        state.counters["frame_us"] = frame_s * us;
        state.counters["physics_us"] = physics_s * us;
        state.counters["peer_us"] = peer_s * us;
        state.counters["x_frame"] = frame_s / peer_s;
        state.counters["x_physics"] = physics_s / peer_s;
    }
    fs::remove_all(content);
}
// 30 rounds: half a minute of the match after the warm-up, while it is still a
// fight (longer, the crowd thins out as fighters fall).
BENCHMARK(BM_CrowdFight)->Arg(2)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
