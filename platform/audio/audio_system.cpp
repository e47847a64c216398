#include "platform/audio/audio_system.h"

#include <SDL.h>

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/audio/clip.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace eng {

// The SDL side: a queue-fed device. The mix is made on the main thread each
// frame and queued, so no source is ever read from SDL's audio thread.
struct AudioSystem::Device {
    SDL_AudioDeviceID id = 0;
    std::string name = "silent";
    bool opened_subsystem = false;

    ~Device() {
        if (id) SDL_CloseAudioDevice(id);
        if (opened_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    bool open() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        opened_subsystem = true;
        SDL_AudioSpec want{}, have{};
        want.freq = AudioClip::kSampleRate;
        want.format = AUDIO_F32SYS;
        want.channels = 1;
        want.samples = 1024;
        id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (id == 0) return false;
        const char* driver = SDL_GetCurrentAudioDriver();
        name = std::string("SDL ") + (driver ? driver : "audio");
        SDL_PauseAudioDevice(id, 0);
        return true;
    }
    // Keeps at most this much sound waiting: frames that come faster than real
    // time must not build up a lag between a punch and its thud.
    static constexpr Uint32 kMaxQueuedBytes = AudioClip::kSampleRate / 5 * sizeof(float);
    void queue(const std::vector<float>& mix) {
        if (!id || mix.empty()) return;
        if (SDL_GetQueuedAudioSize(id) > kMaxQueuedBytes) return;
        SDL_QueueAudio(id, mix.data(), static_cast<Uint32>(mix.size() * sizeof(float)));
    }
};

AudioSystem::AudioSystem(AudioConfig config) : config_(config), device_(std::make_unique<Device>()) {
    if (config_.output == AudioOutput::Auto) {
        if (!device_->open()) {
            const char* why = SDL_GetError();
            log_info(std::string("audio: no sound device (") + (why && *why ? why : "none found") +
                     "); playing silently");
            device_ = std::make_unique<Device>();
        }
    }
}

AudioSystem::~AudioSystem() = default;

bool AudioSystem::silent() const { return device_->id == 0; }
const std::string& AudioSystem::device_name() const { return device_->name; }

void AudioSystem::advance(double seconds) {
    if (seconds <= 0) return;
    // A snapshot: a source may stop another (or be destroyed) only between frames,
    // but the list must not shift under the loop either way.
    std::vector<AudioSource*> list = std::move(snapshot_);
    list.assign(AudioSource::all().begin(), AudioSource::all().end());
    if (silent() && !config_.capture) {
        for (AudioSource* s : list)
            if (s->is_playing()) s->advance(seconds);
        list.clear();
        snapshot_ = std::move(list);
        return;
    }
    owed_frames_ += seconds * AudioClip::kSampleRate;
    int frames = static_cast<int>(owed_frames_);
    owed_frames_ -= frames;
    buffer_.assign(static_cast<std::size_t>(frames), 0.0f);
    for (AudioSource* s : list)
        if (s->is_playing()) s->mix(buffer_.data(), frames, AudioClip::kSampleRate);
    for (float& x : buffer_) x = std::clamp(x, -1.0f, 1.0f);
    if (config_.capture) captured_.insert(captured_.end(), buffer_.begin(), buffer_.end());
    device_->queue(buffer_);
    list.clear();
    snapshot_ = std::move(list);
}

std::vector<AudioSource*> AudioSystem::playing() const {
    std::vector<AudioSource*> out;
    for (AudioSource* s : AudioSource::all())
        if (s->is_playing()) out.push_back(s);
    return out;
}

void AudioSystem::frame_end() {
    if (paused_ || !Engine::has_current()) return;
    advance(Engine::current().time().unscaled_delta_time);
}

void AudioSystem::pause(bool paused) {
    paused_ = paused;
    if (device_->id) SDL_PauseAudioDevice(device_->id, paused ? 1 : 0);
}

void AudioSystem::quit() { device_ = std::make_unique<Device>(); }

}  // namespace eng
