#pragma once
// The game's mixer: two groups, music and effects, under a master output, and
// four exposed decibel parameters. Two panels write them: the slider panel
// writes "Sfx" and "Music" (levels), the on/off panel "SfxVolume" and
// "MusicVolume" (0 dB on, -80 dB off). Both must hold for a group to sound, so
// each group's gain is the sum of its two parameters, taken as decibels:
//
//   effects gain = 10^((Sfx + SfxVolume) / 20)
//   music gain   = 10^((Music + MusicVolume) / 20)
//
// and a group with either of its parameters at -80 dB or below is silent
// (whatever the other says: switched off means off). Parameters are kept in
// -80..+20 dB and start at 0 dB.
//
// A mixer is a content asset ({"type": "AudioMixer"}) and its groups are assets
// naming it ({"type": "AudioMixerGroup", "mixer": "audio/mixer/GameMixer.json",
// "group": "Music"}). The parameters are live state shared by everyone who
// holds the mixer, so they can be set through the read-only handle content
// hands out.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/content/codecs.h"

namespace eng {

enum class MixerGroupKind { Master, Music, Effects };
template <>
struct EnumNames<MixerGroupKind> {
    static constexpr std::array names{"Master", "Music", "Effects"};
};

class AudioMixer {
public:
    static constexpr float kSilenceDb = -80;
    static constexpr float kMaxDb = 20;
    static constexpr std::array<const char*, 4> kParameters{"Sfx", "SfxVolume", "Music", "MusicVolume"};

    std::string name = "GameMixer";

    // False (and nothing changes) for a name the mixer does not expose; the
    // value is clamped to -80..+20 dB.
    bool set_float(std::string_view parameter, float db) const;
    bool get_float(std::string_view parameter, float* out) const;
    bool clear_float(std::string_view parameter) const;  // back to 0 dB

    float group_gain(MixerGroupKind group) const;  // linear, 0 when silent

private:
    static int index_of(std::string_view parameter);
    mutable std::array<float, 4> db_{0, 0, 0, 0};
};

struct AudioMixerGroup {
    using IsRecord = std::true_type;
    std::shared_ptr<const AudioMixer> mixer;
    MixerGroupKind group = MixerGroupKind::Master;
    float gain() const { return mixer ? mixer->group_gain(group) : 1.0f; }

    static std::shared_ptr<const AudioMixerGroup> of(std::shared_ptr<const AudioMixer> mixer, MixerGroupKind group);
};

// Decibels to a linear factor: -80 dB and below is 0.
float db_to_gain(float db);

void register_audio_mixer(Registry& r);

}  // namespace eng
