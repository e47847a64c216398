/*
 * Makes the audio types known to the content registry: clips and mixers through their own
 * registration functions, and AudioSource here, field by field, under the names that content uses
 * for its public settings.
 */
#include "platform/audio/register_audio.h"

#include "platform/audio/audio_source.h"
#include "platform/audio/clip.h"
#include "platform/audio/mixer.h"
#include "platform/content/reflect.h"

namespace eng {

void register_audio_types(Registry& r) {
    register_audio_clip(r);
    register_audio_mixer(r);
    reflect<AudioSource>(r, "AudioSource")
        .field("clip", &AudioSource::clip)
        .field("output", &AudioSource::output)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("mute", &AudioSource::mute)
        .field("play_on_awake", &AudioSource::play_on_awake);
}

}  // namespace eng
