/*
 * Turns clip recipes into sample buffers and tells the content system how to read and check those
 * recipes. Rendering is lazy: samples() renders on first use, while sample_count() works out the
 * same length from the recipe without synthesis. Both keep their result in mutable members that
 * are not reset here, so a clip's recipe must be settled before either is first called.
 */
#include "platform/audio/clip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/content/reflect.h"

namespace eng {

void render_layer(const ClipLayer& l, std::vector<float>& out);  // synth.cpp
std::size_t layer_frames(const ClipLayer& l);                     // synth.cpp

// Marking the clip as rendered keeps samples() from running render(), which would replace the
// given samples with the result of an empty layer list.
std::shared_ptr<AudioClip> AudioClip::from_samples(std::vector<float> samples, std::string name) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->samples_ = std::move(samples);
    c->rendered_ = true;
    return c;
}

void AudioClip::render() const {
    std::vector<float> out;
    for (auto& l : layers) render_layer(l, out);
    if (length_seconds > 0) {
        // The fraction is dropped, as in sample_count(), so both agree on the length.
        auto n = static_cast<std::size_t>(length_seconds * kSampleRate);
        // Each sample past the end is added at its place modulo n. With a 2 second length n is
        // 88200, so sample 90000 lands on 1800; a tail longer than the clip wraps several times.
        // This must come before resize(), which cuts the tail off.
        if (seamless && out.size() > n && n > 0)
            for (std::size_t i = n; i < out.size(); ++i) out[i % n] += out[i];
        out.resize(n, 0.0f);
    }
    // Clamping comes after the layers and the folded tail are summed, so the sum as a whole stays
    // in range.
    for (float& s : out) s = std::clamp(s * gain, -1.0f, 1.0f);
    samples_ = std::move(out);
    rendered_ = true;
}

const std::vector<float>& AudioClip::samples() const {
    if (!rendered_) render();
    return samples_;
}

std::size_t AudioClip::sample_count() const {
    if (rendered_) return samples_.size();
    if (!counted_) {
        count_ = 0;
        if (length_seconds > 0)
            count_ = static_cast<std::size_t>(length_seconds * kSampleRate);
        else
            for (auto& l : layers) count_ = std::max(count_, layer_frames(l));
        counted_ = true;
    }
    return count_;
}

void register_audio_clip(Registry& r) {
    reflect_record<Envelope>(r, "Envelope")
        .field("attack", &Envelope::attack)
        .field("decay", &Envelope::decay)
        .field("sustain", &Envelope::sustain)
        .field("release", &Envelope::release)
        .check([](const Envelope& e, DecodeContext& ctx) {
            if (e.attack < 0 || e.decay < 0 || e.release < 0) ctx.fail("envelope times of 0 seconds or more");
            if (e.sustain < 0 || e.sustain > 1) ctx.fail("a sustain level in 0..1");
        });
    reflect_record<ClipLayer>(r, "ClipLayer")
        .field("wave", &ClipLayer::wave)
        .field("frequency", &ClipLayer::frequency)
        .field("frequency_end", &ClipLayer::frequency_end)
        .field("start", &ClipLayer::start)
        .field("duration", &ClipLayer::duration)
        .field("volume", &ClipLayer::volume)
        .field("envelope", &ClipLayer::envelope)
        .field("lowpass", &ClipLayer::lowpass)
        .field("highpass", &ClipLayer::highpass)
        .field("duty", &ClipLayer::duty)
        .field("vibrato", &ClipLayer::vibrato)
        .field("notes", &ClipLayer::notes)
        .field("tempo", &ClipLayer::tempo)
        .field("legato", &ClipLayer::legato)
        .field("repeat", &ClipLayer::repeat)
        .field("seed", &ClipLayer::seed)
        .check([](const ClipLayer& l, DecodeContext& ctx) {
            // Must be above 0 because a melody's slide divides by it.
            if (l.frequency <= 0 || l.frequency > 20000) ctx.fail("a frequency in 0..20000 Hz (above 0)");
            if (l.frequency_end < 0 || l.frequency_end > 20000) ctx.fail("a frequency_end in 0..20000 Hz");
            if (l.start < 0 || l.start > 600) ctx.fail("a start in 0..600 seconds");
            if (l.duration <= 0 || l.duration > 600) ctx.fail("a duration in 0..600 seconds (above 0)");
            // The lower bound also keeps length() from dividing by zero.
            if (l.tempo < 10 || l.tempo > 1000) ctx.fail("a tempo in 10..1000 beats per minute");
            if (l.repeat < 1 || l.repeat > 64) ctx.fail("a repeat count in 1..64");
            if (l.legato <= 0 || l.legato > 1) ctx.fail("a legato in 0..1 (above 0)");
            if (l.duty <= 0 || l.duty >= 1) ctx.fail("a duty in 0..1 (not the ends)");
            if (l.lowpass < 0 || l.highpass < 0) ctx.fail("filter frequencies of 0 Hz (off) or more");
            try {
                // For a melody, length() parses the notes, so this call also checks their
                // spelling; a bad token arrives as the exception below. Four beats at tempo 120
                // repeated twice give 4 seconds.
                if (l.length() > 600) ctx.fail("a melody at most 600 seconds long");
            } catch (const std::invalid_argument& e) {
                auto at = ctx.at("notes");
                ctx.fail(std::string("notes like \"C5:1 r:0.5 F#4:2\"; ") + e.what());
            }
        });
    reflect_asset<AudioClip>(r, "AudioClip")
        .field("name", &AudioClip::name)
        .field("gain", &AudioClip::gain)
        .field("length", &AudioClip::length_seconds)
        .field("seamless", &AudioClip::seamless)
        .field("layers", &AudioClip::layers)
        .check([](const AudioClip& c, DecodeContext& ctx) {
            if (c.layers.empty()) ctx.fail("a clip with at least one layer");
            if (c.length_seconds < 0 || c.length_seconds > 600) ctx.fail("a length in 0..600 seconds");
            if (c.gain < 0 || c.gain > 4) ctx.fail("a gain in 0..4");
        });
}

}  // namespace eng
