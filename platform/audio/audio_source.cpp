/*
 * Plays one main clip and any number of overlapping one-shots per source, and keeps a list of the
 * live sources. Voices move forward either in advance(), which only counts time, or in mix(),
 * which also adds their samples to a buffer. Both move the same positions, so time given to both
 * counts twice.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/object.h"

namespace eng {

namespace {
std::vector<AudioSource*>& sources() {
    static std::vector<AudioSource*> list;
    return list;
}
}  // namespace

const std::vector<AudioSource*>& AudioSource::all() { return sources(); }

// Both awake and on_enable call this, in whichever order they come; listed_ keeps the source from
// being added twice.
void AudioSource::registered() {
    if (listed_) return;
    sources().push_back(this);
    listed_ = true;
}

AudioSource::~AudioSource() {
    if (listed_) std::erase(sources(), this);
}

void AudioSource::awake() { registered(); }

void AudioSource::on_enable() {
    registered();
    if (play_on_awake && clip) play();
}

void AudioSource::on_disable() { stop(); }

void AudioSource::play() {
    if (!is_active_and_enabled()) {
        log_warning("AudioSource on '" + object().name() + "' cannot play while disabled or inactive");
        return;
    }
    if (!clip) return;
    // Starts again from the first sample if already playing and leaves one-shots alone. The voice
    // holds the clip it started with, so assigning another clip takes effect at the next play().
    main_ = {clip, 0, 1, loop};
    playing_ = true;
}

void AudioSource::stop() {
    playing_ = false;
    main_.position = 0;
    shots_.clear();
}

bool AudioSource::is_playing() const { return playing_ || !shots_.empty(); }

void AudioSource::play_one_shot(std::shared_ptr<const AudioClip> shot, float volume_scale) {
    if (!shot || !is_active_and_enabled()) return;
    shots_.push_back({std::move(shot), 0, std::max(volume_scale, 0.0f), false});
}

float AudioSource::time() const {
    return playing_ ? static_cast<float>(main_.position / AudioClip::kSampleRate) : 0.0f;
}

void AudioSource::set_time(float seconds) {
    if (!playing_ || !main_.clip) return;
    double n = static_cast<double>(main_.clip->sample_count());
    // Clamps to the last sample, so seeking past the end still leaves one to play. The inner max
    // keeps the upper bound at 0 for an empty clip, since clamp needs low <= high.
    main_.position = std::clamp(static_cast<double>(seconds) * AudioClip::kSampleRate, 0.0, std::max(n - 1, 0.0));
}

float AudioSource::effective_gain() const {
    if (mute) return 0;
    return std::clamp(volume, 0.0f, 1.0f) * (output ? output->gain() : 1.0f);
}

bool AudioSource::step_voice(Voice& v, double samples) const {
    double n = static_cast<double>(v.clip->sample_count());
    if (n <= 0) return false;
    v.position += samples;
    if (v.position < n) return true;
    // The source's loop switch is read live, so turning it off lets the clip end.
    if (&v == &main_ && loop) {
        // Keeps the overshoot so that the loop stays in time: with 1000 samples, 990 plus 30 gives
        // 1020 and wraps to 20.
        v.position = std::fmod(v.position, n);
        return true;
    }
    return false;
}

void AudioSource::advance(double seconds) {
    const double rate = std::clamp(pitch, 0.0f, 3.0f) * AudioClip::kSampleRate;
    if (playing_ && !step_voice(main_, seconds * rate)) {
        playing_ = false;
        main_.position = 0;
    }
    // One pass steps the one-shots and drops those that ended.
    std::erase_if(shots_, [&](Voice& v) { return !step_voice(v, seconds * rate); });
}

// Adds to out instead of overwriting it, so several sources can share a buffer; the caller must
// fill it with a starting value first. out_rate must not be 0.
void AudioSource::mix(float* out, int frames, int out_rate) {
    const float gain = effective_gain();
    // Clip samples per output frame: at pitch 1 and an output rate twice the clip rate this is
    // 0.5. Pitch 0 holds the position still.
    const double step = std::clamp(pitch, 0.0f, 3.0f) * AudioClip::kSampleRate / out_rate;
    auto add_voice = [&](Voice& v, bool main) -> bool {
        const auto& s = v.clip->samples();
        const std::size_t n = s.size();
        if (n == 0) return false;
        for (int k = 0; k < frames; ++k) {
            if (v.position >= static_cast<double>(n)) {
                if (!(main && loop)) return false;
                v.position = std::fmod(v.position, static_cast<double>(n));
            }
            auto i = static_cast<std::size_t>(v.position);
            float frac = static_cast<float>(v.position - static_cast<double>(i));
            // Blends linearly between neighbours: at position 2.25 with samples 0.4 and 0.8 the
            // result is 0.5. After the last sample a looping clip blends towards its first,
            // another towards silence.
            float a = s[i], b = (i + 1 < n) ? s[i + 1] : (main && loop ? s[0] : 0.0f);
            out[k] += (a + (b - a) * frac) * gain * v.volume;
            v.position += step;
        }
        // Ends the voice in the same block that used its last sample, so is_playing() does not lag
        // by one call.
        if (v.position >= static_cast<double>(n) && !(main && loop)) return false;
        return true;
    };
    if (playing_ && !add_voice(main_, true)) {
        playing_ = false;
        main_.position = 0;
    }
    std::erase_if(shots_, [&](Voice& v) { return !add_voice(v, false); });
}

}  // namespace eng
