#include "progression/menu_services.h"

namespace rumble::menu_services {

namespace {
// Plain functions of the folders above, the same for every engine: nothing
// here carries one run's state into the next.
SoundCall sound_player = nullptr;
AdCall interstitial = nullptr;
AdCall banner = nullptr;
}  // namespace

void set_sound_player(SoundCall play) { sound_player = play; }
void set_ad_calls(AdCall show_interstitial, AdCall request_banner) {
    interstitial = show_interstitial;
    banner = request_banner;
}

void play_sound(const std::string& name) {
    if (sound_player) sound_player(name);
}
void show_interstitial() {
    if (interstitial) interstitial();
}
void request_banner() {
    if (banner) banner();
}

}  // namespace rumble::menu_services
