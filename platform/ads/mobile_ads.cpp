/*
 * Forwards start-up and state queries to the current AdNetwork, and owns the app-state event as a
 * function-local static whose subscribers are cleared when statics are reset.
 */
#include "platform/ads/mobile_ads.h"

#include "platform/ads/ad_network.h"
#include "platform/core/statics.h"

namespace eng {

void MobileAds::initialize(std::function<void(const InitializationStatus&)> on_complete) {
    AdNetwork::current().initialize([cb = std::move(on_complete)] {
        // An empty callback is allowed; the start goes ahead without a notice.
        if (cb) cb(InitializationStatus{});
    });
}

bool MobileAds::initialized() { return AdNetwork::current().initialized(); }

Event<AppState>& AppStateEventNotifier::app_state_changed() {
    static Event<AppState> e;
    static const bool registered = [] {
        on_reset_statics("eng::AppStateEventNotifier", [] { e.clear(); });
        return true;
    }();
    (void)registered;
    return e;
}

AppState AppStateEventNotifier::current_state() { return AdNetwork::current().app_state(); }

}  // namespace eng
