#pragma once
// Audio clips are recipes in content, rendered to samples the first time they
// are played (mono, 44100 Hz, floats in -1..1): a scene full of sounds loads
// without synthesising the ones it never plays. No sound files: every sound is
// made of layers.
//
//   {"type": "AudioClip", "gain": 0.9, "layers": [
//     {"wave": "sine", "frequency": 140, "frequency_end": 45, "duration": 0.16,
//      "envelope": {"attack": 0.002, "decay": 0.09, "sustain": 0.15, "release": 0.05}},
//     {"wave": "noise", "duration": 0.04, "lowpass": 1500, "volume": 0.5},
//     {"wave": "square", "notes": "C5:0.5 E5:0.5 G5:0.5 C6:2", "tempo": 150, "start": 0.1, "volume": 0.3}
//   ]}
//
// A layer is a tone (frequency, optionally sliding exponentially to
// frequency_end over its duration), a noise burst (wave "noise"; lowpass and
// highpass in Hz shape it), or a melody when "notes" is given: space-separated
// notes "C5:1" (name, optional #/b, octave, then beats; ":1" may be left out),
// "r:1" a rest, played at "tempo" beats per minute, each note shaped by the
// envelope and sounding for "legato" of its length, the whole "repeat" times.
// Layers start at "start" seconds and add up; "gain" scales the sum, which is
// then kept in -1..1.
//
// "length" (seconds) fixes the clip's length; 0 means until the last layer
// ends. A looping tune sets its length to whole bars and "seamless": true,
// which folds whatever rings past the end back onto the start, so the loop
// point cannot click.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/codecs.h"

namespace eng {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };
template <>
struct EnumNames<Waveform> {
    static constexpr std::array names{"sine", "square", "triangle", "saw", "noise"};
};

// Attack-decay-sustain-release, in seconds; sustain is a level in 0..1. The
// release starts `release` seconds before the end of the note or layer.
struct Envelope {
    using IsRecord = std::true_type;
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.8f;
    float release = 0.05f;
    float level(float t, float length) const;  // 0..1 at t seconds into a sound of `length`
};

struct Note {
    float frequency = 0;  // 0: a rest
    float beats = 1;
};
// "C5:1 r:0.5 F#4" → notes; throws std::invalid_argument naming the bad token.
std::vector<Note> parse_notes(const std::string& text);
float note_frequency(const std::string& name);  // "A4" → 440; throws on a bad name

struct ClipLayer {
    using IsRecord = std::true_type;
    Waveform wave = Waveform::Sine;
    float frequency = 440;
    float frequency_end = 0;  // 0: no slide
    float start = 0;
    float duration = 0.2f;    // tones and noise; melodies take their notes' length
    float volume = 1;
    Envelope envelope{};
    float lowpass = 0;        // Hz; 0: off
    float highpass = 0;       // Hz; 0: off
    float duty = 0.5f;        // square waves
    float vibrato = 0;        // semitones of a 5.5 Hz wobble
    std::string notes;
    float tempo = 120;
    float legato = 0.9f;
    int repeat = 1;
    int seed = 1;             // noise

    float length() const;     // seconds this layer sounds, from its start
};

class AudioClip {
public:
    static constexpr int kSampleRate = 44100;

    std::string name;
    float gain = 1;
    float length_seconds = 0;
    bool seamless = false;
    std::vector<ClipLayer> layers;

    // A clip made of samples in code (tests, tools).
    static std::shared_ptr<AudioClip> from_samples(std::vector<float> samples, std::string name = "");

    // Renders the recipe now. A clip is rendered the first time its samples
    // are mixed, so a run on the silent device never pays for synthesis.
    void render() const;
    bool rendered() const { return rendered_; }
    const std::vector<float>& samples() const;  // renders first if needed
    // The length the samples have, worked out from the recipe when they are
    // not rendered yet (playing and timing a clip need no samples).
    std::size_t sample_count() const;
    float length() const { return static_cast<float>(sample_count()) / kSampleRate; }

private:
    // Rendering is a cache of the recipe: filled once, then read-only.
    mutable std::vector<float> samples_;
    mutable bool rendered_ = false;
    mutable std::size_t count_ = 0;
    mutable bool counted_ = false;
};

void register_audio_clip(Registry& r);

}  // namespace eng
