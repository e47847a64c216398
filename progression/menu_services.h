#pragma once
// The sound player (frontend/) and the ad service (ads/) sit above
// progression/, yet the selection screens play button sounds and show
// interstitials, and so will the character screen and the daily reward
// (economy/). Those two folders plug their singletons in here when they
// register their types; a screen calls these. Unplugged (a test that registers
// progression alone) a call does nothing, as a game scene started without the
// launch scene has no sound player and no ad service.
#include <functional>
#include <string>

namespace rumble::menu_services {

using SoundCall = void (*)(const std::string& name);
using AdCall = void (*)();
// Shows a rewarded ad; `reward` runs only once the player earned it (never
// when no ad could be shown). The reward must hold its screen by handle.
using RewardedCall = void (*)(std::function<void()> reward);

void set_sound_player(SoundCall play);
void set_ad_calls(AdCall show_interstitial, AdCall request_banner);
void set_rewarded_call(RewardedCall show);

void play_sound(const std::string& name);
void show_interstitial();
void request_banner();
void show_rewarded(std::function<void()> reward);

}  // namespace rumble::menu_services
