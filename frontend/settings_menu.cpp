/*
 * Keeps three stepped levels in agreement between a slider, a saved key and, for the two sound
 * levels, a mixer parameter. Button steps and slider drags both end in Sfx, Music or Set_Graphics,
 * which change the field through stepped and hand it to the matching Show method. Enabling pushes
 * the saved values out before it listens to the sliders; disabling detaches through the tokens
 * kept since then.
 */
#include "frontend/settings_menu.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/mixer.h"
#include "platform/content/reflect.h"
#include "platform/core/log.h"
#include "platform/core/missing_reference.h"
#include "platform/ui/slider.h"
#include "progression/saved_keys.h"

using namespace eng;

namespace rumble {

namespace {
constexpr int kTop = 3;
// Any step, even 0, brings an outside level back in range: 7 with add -1 is 6, clamped to 3.
int stepped(int level, int add) {
    // Wide: a damaged save near the int limits must not overflow.
    return static_cast<int>(std::clamp(static_cast<long long>(level) + add, 0LL, static_cast<long long>(kTop)));
}
// A notifying write would call the listener added by Listen, whose step ends in this same function
// again.
void show(const Ref<Slider>& slider, int level) {
    if (slider) slider->set_value_without_notify(static_cast<float>(level));
}
}  // namespace

// Multiplies in long long because a saved level arrives here unclamped, and 25 times a large int
// would overflow.
float SettingsMenu::LevelToDecibels(int level) { return static_cast<float>(static_cast<long long>(level) * 25 - 60); }

void SettingsMenu::on_enable() {
    // Runs before the sliders are listened to, so a drag is measured against the loaded level and
    // not the field's old value.
    default1();
    Listen(SfxSlider, &SettingsMenu::Sfx, &SettingsMenu::sfx, sfx_token_);
    Listen(MusicSlider, &SettingsMenu::Music, &SettingsMenu::music, music_token_);
    Listen(GraphicsSlider, &SettingsMenu::Set_Graphics, &SettingsMenu::GraphicsLevel, graphics_token_);
}

void SettingsMenu::on_disable() {
    StopListening(SfxSlider, sfx_token_);
    StopListening(MusicSlider, music_token_);
    StopListening(GraphicsSlider, graphics_token_);
}

// A drag moves the level as far as the steps it covers; the menu is reached
// by handle, so a slider that outlives it calls nothing.
void SettingsMenu::Listen(const Ref<Slider>& slider, void (SettingsMenu::*step)(int), int SettingsMenu::*level,
                          int& token) {
    // A token of 0 or more means a listener is already attached, so a repeated call adds no second
    // one.
    if (!slider || token >= 0) return;
    Ref<SettingsMenu> self = this;
    token = slider->on_value_changed.add_listener([self, step, level](float value) {
        if (SettingsMenu* menu = self.get()) {
            // The slider reports a position but the step methods take a difference: from level 1,
            // a value of 3 gives 2, and 1.4 rounds to 1 and gives 0. The difference is bounded
            // before it is narrowed to int.
            const long long by = std::llround(value) - static_cast<long long>(menu->*level);
            (menu->*step)(static_cast<int>(std::clamp(by, -1000LL, 1000LL)));
        }
    });
}

void SettingsMenu::StopListening(const Ref<Slider>& slider, int& token) {
    if (slider && token >= 0) slider->on_value_changed.remove_listener(token);
    // Cleared even when the slider is gone, or the next Listen would take the old token for a live
    // listener and attach nothing.
    token = -1;
}

void SettingsMenu::SetMixer(const char* parameter, int level) {
    if (m_Audio) {
        m_Audio->set_float(parameter, LevelToDecibels(level));
    } else if (!said_no_mixer_) {
        // Stays set, so the message appears once per menu however many steps follow.
        said_no_mixer_ = true;
        log_missing_reference(*this, "m_Audio", "the effects and music levels are saved but not heard");
    }
}

void SettingsMenu::ShowSfx() {
    show(SfxSlider, sfx);
    saved::Sfx().set(sfx);
    SetMixer("Sfx", sfx);
}

void SettingsMenu::ShowMusic() {
    show(MusicSlider, music);
    saved::Music().set(music);
    SetMixer("Music", music);
}

void SettingsMenu::ShowGraphics() {
    show(GraphicsSlider, GraphicsLevel);
    saved::GraphicsLevel().set(GraphicsLevel);
}

void SettingsMenu::default1() {
    sfx = saved::Sfx().get_or(saved::kSoundLevelDefaultSliderMenu);
    music = saved::Music().get_or(saved::kSoundLevelDefaultSliderMenu);
    GraphicsLevel = saved::GraphicsLevel().get();
    ShowSfx();
    ShowMusic();
    ShowGraphics();
}

void SettingsMenu::Sfx(int Add) {
    sfx = stepped(sfx, Add);
    ShowSfx();
}

void SettingsMenu::Music(int Add) {
    music = stepped(music, Add);
    log_info("Music" + std::to_string(music));
    ShowMusic();
}

void SettingsMenu::Set_Graphics(int Add) {
    GraphicsLevel = stepped(GraphicsLevel, Add);
    ShowGraphics();
}

void register_settings_menu(Registry& registry) {
    reflect<SettingsMenu>(registry, "SettingsMenu")
        .field("m_Audio", &SettingsMenu::m_Audio)
        .field("SfxSlider", &SettingsMenu::SfxSlider)
        .field("MusicSlider", &SettingsMenu::MusicSlider)
        .field("GraphicsSlider", &SettingsMenu::GraphicsSlider)
        .field("sfx", &SettingsMenu::sfx)
        .field("music", &SettingsMenu::music)
        .field("GraphicsLevel", &SettingsMenu::GraphicsLevel)
        .method("Sfx", &SettingsMenu::Sfx)
        .method("Music", &SettingsMenu::Music)
        .method("Set_Graphics", &SettingsMenu::Set_Graphics)
        .method("default1", &SettingsMenu::default1);
}

}  // namespace rumble
