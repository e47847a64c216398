// Headless matches at full speed, one core: game seconds played per wall
// second of a whole `_4v4` match (eight fighters, map 0 level 22) and of a
// `_1v1` duel (map 0 level 0), the autopilot on the player's controls; the
// heap allocations of a `_4v4` match's frames; and what one frame costs as a
// free-for-all grows from 2 to 32 fighters, by what the fighters do.
//
// The game's launch, its menu and the game scene's load are not timed: only
// the match's own frames are.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/match_tool.h"
#include "bench/support/alloc_count.h"
#include "combat/char_controller.h"
#include "combat/hit_controller.h"
#include "combat/match_stats.h"
#include "combat/redirector.h"
#include "match/lvl_manager.h"
#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "tests/support/crowd_content.h"

namespace fs = std::filesystem;

namespace {

rumble::GameOptions headless() {
    rumble::GameOptions o;
    o.prefs_in_memory = true;
    o.offline = true;  // no app-open ad to wait for: the menu comes up at once
    return o;
}

void WholeMatch(benchmark::State& state, int level, rumble::ModeManager::_mode mode) {
    double game_seconds = 0, fighters = 0, victories = 0;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        rumble::GameOptions options = headless();
        options.seed = seed++;
        rumble::MatchRequest request;
        request.level = level;
        rumble::HeadlessMatch match(options, request);
        match.begin();
        state.ResumeTiming();
        while (match.step()) {
        }
        state.PauseTiming();
        auto* level_set_up = rumble::LvlManager::Instance.get();
        if (!level_set_up || level_set_up->Mode != mode) {
            state.SkipWithError("map 0 has another mode at this level than the benchmark's name says");
            break;
        }
        auto result = match.finish();
        game_seconds += result.summary.game_seconds;
        fighters += static_cast<double>(result.summary.spawned);
        victories += result.summary.outcome == rumble::MatchOutcome::Victory;
        state.ResumeTiming();
    }
    // Game seconds over the timed (wall) seconds of the matches' frames.
    state.counters["game_s_per_wall_s"] = benchmark::Counter(game_seconds, benchmark::Counter::kIsRate);
    state.counters["game_s_per_match"] = benchmark::Counter(game_seconds, benchmark::Counter::kAvgIterations);
    state.counters["fighters"] = benchmark::Counter(fighters, benchmark::Counter::kAvgIterations);
    state.counters["victories"] = benchmark::Counter(victories, benchmark::Counter::kAvgIterations);
}

void BM_Match4v4(benchmark::State& state) { WholeMatch(state, 22, rumble::ModeManager::_mode::_4v4); }
void BM_Match1v1(benchmark::State& state) { WholeMatch(state, 0, rumble::ModeManager::_mode::_1v1); }
BENCHMARK(BM_Match4v4)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Match1v1)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

// The heap allocations of a whole `_4v4` match (map 0 level 22, the autopilot
// on the player's controls), counted frame by frame from the first frame of
// the match to its end: a steady frame should make none. Not a timing: the
// counters are what was counted (allocs_median, _p99 and _max over frames,
// frames_without the share of frames that made none, allocs_mean).
void BM_Match4v4Allocations(benchmark::State& state) {
    std::vector<std::uint64_t> per_frame;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        rumble::GameOptions options = headless();
        options.seed = seed++;
        rumble::MatchRequest request;
        request.level = 22;
        rumble::HeadlessMatch match(options, request);
        match.begin();
        for (;;) {
            const std::uint64_t before = rumble::bench::allocations();
            const bool more = match.step();
            if (!more) break;
            per_frame.push_back(rumble::bench::allocations() - before);
        }
        match.finish();
    }
    if (per_frame.empty()) {
        state.SkipWithError("the match played no frame");
        return;
    }
    double sum = 0, without = 0;
    for (std::uint64_t a : per_frame) {
        sum += static_cast<double>(a);
        without += a == 0;
    }
    const auto n = static_cast<double>(per_frame.size());
    std::sort(per_frame.begin(), per_frame.end());
    auto at = [&](double q) { return static_cast<double>(per_frame[static_cast<std::size_t>(q * (n - 1))]); };
    state.counters["frames"] = n;
    state.counters["allocs_mean"] = sum / n;
    state.counters["allocs_median"] = at(0.5);
    state.counters["allocs_p99"] = at(0.99);
    state.counters["allocs_max"] = at(1.0);
    state.counters["frames_without"] = without / n;
}
BENCHMARK(BM_Match4v4Allocations)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

// What one frame of a free-for-all costs by the number of fighters and what
// they are doing. The fighters of state.range(0) all come in (the player's and
// computer fighters, each its own team, 1.6 m apart on the 13 m square); then
// their controllers are switched off and each is held in one state:
//
//   standing  stands still in the animator's default state;
//   punching  punches into the air, a new punch as soon as the last one ended;
//   limp      knocked out; one that stands up again is knocked out again
//             before the next frame;
//
// state.range(1) picks: 0 the fixed mix (fighter i of the creation order
// standing, punching, limp for i % 3 = 0, 1, 2), 1 all standing, 2 all
// punching, 3 all limp. Only the frames are timed (1/60 s each, about one
// physics step of 0.02 s), on the wall clock, never the holding between
// them. frame_us is the frame, us_per_fighter the frame over the fighters; standing, punching and
// limp say how many were in each state, averaged over the frames (a punch
// that lands anyway, or a fall, shows there).
enum class Hold { Standing, Punching, Limp };
constexpr const char* kMixNames[] = {"mix", "standing", "punching", "limp"};

struct Held {
    rumble::HitController* hit = nullptr;
    eng::Animator* animator = nullptr;
    Hold hold = Hold::Standing;
};

// The fighters in creation order, their controllers off: from now on the
// benchmark says what each does.
std::vector<Held> take_over(eng::Engine& engine, int mix) {
    std::vector<Held> out;
    engine.track<rumble::Redirector>().for_each_active([&](rumble::Redirector& r) {
        rumble::HitController* hc = r.hitController.get();
        if (!hc) return;
        Held h;
        h.hit = hc;
        h.animator = hc->get_component<eng::Animator>();
        const int index = static_cast<int>(out.size());
        h.hold = mix == 0 ? static_cast<Hold>(index % 3) : static_cast<Hold>(mix - 1);
        if (rumble::CharController* c = hc->controller()) c->set_enabled(false);
        if (h.animator) {
            h.animator->set_float("velocity", 0);
            h.animator->set_float("direction", 0);
            h.animator->set_bool("run", false);
        }
        out.push_back(h);
    });
    return out;
}

// Puts each fighter back into its state where it left it; counts who is in which.
void hold_states(std::vector<Held>& crowd, double& standing, double& punching, double& limp) {
    for (Held& h : crowd) {
        if (!h.animator) continue;
        const bool attacking = h.animator->current_state_info().is_tag("attack");
        switch (h.hold) {
            case Hold::Standing: break;
            case Hold::Punching:
                if (!attacking && !h.hit->IsDead() && h.animator->current_state_info().is_name("Default")) {
                    h.animator->set_bool("side", !h.animator->get_bool("side"));
                    h.animator->set_trigger("attack");
                    h.hit->Attack();
                }
                break;
            case Hold::Limp:
                if (!h.hit->IsDead()) h.hit->Die();
                break;
        }
        if (h.hit->IsDead()) limp += 1;
        else if (attacking) punching += 1;
        else standing += 1;
    }
}

void BM_FreeForAllFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int mix = static_cast<int>(state.range(1));
    state.SetLabel(kMixNames[mix]);
    fs::path content = fs::temp_directory_path() / ("rumble-crowd-bench-" + std::to_string(::getpid()));
    rumble::test::write_crowd_content(rumble::content_folder({}), content, n);
    {
        rumble::GameOptions options = headless();
        options.content_dir = content;
        rumble::MatchRequest request;
        request.idle = true;
        request.max_seconds = 1e6;
        rumble::HeadlessMatch match(options, request);
        match.begin();
        // The coordinator brings a fighter in every 0.5 s.
        while (rumble::MatchStats::spawned < n && match.match_seconds() < 0.5 * n + 10 && match.step()) {
        }
        if (rumble::MatchStats::spawned < n) state.SkipWithError("not every fighter of the crowd came in");
        rumble::Game& game = match.game();
        std::vector<Held> crowd = take_over(game.engine(), mix);
        if (static_cast<int>(crowd.size()) != n) state.SkipWithError("a fighter of the crowd has no hit logic");
        // Into their states: a second for the knocked out to fall and the punches to start.
        double ignored = 0;
        for (int i = 0; i < 60; ++i) {
            hold_states(crowd, ignored, ignored, ignored);
            game.step(options.frame_time);
        }
        double standing = 0, punching = 0, limp = 0, frames = 0, seconds = 0;
        for (auto _ : state) {
            hold_states(crowd, standing, punching, limp);
            const auto t0 = std::chrono::steady_clock::now();
            game.step(options.frame_time);
            const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            state.SetIterationTime(s);
            seconds += s;
            frames += 1;
        }
        state.counters["fighters"] = n;
        state.counters["standing"] = standing / frames;
        state.counters["punching"] = punching / frames;
        state.counters["limp"] = limp / frames;
        state.counters["frame_us"] = 1e6 * seconds / frames;
        state.counters["us_per_fighter"] = 1e6 * seconds / frames / n;
    }
    fs::remove_all(content);
}
BENCHMARK(BM_FreeForAllFrame)
    ->ArgsProduct({{2, 4, 8, 16, 32}, {0, 1, 2, 3}})
    ->ArgNames({"fighters", "mix"})
    ->Iterations(600)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
