/*
 * Builds an engine whose audio is mixed without a sound device, so tests can step it by hand and
 * measure the result. Content is opened and put in use first, then the audio types are registered
 * and the audio system is added. Tests load clips or make a tone, play them through a source, and
 * judge the captured mix by its rms.
 */
#pragma once
// An engine with the silent audio device (capturing the mix when asked) and the
// game's content folder.
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/register_audio.h"
#include "platform/content/content.h"
#include "platform/core/engine.h"

namespace audiotest {

// An empty variable counts as unset and falls back to the folder fixed at build time.
inline std::string content_root() {
    const char* env = std::getenv("RUMBLE_CONTENT_DIR");
    return env && *env ? env : RUMBLE_SOURCE_CONTENT;
}

struct Fixture {
    eng::Engine engine;
    eng::Content content{content_root()};
    eng::Installed<eng::Content> content_in_use{content};
    eng::AudioSystem* audio = nullptr;
    explicit Fixture(bool capture = false) {
        eng::register_audio_types(eng::Registry::global());
        audio = &engine.add_system<eng::AudioSystem>(eng::AudioConfig{eng::AudioOutput::Silent, capture});
    }

    eng::AudioSource* source(std::shared_ptr<const eng::AudioClip> clip, bool loop = false) {
        auto* s = engine.create_object("Speaker")->add_component<eng::AudioSource>();
        s->clip = std::move(clip);
        s->loop = loop;
        return s;
    }
};

// A steady tone of `seconds`.
inline std::shared_ptr<eng::AudioClip> tone(float seconds, float freq = 441, float amp = 0.5f) {
    std::vector<float> s(static_cast<std::size_t>(seconds * eng::AudioClip::kSampleRate));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = amp * std::sin(6.2831853f * freq * static_cast<float>(i) / eng::AudioClip::kSampleRate);
    return eng::AudioClip::from_samples(std::move(s));
}

// Covers [from, to), with to cut to the size. An empty range gives 0 instead of dividing by zero.
inline float rms(const std::vector<float>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    to = std::min(to, s.size());
    if (to <= from) return 0;
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return static_cast<float>(std::sqrt(sum / double(to - from)));
}

}  // namespace audiotest
