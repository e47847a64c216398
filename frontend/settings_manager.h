#pragma once
// The settings panel's switches: effects on or off, music on or off, and one
// button per quality level. Every time the panel is enabled it applies and
// saves the three saved choices again (and plays its click), so they take
// effect at the start of every scene that holds the panel, shown or not.
//
//   effects  mixer "SfxVolume"   0 dB on, -80 dB off   saved "SfxOn"   1/0
//   music    mixer "MusicVolume" 0 dB on, -80 dB off   saved "MusicOn" 1/0
//   quality  the device's quality level (the window draws by it)  "Quality"
//
// The switches keep their on/off under keys of their own: "Sfx" and "Music"
// are the levels the slider menu (settings_menu.h) and the sound player
// read, and a switch saved there would read as a level (on = 1 would start
// the effects at -55 dB). The mixer adds each group's level to its switch,
// so the two never undo each other. A switch reads as on unless saved 0,
// the same test whether the panel is opening or the switch is pressed.
//
// A quality level past the last quality button or the engine's last level is
// taken as the last (below 0 as 0), applied and saved so. Every write is saved
// at once. With `turnOff` the panel hides itself at the end of its first
// frame (the choices applied) and shows whole when opened again.
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/sequence.h"

namespace eng {
class AudioClip;
class AudioMixer;
class CanvasGroup;
class Image;
class Registry;
struct Sprite;
}  // namespace eng

namespace rumble {

class SettingsManager : public eng::Component {
public:
    std::shared_ptr<const eng::Sprite> _OnBtnSprite;   // the chosen button's picture
    std::shared_ptr<const eng::Sprite> _OffBtnSprite;  // the others'
    std::vector<eng::Ref<eng::Image>> sfxImage;        // 0: on, 1: off
    std::vector<eng::Ref<eng::Image>> musicImage;      // 0: on, 1: off
    std::vector<eng::Ref<eng::Image>> QualityImage;    // one per quality level
    std::shared_ptr<const eng::AudioMixer> _mixer;     // exposes "SfxVolume" and "MusicVolume"
    std::shared_ptr<const eng::AudioClip> _ac;         // played as the music choice is applied
    eng::Ref<eng::CanvasGroup> _cg;                    // this panel's group
    bool turnOff = false;

    // Buttons.
    void SetQuality(int q);
    void SwithcSFX();
    void SwithcMusic();

    void Init();
    void SetSFX(bool on);
    void SetMusic(bool on);
    void SetHighlight(const std::vector<eng::Ref<eng::Image>>& images, int i);

    // The highest level SetQuality takes: the last quality button's, or the
    // engine's last level if that comes first.
    int HighestQuality() const;

protected:
    void on_enable() override;
    void start() override;

private:
    eng::Sequence TurnOffCo();
    void SetVolume(const char* parameter, bool on);
    bool said_no_source_ = false, said_no_mixer_ = false;
};

// The saved quality level on the device, within the engine's levels, for
// the game's start: the splash, and a match started straight from the
// command line, draw at the chosen level before any panel opens.
void apply_saved_quality();

void register_settings_manager(eng::Registry& registry);

}  // namespace rumble
