/*
 * Links a sound record from the scene to the audio source that plays it. SetSource copies clip,
 * group and loop flag once, while Play copies volume and pitch before each start, so a change to
 * those two is heard at the next play.
 */
#include "frontend/sound.h"

#include "platform/audio/audio_source.h"
#include "platform/content/reflect.h"

namespace rumble {

void Sound::SetSource(eng::AudioSource* _source) {
    source = _source;
    // A null source is stored too, and from then on Play and Stop do nothing.
    if (!_source) return;
    _source->clip = clip;
    _source->output = mixer;
    _source->loop = loop;
}

void Sound::Play() {
    if (!source) return;  // before the manager's first frame there is none yet
    source->volume = volume;
    source->pitch = pitch;
    source->play();
}

void Sound::Stop() {
    if (source) source->stop();
}

void register_sound(eng::Registry& registry) {
    eng::reflect_record<Sound>(registry, "Sound")
        .field("name", &Sound::name)
        .field("clip", &Sound::clip)
        .field("mixer", &Sound::mixer)
        .field("volume", &Sound::volume)
        .field("pitch", &Sound::pitch)
        .field("loop", &Sound::loop)
        .field("source", &Sound::source)
        .check([](const Sound& s, eng::DecodeContext& ctx) {
            if (!s.clip) ctx.fail("a \"clip\" for the sound \"" + s.name + "\" (a record without one plays nothing)");
            if (!s.mixer)
                ctx.fail("a \"mixer\" group for the sound \"" + s.name +
                         "\" (without one it ignores the player's music and effect volumes)");
        });
}

}  // namespace rumble
