// The synthesiser behind clip recipes: oscillators, noise, envelopes, filters
// and note lists. Everything is computed from the recipe alone (noise from its
// own seeded generator), so a clip sounds the same on every run.
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "platform/audio/clip.h"

namespace eng {

namespace {
constexpr double kTwoPi = 6.283185307179586;
}

float Envelope::level(float t, float length) const {
    if (t < 0 || t >= length) return 0;
    auto ads = [this](float x) {
        if (attack > 0 && x < attack) return x / attack;
        x -= attack;
        if (decay > 0 && x < decay) return 1 - (1 - sustain) * (x / decay);
        return sustain;
    };
    float r = std::min(release, length);
    float gate = length - r;
    if (t < gate) return ads(t);
    float at_gate = ads(gate);
    return r > 0 ? at_gate * (1 - (t - gate) / r) : 0;
}

float note_frequency(const std::string& name) {
    static const int kSemis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.empty()) throw std::invalid_argument("an empty note name");
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') throw std::invalid_argument("note \"" + name + "\": a letter A to G first");
    int semi = kSemis[letter - 'A'];
    std::size_t i = 1;
    if (i < name.size() && (name[i] == '#' || name[i] == 'b')) semi += name[i++] == '#' ? 1 : -1;
    if (i >= name.size() || name.find_first_not_of("0123456789", i) != std::string::npos || name.size() - i > 1)
        throw std::invalid_argument("note \"" + name + "\": an octave 0 to 9 after the letter (like C5 or F#4)");
    int octave = name[i] - '0';
    int midi = (octave + 1) * 12 + semi;
    return static_cast<float>(440.0 * std::pow(2.0, (midi - 69) / 12.0));
}

std::vector<Note> parse_notes(const std::string& text) {
    std::vector<Note> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i >= text.size()) break;
        std::size_t j = i;
        while (j < text.size() && !std::isspace(static_cast<unsigned char>(text[j]))) ++j;
        std::string token = text.substr(i, j - i);
        i = j;
        Note n;
        std::string name = token;
        if (auto colon = token.find(':'); colon != std::string::npos) {
            name = token.substr(0, colon);
            std::string beats = token.substr(colon + 1);
            char* end = nullptr;
            n.beats = std::strtof(beats.c_str(), &end);
            if (beats.empty() || *end != '\0' || !(n.beats > 0) || n.beats > 64)
                throw std::invalid_argument("note \"" + token + "\": beats after ':' must be a number above 0");
        }
        n.frequency = (name == "r" || name == "-") ? 0 : note_frequency(name);
        out.push_back(n);
    }
    return out;
}

float ClipLayer::length() const {
    if (notes.empty()) return duration;
    float beats = 0;
    for (auto& n : parse_notes(notes)) beats += n.beats;
    return beats * 60.0f / tempo * static_cast<float>(std::max(repeat, 1));
}

namespace {

// One oscillator sample at phase p (cycles; only the fraction counts).
float wave_at(Waveform w, double p, float duty) {
    double f = p - std::floor(p);
    switch (w) {
        case Waveform::Sine: return static_cast<float>(std::sin(kTwoPi * f));
        case Waveform::Square: return f < duty ? 1.0f : -1.0f;
        case Waveform::Triangle: return static_cast<float>(f < 0.5 ? 4 * f - 1 : 3 - 4 * f);
        case Waveform::Saw: return static_cast<float>(2 * f - 1);
        case Waveform::Noise: return 0;
    }
    return 0;
}

struct NoiseSource {
    std::uint32_t state;
    explicit NoiseSource(int seed) : state(static_cast<std::uint32_t>(seed) * 2654435761u + 1u) {}
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// A tone or noise burst of `length` seconds into out[first...], sliding in
// pitch from f0 to f1.
void render_voice(const ClipLayer& l, float f0, float f1, float length, float sound_length, std::size_t first,
                  std::vector<float>& out, NoiseSource& noise) {
    const double rate = AudioClip::kSampleRate;
    auto frames = static_cast<std::size_t>(length * rate);
    if (out.size() < first + frames) out.resize(first + frames, 0.0f);
    double phase = 0;
    float lp = 0, hp_lp = 0;
    const float lp_a = l.lowpass > 0 ? static_cast<float>(1 - std::exp(-kTwoPi * l.lowpass / rate)) : 1.0f;
    const float hp_a = l.highpass > 0 ? static_cast<float>(1 - std::exp(-kTwoPi * l.highpass / rate)) : 0.0f;
    for (std::size_t k = 0; k < frames; ++k) {
        float t = static_cast<float>(k / rate);
        float env = l.envelope.level(t, sound_length);
        if (t >= sound_length) break;
        float x;
        if (l.wave == Waveform::Noise) {
            x = noise.next();
        } else {
            double f = f0;
            if (f1 > 0 && f1 != f0) f = f0 * std::pow(static_cast<double>(f1) / f0, t / length);
            if (l.vibrato > 0) f *= std::pow(2.0, l.vibrato / 12.0 * std::sin(kTwoPi * 5.5 * t));
            x = wave_at(l.wave, phase, l.duty);
            phase += f / rate;
        }
        lp += lp_a * (x - lp);
        x = lp;
        if (hp_a > 0) {
            hp_lp += hp_a * (x - hp_lp);
            x -= hp_lp;
        }
        out[first + k] += x * env * l.volume;
    }
}

// Walks the voices of one layer (a tone or noise burst, or each sounding note
// of a melody) in the order they are rendered. Rendering and counting share
// this walk, so a clip's length worked out without its samples is exactly the
// length its samples will have.
template <class Voice>
void for_each_voice(const ClipLayer& l, Voice&& voice) {
    const double rate = AudioClip::kSampleRate;
    if (l.notes.empty()) {
        voice(l.frequency, l.frequency_end, l.duration, l.duration, static_cast<std::size_t>(l.start * rate));
        return;
    }
    auto notes = parse_notes(l.notes);
    double at = l.start;
    const double beat = 60.0 / l.tempo;
    for (int r = 0; r < std::max(l.repeat, 1); ++r)
        for (auto& n : notes) {
            double len = n.beats * beat;
            if (n.frequency > 0) {
                float sounding = static_cast<float>(len * l.legato);
                float slide_to = l.frequency_end > 0 ? n.frequency * l.frequency_end / l.frequency : 0;
                voice(n.frequency, slide_to, static_cast<float>(len), sounding, static_cast<std::size_t>(at * rate));
            }
            at += len;
        }
}

}  // namespace

// Renders one layer, added into `out` (grown as needed).
void render_layer(const ClipLayer& l, std::vector<float>& out) {
    NoiseSource noise(l.seed);
    for_each_voice(l, [&](float f0, float f1, float length, float sounding, std::size_t first) {
        render_voice(l, f0, f1, length, sounding, first, out, noise);
    });
}

// The samples render_layer would leave in an empty buffer, without rendering.
std::size_t layer_frames(const ClipLayer& l) {
    std::size_t end = 0;
    for_each_voice(l, [&](float, float, float length, float, std::size_t first) {
        end = std::max(end, first + static_cast<std::size_t>(length * static_cast<double>(AudioClip::kSampleRate)));
    });
    return end;
}

}  // namespace eng
