#pragma once
// A sound player on an object. The audio system advances every playing source
// each frame by real time (so a paused game's time scale does not bend sounds):
// a looping source wraps around its clip, any other stops at its clip's end.
// Pitch is the playback rate (2 plays an octave up and twice as fast).
//
// A source plays only while its object is active and it is enabled: play() on a
// disabled one does nothing, and disabling a playing one stops it.
//
// Content: {"type": "AudioSource", "clip": "audio/Hits.json",
//           "output": "audio/mixer/Sfx.json", "volume": 0.7, "loop": false}
#include <memory>
#include <vector>

#include "platform/audio/clip.h"
#include "platform/audio/mixer.h"
#include "platform/core/component.h"

namespace eng {

class AudioSource : public Component {
public:
    std::shared_ptr<const AudioClip> clip;
    std::shared_ptr<const AudioMixerGroup> output;  // none: straight to the master output
    float volume = 1;                               // 0..1
    float pitch = 1;                                // 0..3
    bool loop = false;
    bool mute = false;
    bool play_on_awake = false;  // play the clip each time the source is enabled

    ~AudioSource() override;

    // Starts the clip from its beginning (again, if it was playing).
    void play();
    void stop();  // stops the clip and every one-shot
    // The clip, or any one-shot, is sounding.
    bool is_playing() const;
    // Plays `clip` once over whatever this source plays, at volume × scale,
    // through the same output; several may overlap. Does not touch `clip`.
    void play_one_shot(std::shared_ptr<const AudioClip> shot, float volume_scale = 1);

    float time() const;  // seconds into the clip
    void set_time(float seconds);

    // The gain this source reaches the output with now: volume × group gain.
    float effective_gain() const;

    // The audio system's side: moves every voice on by `seconds` and, when `out`
    // is given, adds `frames` samples of sound to it (mono, at `rate`).
    void advance(double seconds);
    void mix(float* out, int frames, int rate);

    // Every source that exists, in creation order.
    static const std::vector<AudioSource*>& all();

protected:
    void awake() override;
    void on_enable() override;
    void on_disable() override;

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        double position = 0;  // in samples of the clip
        float volume = 1;
        bool loop = false;
    };
    bool step_voice(Voice& v, double samples) const;  // false once it ended
    void registered();
    Voice main_;
    bool playing_ = false;
    std::vector<Voice> shots_;
    bool listed_ = false;
};

}  // namespace eng
