#pragma once
// Registers AudioSource, the AudioClip recipe asset (with its ClipLayer and
// Envelope records), AudioMixer and AudioMixerGroup with their content names.
//
// Content field names:
//   AudioSource      clip, output, volume, pitch, loop, mute, play_on_awake
//   AudioClip        name, gain, length, seamless, layers
//   ClipLayer        wave, frequency, frequency_end, start, duration, volume,
//                    envelope, lowpass, highpass, duty, vibrato, notes, tempo,
//                    legato, repeat, seed
//   Envelope         attack, decay, sustain, release
//   AudioMixer       name
//   AudioMixerGroup  mixer, group ("Master", "Music", "Effects")
namespace eng {

class Registry;
void register_audio_types(Registry& r);

}  // namespace eng
