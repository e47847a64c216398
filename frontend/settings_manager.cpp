/*
 * Applies the quality, effects and music choices to the device, the mixer and the button pictures,
 * and saves them. on_enable runs Init, which passes the saved values through the same setters the
 * buttons use. The switches read their state from the saved keys at each press, so the panel keeps
 * no copy that could drift from them.
 */
#include "frontend/settings_manager.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/audio/mixer.h"
#include "platform/content/reflect.h"
#include "platform/core/log.h"
#include "platform/core/missing_reference.h"
#include "platform/core/object.h"
#include "platform/device/device.h"
#include "platform/render/quality_levels.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "progression/saved_keys.h"

using namespace eng;

namespace rumble {

namespace {
constexpr float kOnDb = 0;
constexpr float kOffDb = -80;
const char* said(bool on) { return on ? "True" : "False"; }
}  // namespace

void SettingsManager::on_enable() { Init(); }

void SettingsManager::start() {
    if (turnOff) start_sequence(TurnOffCo());
}

// The group is set to fully visible before its object is hidden, so activating the object is
// enough to show it later. The group is tested after the wait, when it is about to be used.
Sequence SettingsManager::TurnOffCo() {
    co_await end_of_frame();
    if (!_cg) co_return;
    _cg->alpha = 1;
    _cg->interactable = true;
    _cg->blocks_raycasts = true;
    _cg->object().set_active(false);
}

void SettingsManager::Init() {
    SetQuality(saved::Quality().get());
    SetSFX(saved::SfxOn().get() != 0);
    SetMusic(saved::MusicOn().get() != 0);
}

// Clears every picture first, so at most one stays lit. An index outside the list, such as -1,
// leaves them all off.
void SettingsManager::SetHighlight(const std::vector<Ref<Image>>& images, int i) {
    for (const auto& image : images)
        if (image) image->sprite = _OffBtnSprite;
    if (i >= 0 && static_cast<std::size_t>(i) < images.size() && images[static_cast<std::size_t>(i)])
        images[static_cast<std::size_t>(i)]->sprite = _OnBtnSprite;
}

// With three buttons and six engine levels this is min(5, 2) = 2; with no buttons only the engine
// limits it. SetQuality's clamp needs a result of at least 0, so the engine must have a level.
int SettingsManager::HighestQuality() const {
    int highest = quality_level_count() - 1;
    if (!QualityImage.empty()) highest = std::min(highest, static_cast<int>(QualityImage.size()) - 1);
    return highest;
}

void SettingsManager::SetQuality(int q) {
    // Clamped before anything else, so the lit button, the device and the save agree: 5 with a
    // highest of 2 becomes 2 in all three.
    q = std::clamp(q, 0, HighestQuality());
    SetHighlight(QualityImage, q);
    device().set_quality_level(q);
    saved::Quality().set(q);
    saved::save();
}

void SettingsManager::SetVolume(const char* parameter, bool on) {
    if (_mixer) {
        _mixer->set_float(parameter, on ? kOnDb : kOffDb);
    } else if (!said_no_mixer_) {
        // Init comes here twice per enable, for effects and for music, so the message is given
        // only once.
        said_no_mixer_ = true;
        log_missing_reference(*this, "_mixer", "the effects and music switches are saved but not heard");
    }
}

void SettingsManager::SetSFX(bool on) {
    SetHighlight(sfxImage, on ? 0 : 1);
    SetVolume("SfxVolume", on);
    saved::SfxOn().set(on ? 1 : 0);
    saved::save();
}

void SettingsManager::SetMusic(bool on) {
    SetHighlight(musicImage, on ? 0 : 1);
    SetVolume("MusicVolume", on);
    saved::MusicOn().set(on ? 1 : 0);
    saved::save();
    if (AudioSource* source = object().get_component<AudioSource>()) {
        if (_ac) source->play_one_shot(_ac);
    } else if (!said_no_source_) {
        // Said once: the panel is enabled at every scene that holds it.
        said_no_source_ = true;
        log_warning(type_name() + " on \"" + object().path() +
                    "\": no AudioSource on the panel's object, so the music switch's click \"_ac\" is not "
                    "played; add an AudioSource beside it.");
    }
}

void SettingsManager::SwithcSFX() {
    // `on` is the new state: a saved 0 gives true, any other value false.
    const bool on = saved::SfxOn().get() == 0;
    log_info(std::string("SFX: ") + said(on));
    SetSFX(on);
}

void SettingsManager::SwithcMusic() {
    const bool on = saved::MusicOn().get() == 0;
    SetMusic(on);
    log_info(std::string("Music: ") + said(on));
}

// Limits the level to the engine's range only, ignoring the button count, and saves nothing;
// SetQuality does both once a panel is enabled.
void apply_saved_quality() { device().set_quality_level(clamp_quality_level(saved::Quality().get())); }

void register_settings_manager(Registry& registry) {
    reflect<SettingsManager>(registry, "SettingsManager")
        .field("_OnBtnSprite", &SettingsManager::_OnBtnSprite)
        .field("_OffBtnSprite", &SettingsManager::_OffBtnSprite)
        .field("sfxImage", &SettingsManager::sfxImage)
        .field("musicImage", &SettingsManager::musicImage)
        .field("QualityImage", &SettingsManager::QualityImage)
        .field("_mixer", &SettingsManager::_mixer)
        .field("_ac", &SettingsManager::_ac)
        .field("_cg", &SettingsManager::_cg)
        .field("turnOff", &SettingsManager::turnOff)
        .method("SetQuality", &SettingsManager::SetQuality)
        .method("SwithcSFX", &SettingsManager::SwithcSFX)
        .method("SwithcMusic", &SettingsManager::SwithcMusic)
        .method("Init", &SettingsManager::Init);
}

}  // namespace rumble
