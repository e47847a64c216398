#pragma once
// One playable sound, configured in the scene: what it plays, through which
// mixer group, how loud and fast, whether it loops. The audio manager gives
// each record a source of its own at start-up, so different sounds overlap.
#include <memory>
#include <string>
#include <type_traits>

#include "platform/core/handle.h"

namespace eng {
class AudioClip;
class AudioSource;
struct AudioMixerGroup;
class Registry;
}  // namespace eng

namespace rumble {

struct Sound {
    using IsRecord = std::true_type;

    std::string name;  // what PlaySound and StopSound look for, exactly
    std::shared_ptr<const eng::AudioClip> clip;
    std::shared_ptr<const eng::AudioMixerGroup> mixer;  // effects or music
    float volume = 0.7f;  // applied at every play
    float pitch = 1;      // applied at every play
    bool loop = false;
    eng::Ref<eng::AudioSource> source;  // made by the audio manager at start-up

    // Keeps the source and gives it this record's clip, group and loop flag.
    void SetSource(eng::AudioSource* _source);
    void Play();  // volume and pitch from the record, then start
    void Stop();
};

void register_sound(eng::Registry& registry);

}  // namespace rumble
