// What the frame loop costs per component: 10,000 components that each do a
// little work every frame and every physics step, stepped at 60 frames a second;
// what components that do nothing per frame cost (nothing); and tearing down a
// scene full of sequences, which grows with their number and no faster.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace {

class Spinner : public eng::Component {
public:
    float angle = 0;

protected:
    void fixed_update() override { angle += 0.1f; }
    void update() override { angle += eng::time().delta_time; }
    void late_update() override { angle *= 0.999f; }
};

void BM_FramePerComponent(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    eng::Engine engine;
    for (int i = 0; i < count / 10; ++i) {
        eng::Object* o = engine.create_object("Obj" + std::to_string(i));
        for (int c = 0; c < 10; ++c) o->add_component<Spinner>();
    }
    engine.step(1.0f / 60);  // first-frame hooks out of the way
    for (auto _ : state) engine.step(1.0f / 60);
    state.counters["ns_per_component_frame"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FramePerComponent)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A frame where every component also runs a timed sequence waiting a frame.
class Waiter : public eng::Component {
protected:
    void start() override { start_sequence(Loop()); }

private:
    eng::Sequence Loop() {
        for (;;) co_await eng::next_frame();
    }
};

void BM_FrameWithSequences(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    eng::Engine engine;
    for (int i = 0; i < count; ++i) engine.create_object("W")->add_component<Waiter>();
    engine.step(1.0f / 60);
    for (auto _ : state) engine.step(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithSequences)->Arg(10000)->Unit(benchmark::kMicrosecond);

// ---- idle components ------------------------------------------------------------

// A component like most of a scene's: it reacts to its creation and to events,
// and overrides no per-frame hook.
class Quiet : public eng::Component {
public:
    int woken = 0;

protected:
    void awake() override { ++woken; }
};

// What every component cost each frame when all were called: the three
// per-frame hooks, overridden with empty bodies.
class EmptyHooks : public eng::Component {
protected:
    void fixed_update() override {}
    void update() override {}
    void late_update() override {}
};

class OnlyUpdates : public eng::Component {
public:
    float angle = 0;

protected:
    void update() override { angle += eng::time().delta_time; }
};

using Clock = std::chrono::steady_clock;

// Nanoseconds per frame of a fresh engine that `fill` filled, over `frames`
// frames of one physics step each, after two frames that run the first-frame
// hooks and let the lists settle. (One engine at a time: the sides of a
// comparison take turns, each in an engine of its own.)
double ns_per_frame(const std::function<void(eng::Engine&)>& fill, int frames) {
    eng::Engine engine;
    fill(engine);
    engine.step(eng::Time::kFixedStep);
    engine.step(eng::Time::kFixedStep);
    auto t0 = Clock::now();
    for (int i = 0; i < frames; ++i) engine.step(eng::Time::kFixedStep);
    return std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / frames;
}

template <class C>
std::function<void(eng::Engine&)> many(int count) {
    return [count](eng::Engine& e) {
        for (int i = 0; i < count / 10; ++i) {
            eng::Object* o = e.create_object(std::to_string(i));
            for (int c = 0; c < 10; ++c) o->add_component<C>();
        }
    };
}

// An idle frame with 10,000 components that override no per-frame hook, against
// one with none at all, against 10,000 that override them with empty bodies (the
// cost every idle component had when every component was called) and 10,000
// that update. Sides take turns round by round; the counters are ns per frame
// and the ratios to the empty frame.
void BM_IdleFrameByWhatComponentsOverride(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const int frames = 200;
    struct Side {
        const char* name;
        std::function<void(eng::Engine&)> fill;
        double total = 0;
    };
    std::vector<Side> sides{{"none", [](eng::Engine&) {}},
                            {"quiet", many<Quiet>(count)},
                            {"empty_hooks", many<EmptyHooks>(count)},
                            {"updating", many<OnlyUpdates>(count)}};
    for (auto _ : state)
        for (auto& s : sides) s.total += ns_per_frame(s.fill, frames);
    const double rounds = static_cast<double>(state.iterations());
    for (auto& s : sides) {
        std::string name = s.name;  // appended, not concatenated: GCC 12 warns wrongly on "x" + string
        state.counters["ns_frame_" + name] = s.total / rounds;
        if (&s != &sides[0]) state.counters[name.append("_vs_none")] = s.total / sides[0].total;
    }
}
BENCHMARK(BM_IdleFrameByWhatComponentsOverride)->Arg(10000)->Iterations(10)->Unit(benchmark::kMillisecond);

// ---- scene teardown -----------------------------------------------------------------

// Replacing a scene whose every component runs a sequence: 1,000 against 10,000
// of them, taking turns. Linear teardown keeps the ns per sequence the same for
// both (the ratio near 1); a quadratic one multiplies it by ten.
double ns_per_sequence_torn_down(int count) {
    eng::Engine engine;
    for (int i = 0; i < count; ++i) engine.create_object("W")->add_component<Waiter>();
    engine.step(eng::Time::kFixedStep);  // each starts its sequence
    auto t0 = Clock::now();
    engine.replace_active_scene(std::make_unique<eng::Scene>("Next", 1));
    double ns = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
    if (engine.scheduler().count() != 0) throw std::logic_error("sequences outlived their scene");
    return ns / count;
}

void BM_SceneTeardownBySequenceCount(benchmark::State& state) {
    double small = 0, big = 0;
    for (auto _ : state) {
        // Each side right after an untimed run of its own size: the first small
        // scene after a big one pays for the allocator giving memory back.
        ns_per_sequence_torn_down(1000);
        small += ns_per_sequence_torn_down(1000);
        ns_per_sequence_torn_down(10000);
        big += ns_per_sequence_torn_down(10000);
    }
    const double rounds = static_cast<double>(state.iterations());
    state.counters["ns_per_seq_1k"] = small / rounds;
    state.counters["ns_per_seq_10k"] = big / rounds;
    state.counters["per_seq_10k_vs_1k"] = big / small;
    state.counters["ms_teardown_10k"] = big / rounds * 10000 / 1e6;
}
BENCHMARK(BM_SceneTeardownBySequenceCount)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
