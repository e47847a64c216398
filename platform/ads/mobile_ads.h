#pragma once
// Starting the SDK, and the app-state notifier.
//
// MobileAds::initialize(cb) starts the SDK; cb runs in a later frame once it is
// ready (the simulated network is always ready; even offline it initialises,
// and loads then fail with a network error).
//
// AppStateEventNotifier::app_state_changed is raised when the whole app goes to
// the background or comes back: with the window (the engine's pause), or in
// headless runs on request (AdNetwork::send_app_to_background and
// bring_app_to_foreground). Like the SDK it mirrors, it tells a new subscriber
// nothing about the current state: read current_state() for that. Full-screen
// ads are part of the app, so showing one changes no app state.
#include <functional>

#include "platform/ads/ad_types.h"
#include "platform/core/event.h"

namespace eng {

struct InitializationStatus {
    bool ready = true;
};

class MobileAds {
public:
    static void initialize(std::function<void(const InitializationStatus&)> on_complete);
    static bool initialized();
};

class AppStateEventNotifier {
public:
    static Event<AppState>& app_state_changed();
    static AppState current_state();
};

}  // namespace eng
