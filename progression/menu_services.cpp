#include "progression/menu_services.h"

#include <utility>

namespace rumble::menu_services {

namespace {
// Plain functions of the folders above, the same for every engine: nothing
// here carries one run's state into the next.
SoundCall sound_player = nullptr;
AdCall interstitial = nullptr;
AdCall banner = nullptr;
RewardedCall rewarded = nullptr;
}  // namespace

void set_sound_player(SoundCall play) { sound_player = play; }
void set_ad_calls(AdCall show_interstitial, AdCall request_banner) {
    interstitial = show_interstitial;
    banner = request_banner;
}

void set_rewarded_call(RewardedCall show) { rewarded = show; }

void play_sound(const std::string& name) {
    if (sound_player) sound_player(name);
}
void show_interstitial() {
    if (interstitial) interstitial();
}
void request_banner() {
    if (banner) banner();
}
void show_rewarded(std::function<void()> reward) {
    if (rewarded) rewarded(std::move(reward));
}

}  // namespace rumble::menu_services
