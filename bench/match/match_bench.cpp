// Headless matches at full speed, one core: game seconds played per wall
// second of a whole `_4v4` match (eight fighters, map 0 level 22) and of a
// `_1v1` duel (map 0 level 0), the autopilot on the player's controls; and
// what one frame costs as a free-for-all grows from 2 to 32 fighters (the
// player's, standing still, and computer fighters, on the 13 m square).
//
// The game's launch, its menu and the game scene's load are not timed: only
// the match's own frames are.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include "app/match_tool.h"
#include "combat/match_stats.h"
#include "match/lvl_manager.h"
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

// One frame of a free-for-all of state.range(0) fighters, once all of them
// stand in the arena; a frame of 1/60 s, about one physics step of 0.02 s.
void BM_FreeForAllFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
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
        // Frames go on after the match ended (a fall of the standing player):
        // the fighters left keep fighting, and a frame is a frame.
        rumble::Game& game = match.game();
        for (auto _ : state) game.step(options.frame_time);
        state.counters["fighters_spawned"] = static_cast<double>(rumble::MatchStats::spawned);
        state.counters["fighters_left"] = static_cast<double>(rumble::MatchStats::spawned - rumble::MatchStats::falls);
    }
    fs::remove_all(content);
}
BENCHMARK(BM_FreeForAllFrame)->RangeMultiplier(2)->Range(2, 32)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
