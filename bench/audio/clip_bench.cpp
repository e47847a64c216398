// What the game's sounds cost and when: loading every clip of content/audio, as
// a boot does, against loading and synthesising them all (what a boot paid when
// clips were synthesised as they loaded), and the synthesis of a button sound and
// of the menu's tune, paid now when they are first mixed for a sound device (a
// headless run on the silent device never pays it). Sides take turns round by round in one process.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/clip.h"
#include "platform/audio/register_audio.h"
#include "platform/content/content.h"
#include "platform/core/engine.h"

namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::string> clip_paths() {
    std::vector<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(std::filesystem::path(RUMBLE_SOURCE_CONTENT) / "audio"))
        if (e.path().extension() == ".json") out.push_back("audio/" + e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Milliseconds to load every clip into a fresh content cache, synthesising them
// too when asked.
double load_all(const std::vector<std::string>& paths, bool synthesise) {
    eng::Content content{RUMBLE_SOURCE_CONTENT};
    auto t0 = Clock::now();
    for (auto& p : paths) {
        auto clip = content.load_asset<eng::AudioClip>(p);
        if (synthesise) clip->samples();
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double first_play(const std::string& path) {
    eng::Content content{RUMBLE_SOURCE_CONTENT};
    auto clip = content.load_asset<eng::AudioClip>(path);
    auto t0 = Clock::now();
    clip->samples();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

void BM_ClipsAtBootAndOnFirstPlay(benchmark::State& state) {
    eng::Engine engine;
    eng::register_audio_types(eng::Registry::global());
    const auto paths = clip_paths();
    double loaded = 0, synthesised = 0, button = 0, tune = 0;
    for (auto _ : state) {
        loaded += load_all(paths, false);
        synthesised += load_all(paths, true);
        button += first_play("audio/Btn1Sound.json");
        tune += first_play("audio/MainMenu.json");
    }
    const double rounds = static_cast<double>(state.iterations());
    state.counters["clips"] = static_cast<double>(paths.size());
    state.counters["ms_boot_load_only"] = loaded / rounds;
    state.counters["ms_boot_load_and_synth"] = synthesised / rounds;
    state.counters["boot_now_vs_before"] = loaded / synthesised;
    state.counters["ms_first_play_button"] = button / rounds;
    state.counters["ms_first_play_menu_tune"] = tune / rounds;
}
BENCHMARK(BM_ClipsAtBootAndOnFirstPlay)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
