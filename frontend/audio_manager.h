#pragma once
// The game's one sound player. Made by the launch scene and kept across scene
// switches; a manager that arrives with a later scene destroys its whole
// object. Everyone plays sounds through AudioManager::instance by name:
//
//   "MainMenu" "Game"                      looping tunes
//   "Btn1Sound" "Btn2Sound" "Btn3Sound" "Back"   buttons
//   "Purchased" "Buywarning"               shop and rewards
//   "StarVoice" "StarVoice2" "NextBtn"     the end-of-match stars
//   "YouWin" "YouLose" "Falling" "Hits" "Pits"   the match
//
// The launch scene must hold a record for each name that is to be heard. The
// four random groups play one member drawn from the gameplay random source.
//
// On its first frame it sets the mixer's "Sfx" and "Music" parameters from the
// saved levels ("Sfx", "Music", 0..3, default 3) as level × 25 − 80 dB, and
// makes one child object with an AudioSource per record.
#include <memory>
#include <string>
#include <vector>

#include "frontend/sound.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/single_instance.h"

namespace eng {
class AudioMixer;
class Registry;
}  // namespace eng

namespace rumble {

class AudioManager : public eng::Component {
public:
    static eng::Ref<AudioManager> instance;
    static constexpr eng::LaterCopy kLaterCopy = eng::LaterCopy::RemovesObject;

    std::vector<Sound> sounds;  // the named sounds
    std::vector<Sound> _randomSoundsOnhit;
    std::vector<Sound> _onWinSounds;
    std::vector<Sound> _onGameStartSounds;
    std::vector<Sound> _randomBulletSound;
    std::shared_ptr<const eng::AudioMixer> mixer;  // exposes "Sfx" and "Music"

    AudioManager();

    // The first record of `sounds` with exactly this name (letter case counts);
    // nothing when there is none.
    void PlaySound(std::string _name);
    void StopSound(std::string _name);
    // The names of the named sounds playing now, in their order (for scripts
    // and the page that check what a player hears).
    std::vector<std::string> playing_names() const;

    void PlayRandomSoundForKill();
    void PlayRandomWinSound();
    void PlayRandomGameStartSound();
    void PlayRandomBulletSound();

    // Decibels for a saved level: 0 → −80, 1 → −55, 2 → −30, 3 → −5.
    static float LevelToDecibels(int level);

protected:
    void awake() override;
    void start() override;

private:
    Sound* Find(const std::string& _name);
    void MakeSources(std::vector<Sound>& group, const std::string& prefix);
    static void PlayRandom(std::vector<Sound>& group);
};

void register_audio_manager(eng::Registry& registry);

}  // namespace rumble
