// A frame of the game in its window under Mesa's software renderer (Xvfb,
// llvmpipe), split into simulation (everything the engine steps: physics with
// the fighters, animation, the hooks) and drawing (the draw list, the shadow
// map, the lit scene, the sky, the interface and the swap), with 2, 8 and 32
// fighters as the game ships them on a floor, half of them limp, seen from a
// match camera, under a real-time frame of 1/60 s; and a real `_4v4` match
// (map 0, level 22, eight fighters, the autopilot on the player's controls)
// as `rumble play` runs it at 1280x720, its frames split the same way.
//
// Counters: sim_ms and draw_ms per frame; shapes drawn per frame. Drawing is
// measured by the window's own clock round its draw phase (it ends with the
// swap, which waits for the software renderer to finish the frame);
// simulation is the rest of the step. Without a display (no Xvfb, no DISPLAY) it says so and
// skips.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/camera/camera.h"
#include "platform/camera/register_camera.h"
#include "platform/content/content.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/input/input_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/ragdoll/ragdoll_mixer.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/render/window_system.h"
#include "app/play.h"
#include "tests/support/display.h"
#include "tests/support/fighter_body.h"

using namespace eng;

namespace {

const char* content_root() {
    const char* env = std::getenv("RUMBLE_CONTENT_DIR");
    return env && *env ? env : RUMBLE_BENCH_CONTENT;
}

// Times each frame `step` plays and splits it into drawing (the window's own
// clock round its draw phase) and simulation (the rest); `step` returns
// whether the frame time still has to be reported to the window.
template <class Step>
void measure_frames(benchmark::State& state, WindowSystem& drawing, Step step) {
    double sim = 0, draw = 0;
    std::size_t shapes = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        const bool report = step();
        double total = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (report) drawing.report_frame(total);
        double d = drawing.last_draw_ms();
        draw += d;
        sim += total - d;
        shapes += drawing.draw_list().items.size();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["sim_ms"] = sim / frames;
    state.counters["draw_ms"] = draw / frames;
    state.counters["shapes"] = static_cast<double>(shapes) / frames;
}

void BM_Frame(benchmark::State& state) {
    if (std::string why = rumble::test::ensure_display(); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    const int n = static_cast<int>(state.range(0));
    Engine engine;
    Content content{content_root()};
    Installed<Content> content_in_use{content};
    rumble::test::register_fighter_body_types(Registry::global());
    register_render_types(Registry::global());
    register_camera_types(Registry::global());
    Window window(WindowOptions{"render bench", 1280, 720});
    window.set_vsync(0);
    engine.add_system<InputSystem>();
    engine.add_system<PhysicsWorld>();
    auto& drawing = engine.add_system<WindowSystem>(window);

    Object* floor = engine.create_object("Floor");
    floor->transform().set_position({0, -0.5f, 0});
    floor->add_component<BoxCollider>()->size = {40, 1, 40};
    Object* cam = engine.create_object("Camera");
    cam->set_tag("MainCamera");
    cam->add_component<Camera>()->field_of_view = 55;
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    const float span = 1.5f * static_cast<float>(side - 1);
    cam->transform().set_position({span / 2, 3 + span * 0.3f, -5 - span * 0.6f});
    cam->transform().set_rotation(look_rotation(Vec3(span / 2, 0.5f, span / 2) - cam->transform().position()));
    rumble::test::FighterBodies bodies(content);
    for (int i = 0; i < n; ++i) {
        auto f = bodies.spawn(Vec3(1.5f * static_cast<float>(i % side), 0, 1.5f * static_cast<float>(i / side)));
        if (i % 2) f.mixer->begin_transition("dead");
    }
    for (int i = 0; i < 30; ++i) engine.step(1.0f / 60);  // settle

    measure_frames(state, drawing, [&] {
        engine.step(1.0f / 60);
        return true;
    });
    engine.shutdown();
}
BENCHMARK(BM_Frame)->Arg(2)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The game's own frame loop on a whole 4 v 4 match: booted through the launch
// and the ad gate, started straight in the match, played by the autopilot in
// fixed frames of 1/60 s from the moment the fight starts (12 s of game time
// in: every fighter has spawned) and measured until a panel shows or the
// fighters are down to the last few.
void BM_Match4v4InWindow(benchmark::State& state) {
    if (std::string why = rumble::test::ensure_display(); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    rumble::PlayOptions options;
    options.map = 0;
    options.level = 22;
    options.autopilot = true;
    options.fixed_frame = true;
    options.game.prefs_in_memory = true;
    options.game.ads = "nofill";  // nothing covers the match
    options.game.content_dir = content_root();
    rumble::PlaySession session(options);
    if (!session.boot()) {
        state.SkipWithError("the game did not boot");
        return;
    }
    Engine& engine = session.engine();
    session.window().set_vsync(0);
    while (engine.time().time < 12) session.frame(1.0 / 60);
    measure_frames(state, session.drawing(), [&] {
        session.frame(1.0 / 60);  // reports its own frame time
        return false;
    });
    state.counters["game_s"] = engine.time().time;
}
BENCHMARK(BM_Match4v4InWindow)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
