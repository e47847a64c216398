// A frame of the game in its window under Mesa's software renderer (Xvfb,
// llvmpipe), on one rasteriser thread unless LP_NUM_THREADS says otherwise
// (every row reports lp_threads), split into simulation (everything the
// engine steps: physics with the fighters, animation, the hooks) and drawing
// (the draw list, the shadow map, the lit scene, the sky, the interface and
// the swap, which waits for the rasteriser to finish the frame).
//
// - BM_Frame: 2, 8 and 32 fighters as the game ships them on a floor, half of
//   them limp, seen from a match camera, under a real-time frame of 1/60 s.
// - BM_Match4v4InWindow/N: the fight of a real `_4v4` match as `rumble play`
//   runs it at 1280x720, from its start to the end panel (which is not
//   timed), once per row of renderer options (option_rows(): as shipped, as
//   drawn before the savings, one choice changed at a time, then each of the
//   quality levels the settings offer): drawing
//   and simulation per frame, draw calls and fragments shaded per frame in
//   the shadow pass, the scene and the interface, and each row's drawing
//   against the shipped options' on the same frames, drawn in turns.
//
// Without a display (no Xvfb, no DISPLAY) each says so and skips.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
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
#include "platform/render/quality_levels.h"
#include "platform/render/render_options.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_cover.h"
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

int rasteriser_threads();

void BM_Frame(benchmark::State& state) {
    state.counters["lp_threads"] = rasteriser_threads();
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

// The rasteriser's threads: one unless LP_NUM_THREADS says otherwise, set
// before the first window opens, so a figure always says what it ran on.
int rasteriser_threads() {
    setenv("LP_NUM_THREADS", "1", 0);
    return std::atoi(std::getenv("LP_NUM_THREADS"));
}

// The renderer's options a row runs with: as the game ships them, the frame
// as it was drawn before any of these savings, and each choice on its own.
struct OptionRow {
    std::string name;
    RenderOptions options;
};
RenderOptions before_savings() {
    RenderOptions o;
    o.shadow_taps = 16;
    o.cull_back_faces = false;
    o.sky_last = false;
    o.detail_by_size = false;
    o.shadow_tiles = false;
    o.interface_by_kind = false;
    o.hold_scene_under_panels = false;
    return o;
}
const std::vector<OptionRow>& option_rows() {
    static const std::vector<OptionRow> rows = [] {
        std::vector<OptionRow> r;
        r.push_back({"shipped", {}});
        r.push_back({"before savings (16 taps, no culling, sky first, finest round shapes, no shadow tiles, one interface program)", before_savings()});
        auto one = [&](const char* name, auto change) {
            RenderOptions o;
            change(o);
            r.push_back({name, o});
        };
        one("no culling", [](RenderOptions& o) { o.cull_back_faces = false; });
        one("16 taps", [](RenderOptions& o) { o.shadow_taps = 16; });
        one("1 tap", [](RenderOptions& o) { o.shadow_taps = 1; });
        one("sky first", [](RenderOptions& o) { o.sky_last = false; });
        one("finest round shapes", [](RenderOptions& o) { o.detail_by_size = false; });
        one("no shadow tiles", [](RenderOptions& o) { o.shadow_tiles = false; });
        one("one interface program", [](RenderOptions& o) { o.interface_by_kind = false; });
        one("shadow map 1024", [](RenderOptions& o) { o.shadow_map_size = 1024; });
        one("render scale 0.75", [](RenderOptions& o) { o.render_scale = 0.75f; });
        one("render scale 0.5", [](RenderOptions& o) { o.render_scale = 0.5f; });
        // The quality levels the settings panel offers, lowest first; the
        // default level (2) is the shipped options, so its vs_shipped is 1
        // and each level's is its cost against the default's.
        for (std::size_t i = 0; i < quality_levels().size(); ++i) {
            const QualityLevel& q = quality_levels()[i];
            const RenderOptions& o = q.options;
            r.push_back({"quality " + std::to_string(i) + " " + q.name + " (" + std::to_string(o.shadow_taps) +
                             " taps, shadow map " + std::to_string(o.shadow_map_size) + ", render scale " +
                             std::to_string(o.render_scale).substr(0, 4) + (o.particles ? "" : ", no particles") + (o.shadows ? "" : ", no shadows") +
                             ")",
                         o});
        }
        return r;
    }();
    return rows;
}

// A `_4v4` match as `rumble play` runs it at 1280x720: booted through the
// launch and the ad gate, started straight in the match (map 0, level 22,
// eight fighters), the autopilot on the player's controls, in fixed frames
// of 1/60 s, without ads (nothing covers the fight), brought to the moment
// the fight starts (12 s of game time in: every fighter has spawned).
struct Fight {
    std::unique_ptr<rumble::PlaySession> session;
    std::string failure;
    Fight() {
        rumble::PlayOptions options;
        options.map = 0;
        options.level = 22;
        options.autopilot = true;
        options.fixed_frame = true;
        options.game.prefs_in_memory = true;
        options.game.ads = "nofill";
        options.game.content_dir = content_root();
        session = std::make_unique<rumble::PlaySession>(options);
        if (!session->boot()) {
            failure = "the game did not boot";
            return;
        }
        session->window().set_vsync(0);
        while (session->engine().time().time < 12) session->frame(1.0 / 60);
    }
    // The fight goes on until a panel covers the window (its end) or 30 s.
    bool over() {
        const Vec2 size = session->window().drawable_size();
        return scene_cover(session->drawing().ui_layout(), size) != SceneCover::None ||
               session->engine().time().time > 42;
    }
};

// The fight's frames from start to end with one row's options: drawing per
// frame (the window's clock round its draw phase, the swap included, which
// waits for the rasteriser) and simulation (the rest of the frame), the draw
// calls, and the fragments shaded in the shadow pass, the scene and the
// interface (GL_ARB_pipeline_statistics_query; samples passed where the
// driver has only occlusion queries; none on OpenGL ES). The frame that shows
// the end panel is not counted in those; `panel_ms` is the drawing of the
// second after it, the panel over the window.
//
// Every row but the first draws each frame a second time as the game ships
// (the same scene: drawing changes nothing), the two in turns that swap
// every frame, so `vs_shipped` (this row's drawing over the shipped one's) is
// a like-for-like ratio whatever else the machine is doing meanwhile; row 1's
// is the whole saving.
void BM_Match4v4InWindow(benchmark::State& state) {
    const int threads = rasteriser_threads();
    if (std::string why = rumble::test::ensure_display(); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    const std::size_t index = static_cast<std::size_t>(state.range(0));
    const OptionRow& row = option_rows()[index];
    const bool compare = index > 0;
    double sim = 0, draw = 0, shipped = 0, calls = 0, shadow = 0, scene = 0, ui = 0, frames = 0, panel = 0;
    gl::FragmentCount kind = gl::FragmentCount::None;
    std::string renderer;
    for (auto _ : state) {
        state.PauseTiming();
        Fight fight;
        if (!fight.failure.empty()) {
            state.SkipWithError(fight.failure.c_str());
            return;
        }
        WindowSystem& drawing = fight.session->drawing();
        drawing.set_counting(true);
        renderer = fight.session->window().renderer_name();
        state.ResumeTiming();
        for (bool row_first = true;; row_first = !compare || !row_first) {
            drawing.set_render_options(row_first ? row.options : RenderOptions{});
            auto t0 = std::chrono::steady_clock::now();
            fight.session->frame(1.0 / 60);
            const double total = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            if (fight.over()) break;
            double mine = drawing.last_draw_ms();
            DrawCounts c = drawing.last_counts();
            sim += total - mine;
            if (compare) {
                const double first = mine;
                const DrawCounts first_counts = c;
                drawing.set_render_options(row_first ? RenderOptions{} : row.options);
                drawing.draw();  // the same scene again
                const double second = drawing.last_draw_ms();
                mine = row_first ? first : second;
                shipped += row_first ? second : first;
                if (!row_first) c = drawing.last_counts();
                else c = first_counts;
            }
            draw += mine;
            calls += c.draw_calls;
            shadow += static_cast<double>(c.shadow_fragments);
            scene += static_cast<double>(c.scene_fragments);
            ui += static_cast<double>(c.ui_fragments);
            kind = c.fragments;
            ++frames;
        }
        // A second of the end panel over the window, with this row's options.
        drawing.set_render_options(row.options);
        for (int i = 0; i < 60; ++i) {
            fight.session->frame(1.0 / 60);
            panel += drawing.last_draw_ms();
        }
        state.PauseTiming();
        fight.session.reset();
        state.ResumeTiming();
    }
    frames = std::max(frames, 1.0);
    state.counters["frames"] = frames / static_cast<double>(state.iterations());
    state.counters["draw_ms"] = draw / frames;
    state.counters["sim_ms"] = sim / frames;
    state.counters["panel_ms"] = panel / (60.0 * static_cast<double>(state.iterations()));
    if (compare) {
        state.counters["shipped_ms"] = shipped / frames;
        state.counters["vs_shipped"] = draw / std::max(shipped, 1e-9);
    }
    state.counters["lp_threads"] = threads;
    state.counters["draw_calls"] = calls / frames;
    if (kind != gl::FragmentCount::None) {
        state.counters["frag_shadow"] = shadow / frames;
        state.counters["frag_scene"] = scene / frames;
        state.counters["frag_ui"] = ui / frames;
    }
    state.SetLabel(std::string(row.name) + "; " + renderer + ", " + std::to_string(threads) + " thread(s); " +
                   (kind == gl::FragmentCount::Shaded          ? "fragments shaded"
                    : kind == gl::FragmentCount::SamplesPassed ? "samples passed"
                                                               : "fragments not counted"));
}
BENCHMARK(BM_Match4v4InWindow)
    ->DenseRange(0, static_cast<int>(option_rows().size()) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
