#pragma once
// The audio system: at the end of every frame it moves every playing source on
// by the frame's real time and sends the mix to the output device.
//
// The output is SDL2 audio when a device opens, else a silent device that
// still advances every source, so tests and headless runs can ask what is
// playing. Headless runs and tests ask for the silent device outright (CI has
// no sound card). While the app is in the background, sound stops advancing.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/system.h"

namespace eng {

class AudioSource;

enum class AudioOutput {
    Auto,    // SDL2 audio if a device opens, else silent
    Silent,  // never touch the sound card
};

struct AudioConfig {
    AudioOutput output = AudioOutput::Auto;
    // Keep what was mixed (mono floats, 44100 Hz), for tests and tools. Mixing
    // costs time, so the silent device only mixes when capturing.
    bool capture = false;
};

class AudioSystem : public System {
public:
    explicit AudioSystem(AudioConfig config = {});
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    bool silent() const;
    const std::string& device_name() const;  // "silent" or SDL's driver and device

    // Moves every source on by `seconds` of sound (the frame end does this with
    // the frame's real time).
    void advance(double seconds);

    // Sources sounding now, in creation order.
    std::vector<AudioSource*> playing() const;

    const std::vector<float>& captured() const { return captured_; }
    void clear_captured() { captured_.clear(); }

    void frame_end() override;
    void pause(bool paused) override;
    void quit() override;

private:
    struct Device;
    AudioConfig config_;
    std::unique_ptr<Device> device_;
    std::vector<float> captured_;
    std::vector<float> buffer_;
    std::vector<AudioSource*> snapshot_;  // room for advance's list, empty between calls
    double owed_frames_ = 0;
    bool paused_ = false;
};

}  // namespace eng
