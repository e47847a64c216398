// The cost of one physics step with N fighter bodies (13 parts joined by 12
// cone-twist joints, plus the upright main capsule):
//   plain     a bare Bullet world with the same bodies and joints, all dynamic,
//             built without our engine;
//   limp      our engine, every fighter "dead" (a whole frame of one step);
//   standing  our engine, every fighter standing, its bones swaying each frame.
// Bodies are kept awake on both sides, so sleeping does not hide the cost.
// At the end a summary gives limp / plain and standing / plain.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/ragdoll/ragdoll_builder.h"
#include "platform/ragdoll/ragdoll_mixer.h"

using namespace eng;

namespace {

std::map<std::pair<int, int>, double> g_micros;  // (kind, fighters) -> µs per step
enum Kind { kPlain, kLimp, kStanding };

Vec3 spot(int i, int n) {
    int side = int(std::ceil(std::sqrt(double(n))));
    return Vec3(2.0f * float(i % side), 0, 2.0f * float(i / side));
}

// ---- the bare Bullet world ---------------------------------------------------

struct PlainWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;
    std::unique_ptr<btCollisionObject> floor;

    // Main capsules and parts in groups that do not meet each other.
    static constexpr int kStatic = 1, kMain = 2, kParts = 4;

    btRigidBody* add_body(btCollisionShape* shape, float mass, const btTransform& pose, int group, int mask) {
        btVector3 inertia(0, 0, 0);
        shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        auto body = std::make_unique<btRigidBody>(info);
        body->setWorldTransform(pose);
        body->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(body.get(), group, mask);
        bodies.push_back(std::move(body));
        return bodies.back().get();
    }

    explicit PlainWorld(int fighters) {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.getSolverInfo().m_numIterations = 10;
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(40, 0.5f, 40)));
        floor = std::make_unique<btCollisionObject>();
        floor->setCollisionShape(shapes.back().get());
        floor->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        world.addCollisionObject(floor.get(), kStatic, kMain | kParts);
        for (int f = 0; f < fighters; ++f) {
            Vec3 at = spot(f, fighters);
            shapes.push_back(std::make_unique<btCapsuleShape>(0.2f, 0.6f));
            btRigidBody* main = add_body(shapes.back().get(), 20,
                                         btTransform(btQuaternion::getIdentity(), btVector3(at.x, 0.5f, at.z)),
                                         kMain, kStatic | kMain);
            main->setAngularFactor(btVector3(0, 1, 0));
            std::map<std::string, btRigidBody*> parts;
            for (const RagdollPartSpec& s : standard_ragdoll_layout()) {
                btCollisionShape* shape = nullptr;
                if (s.shape == Collider::Shape::Sphere) shapes.push_back(std::make_unique<btSphereShape>(s.radius));
                else if (s.direction == Axis::X)
                    shapes.push_back(std::make_unique<btCapsuleShapeX>(s.radius, s.height - 2 * s.radius));
                else shapes.push_back(std::make_unique<btCapsuleShape>(s.radius, s.height - 2 * s.radius));
                shape = shapes.back().get();
                Vec3 c = at + s.position + s.center;  // the body's frame sits at the shape's centre
                btRigidBody* b = add_body(shape, s.mass, btTransform(btQuaternion::getIdentity(), btVector3(c.x, c.y, c.z)),
                                          kParts, kStatic | kParts);
                b->setDamping(0.0488f, 0.258f);  // drag 0.05 and angular drag 0.3, as our bodies convert them
                if (s.continuous) {
                    b->setCcdMotionThreshold(s.radius * 0.5f);
                    b->setCcdSweptSphereRadius(s.radius * 0.8f);
                }
                parts[s.name] = b;
                if (s.parent.empty()) continue;
                // Joint at the part's origin, twist along the limb, as ConfigurableJoint builds it.
                Vec3 x = s.twist_axis, y(0, 0, 1), z = cross(x, y);
                btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
                btTransform joint_world(basis, btVector3(at.x + s.position.x, s.position.y, at.z + s.position.z));
                btRigidBody* parent = parts[s.parent];
                auto j = std::make_unique<btConeTwistConstraint>(*b, *parent, b->getWorldTransform().inverse() * joint_world,
                                                                 parent->getWorldTransform().inverse() * joint_world);
                j->setLimit(s.swing1_limit * kDeg2Rad, s.swing2_limit * kDeg2Rad, s.twist_limit * kDeg2Rad);
                world.addConstraint(j.get(), true);
                joints.push_back(std::move(j));
            }
        }
    }
};

// ---- our engine ----------------------------------------------------------------

struct EngineScene {
    Engine engine;
    std::vector<BuiltFighter> fighters;
    std::vector<Rigidbody*> bodies;

    EngineScene(int n, bool limp) {
        engine.add_system<PhysicsWorld>();
        // As a fighter template would: main capsules and parts never meet.
        engine.system<PhysicsWorld>()->set_layer_collision(8, 9, false);
        Object* floor = engine.create_object("Floor");
        auto* box = floor->add_component<BoxCollider>();
        box->size = Vec3(80, 1, 80);
        box->center = Vec3(0, -0.5f, 0);
        for (int i = 0; i < n; ++i) {
            FighterBuildOptions o;
            o.position = spot(i, n);
            o.layer = 9;
            o.main_body_layer = 8;
            fighters.push_back(build_fighter(engine, o));
            if (limp) fighters.back().mixer->begin_transition("dead");
        }
        for (auto& f : fighters) {
            for (Object* p : f.parts) bodies.push_back(p->get_component<Rigidbody>());
            bodies.push_back(f.main_body);
        }
    }
    void sway() {
        float a = 10.0f * std::sin(float(engine.time().frame_count) * 0.1f);
        for (auto& f : fighters) {
            f.bone("Spine")->transform().set_local_rotation(angle_axis(a, Vec3(0, 0, 1)));
            f.bone("UpperArm.R")->transform().set_local_rotation(angle_axis(-4 * a, Vec3(1, 0, 0)));
        }
    }
};

template <class F>
void timed(benchmark::State& state, int kind, F&& step) {
    auto start = std::chrono::steady_clock::now();
    std::int64_t n = 0;
    for (auto _ : state) {
        step();
        ++n;
    }
    double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / double(n);
    g_micros[{kind, int(state.range(0))}] = us;
    state.counters["fighters"] = double(state.range(0));
    if (kind != kPlain)
        if (auto it = g_micros.find({kPlain, int(state.range(0))}); it != g_micros.end())
            state.counters["x_plain"] = us / it->second;
}

void BM_PlainBulletLimp(benchmark::State& state) {
    PlainWorld w(int(state.range(0)));
    for (int i = 0; i < 50; ++i) w.world.stepSimulation(0.02f, 0, 0.02f);  // fallen and lying
    timed(state, kPlain, [&] { w.world.stepSimulation(0.02f, 0, 0.02f); });
}

void BM_EngineLimp(benchmark::State& state) {
    EngineScene s(int(state.range(0)), true);
    s.engine.run_frames(50, 0.02f);
    timed(state, kLimp, [&] {
        for (Rigidbody* rb : s.bodies) rb->wake_up();
        s.engine.step(0.02f);
    });
}

void BM_EngineStanding(benchmark::State& state) {
    EngineScene s(int(state.range(0)), false);
    s.engine.run_frames(50, 0.02f);
    timed(state, kStanding, [&] {
        s.sway();
        s.engine.step(0.02f);
    });
}

BENCHMARK(BM_PlainBulletLimp)->Arg(2)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineLimp)->Arg(2)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineStanding)->Arg(2)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nfighters  plain us  limp us  standing us  limp/plain  standing/plain\n");
    for (int n : {2, 8, 32}) {
        auto get = [&](int k) {
            auto it = g_micros.find({k, n});
            return it == g_micros.end() ? 0.0 : it->second;
        };
        double p = get(kPlain), l = get(kLimp), s = get(kStanding);
        if (p <= 0) continue;
        std::printf("%8d  %8.1f  %7.1f  %11.1f  %10.2f  %14.2f\n", n, p, l, s, l / p, s / p);
    }
    return 0;
}
