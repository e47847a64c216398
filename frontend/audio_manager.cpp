/*
 * Gives every sound record an AudioSource of its own and plays the records by name or by random
 * draw. start sends the saved levels to the mixer, then MakeSources attaches the sources. After
 * that, PlaySound and StopSound go through Find, which searches `sounds` alone, while the
 * PlayRandom functions each draw from one of the other groups. Other code reaches all this through
 * the static instance, claimed in awake.
 */
#include "frontend/audio_manager.h"

#include "platform/audio/audio_source.h"
#include "platform/audio/mixer.h"
#include "platform/content/reflect.h"
#include "platform/core/engine.h"
#include "platform/core/missing_reference.h"
#include "platform/core/random.h"
#include "platform/core/statics.h"
#include "progression/saved_keys.h"

using namespace eng;

namespace rumble {

Ref<AudioManager> AudioManager::instance;

AudioManager::AudioManager() = default;

void AudioManager::awake() { claim_single_instance(*this, instance); }

// A level of 100,000,000 gives 2,500,000,000, past a 32-bit int but well within long long.
float AudioManager::LevelToDecibels(int level) {
    // Wide, so a damaged save cannot overflow; the mixer keeps the result in range.
    return static_cast<float>(static_cast<long long>(level) * 25 - 80);
}

void AudioManager::start() {
    // Without a mixer only the levels are lost; the sources below are still made.
    if (mixer) {
        mixer->set_float("Sfx", LevelToDecibels(saved::Sfx().get()));
        mixer->set_float("Music", LevelToDecibels(saved::Music().get()));
    } else {
        log_missing_reference(*this, "mixer", "the saved music and effect levels are not applied");
    }
    MakeSources(sounds, "Sound_");
    MakeSources(_randomSoundsOnhit, "Sound1_");
    MakeSources(_onWinSounds, "Sound2_");
    MakeSources(_onGameStartSounds, "Sound2_");
    MakeSources(_randomBulletSound, "Sound2_");
}

// Takes the group by reference because SetSource must reach the stored records, not copies. A
// first record named "Game" under "Sound_" gets the child "Sound_0_Game".
void AudioManager::MakeSources(std::vector<Sound>& group, const std::string& prefix) {
    for (std::size_t i = 0; i < group.size(); ++i) {
        Object* child = engine().create_object(prefix + std::to_string(i) + "_" + group[i].name, &object());
        group[i].SetSource(child->add_component<AudioSource>());
    }
}

// The pointer leads into `sounds`, so it holds only until that list is resized.
Sound* AudioManager::Find(const std::string& _name) {
    for (auto& s : sounds)
        if (s.name == _name) return &s;
    return nullptr;
}

std::vector<std::string> AudioManager::playing_names() const {
    std::vector<std::string> names;
    for (const Sound& s : sounds)
        if (const AudioSource* source = s.source.get(); source && source->is_playing()) names.push_back(s.name);
    return names;
}

// A name without a record is ignored silently.
void AudioManager::PlaySound(std::string _name) {
    if (Sound* s = Find(_name)) s->Play();
}

void AudioManager::StopSound(std::string _name) {
    if (Sound* s = Find(_name)) s->Stop();
}

// An empty group plays nothing. The index relies on range leaving out its upper end: four records
// must draw 0 to 3.
void AudioManager::PlayRandom(std::vector<Sound>& group) {
    if (group.empty()) return;
    group[static_cast<std::size_t>(eng::random().range(0, static_cast<int>(group.size())))].Play();
}

void AudioManager::PlayRandomSoundForKill() { PlayRandom(_randomSoundsOnhit); }
void AudioManager::PlayRandomWinSound() { PlayRandom(_onWinSounds); }
void AudioManager::PlayRandomGameStartSound() { PlayRandom(_onGameStartSounds); }
void AudioManager::PlayRandomBulletSound() { PlayRandom(_randomBulletSound); }

void register_audio_manager(Registry& registry) {
    // The static handle outlives any one manager, so it is cleared with the other statics.
    on_reset_statics("rumble::AudioManager", [] { AudioManager::instance.reset(); });
    register_sound(registry);
    reflect<AudioManager>(registry, "AudioManager")
        .field("sounds", &AudioManager::sounds)
        .field("_randomSoundsOnhit", &AudioManager::_randomSoundsOnhit)
        .field("_onWinSounds", &AudioManager::_onWinSounds)
        .field("_onGameStartSounds", &AudioManager::_onGameStartSounds)
        .field("_randomBulletSound", &AudioManager::_randomBulletSound)
        .field("mixer", &AudioManager::mixer);
}

}  // namespace rumble
