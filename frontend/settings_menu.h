#pragma once
// The settings panel's stepped sliders: the effects level, the music level and
// the graphics level, each 0..3, moved a step at a time by buttons (each
// passes the step written on it) or by dragging the slider itself. Each time
// the panel is enabled it reads the three saved levels (missing: 2), shows
// them and writes them back, and sets the mixer:
//
//   mixer "Sfx" and "Music" = level × 25 − 60 dB   (0: −60, 1: −35, 2: −10, 3: +15)
//
// The sound player sets the same two parameters at its start from the same
// keys by its own rule (audio_manager.h); both are kept as they are. A saved
// level outside 0..3 is shown and applied as read (the mixer keeps its
// decibels in range) until a step moves it, which lands it inside 0..3.
// "GraphicsLevel" is this menu's own: it is saved and shown, and the engine's
// quality level is the settings panel's quality buttons' (settings_manager.h).
// Writes are left to the store's own commit at the end of the frame.
#include <memory>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace eng {
class AudioMixer;
class Registry;
class Slider;
}  // namespace eng

namespace rumble {

class SettingsMenu : public eng::Component {
public:
    std::shared_ptr<const eng::AudioMixer> m_Audio;  // exposes "Sfx" and "Music"
    eng::Ref<eng::Slider> SfxSlider;
    eng::Ref<eng::Slider> MusicSlider;
    eng::Ref<eng::Slider> GraphicsSlider;
    int sfx = 0;
    int music = 0;
    int GraphicsLevel = 0;

    // Buttons: each adds its step to one level, kept within 0..3.
    void Sfx(int Add);
    void Music(int Add);
    void Set_Graphics(int Add);
    void default1();

    static float LevelToDecibels(int level);

protected:
    void on_enable() override;
    void on_disable() override;

private:
    void ShowSfx();
    void ShowMusic();
    void ShowGraphics();
    void SetMixer(const char* parameter, int level);
    void Listen(const eng::Ref<eng::Slider>& slider, void (SettingsMenu::*step)(int), int SettingsMenu::*level,
                int& token);
    void StopListening(const eng::Ref<eng::Slider>& slider, int& token);
    int sfx_token_ = -1, music_token_ = -1, graphics_token_ = -1;
    bool said_no_mixer_ = false;
};

void register_settings_menu(eng::Registry& registry);

}  // namespace rumble
