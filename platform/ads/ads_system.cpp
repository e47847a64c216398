/*
 * Forwards unscaled frame time and pause changes to the shared ad network; without a current
 * engine no time is pumped.
 */
#include "platform/ads/ads_system.h"

#include "platform/ads/ad_network.h"
#include "platform/core/engine.h"

namespace eng {

void AdsSystem::read_input() {
    if (Engine::has_current()) AdNetwork::current().pump(Engine::current().time().unscaled_delta_time);
}

void AdsSystem::pause(bool paused) {
    AdNetwork::current().set_app_state(paused ? AppState::Background : AppState::Foreground);
}

}  // namespace eng
