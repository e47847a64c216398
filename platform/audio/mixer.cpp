/*
 * Keeps the mixer's four decibel parameters and turns them into linear gains for its groups. Names
 * are resolved to positions in kParameters, and the same positions index db_. The setters are
 * const and write mutable state, so each holder of a shared mixer sees a change at its next gain
 * query.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/content/reflect.h"

namespace eng {

float db_to_gain(float db) { return db <= AudioMixer::kSilenceDb ? 0.0f : std::pow(10.0f, db / 20.0f); }

int AudioMixer::index_of(std::string_view parameter) {
    for (std::size_t i = 0; i < kParameters.size(); ++i)
        if (parameter == kParameters[i]) return static_cast<int>(i);
    return -1;
}

bool AudioMixer::set_float(std::string_view parameter, float db) const {
    int i = index_of(parameter);
    // NaN is refused here because std::clamp would pass it through.
    if (i < 0 || std::isnan(db)) return false;
    db_[i] = std::clamp(db, kSilenceDb, kMaxDb);
    return true;
}

bool AudioMixer::get_float(std::string_view parameter, float* out) const {
    int i = index_of(parameter);
    if (i < 0) return false;
    // A null `out` is allowed and just asks whether the name exists.
    if (out) *out = db_[i];
    return true;
}

bool AudioMixer::clear_float(std::string_view parameter) const {
    int i = index_of(parameter);
    if (i < 0) return false;
    db_[i] = 0;
    return true;
}

float AudioMixer::group_gain(MixerGroupKind group) const {
    auto pair = [this](int level, int on_off) {
        // Each parameter is tested alone, since the sum could hide a switched-off one: +20 and -80
        // make -60 dB, still a gain of 0.001.
        if (db_[level] <= kSilenceDb || db_[on_off] <= kSilenceDb) return 0.0f;
        return db_to_gain(db_[level] + db_[on_off]);
    };
    switch (group) {
        case MixerGroupKind::Master: return 1;
        // These indices follow the order of kParameters, so reordering the names means changing
        // them too.
        case MixerGroupKind::Effects: return pair(0, 1);
        case MixerGroupKind::Music: return pair(2, 3);
    }
    return 1;
}

std::shared_ptr<const AudioMixerGroup> AudioMixerGroup::of(std::shared_ptr<const AudioMixer> mixer,
                                                          MixerGroupKind group) {
    auto g = std::make_shared<AudioMixerGroup>();
    g->mixer = std::move(mixer);
    g->group = group;
    return g;
}

void register_audio_mixer(Registry& r) {
    reflect_asset<AudioMixer>(r, "AudioMixer").field("name", &AudioMixer::name);
    reflect_asset<AudioMixerGroup>(r, "AudioMixerGroup")
        .field("mixer", &AudioMixerGroup::mixer)
        .field("group", &AudioMixerGroup::group)
        .check([](const AudioMixerGroup& g, DecodeContext& ctx) {
            if (!g.mixer) ctx.fail("a group with its \"mixer\" (the path of an AudioMixer asset)");
        });
}

}  // namespace eng
