// What the frame loop costs per component: 10,000 components that each do a
// little work every frame and every physics step, stepped at 60 frames a second.
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"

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

}  // namespace

BENCHMARK_MAIN();
