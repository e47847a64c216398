#pragma once
// The game's lasting singletons as the match screens reach them. The launch
// scene makes the sound player and the ad service; a game scene started on its
// own (a test, a tool) has neither, and then its sounds and ads are skipped
// rather than read through an empty handle.
#include <string>

#include "ads/ads_manager.h"
#include "frontend/audio_manager.h"

namespace rumble {

inline void play_sound(const std::string& name) {
    if (AudioManager::instance) AudioManager::instance->PlaySound(name);
}
inline void stop_sound(const std::string& name) {
    if (AudioManager::instance) AudioManager::instance->StopSound(name);
}
inline void show_interstitial() {
    if (AdsManager::instance) AdsManager::instance->ShowInterstitialAd();
}

}  // namespace rumble
