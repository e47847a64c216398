/*
 * Turns the advertising values into text for logs and works out adaptive banner sizes. The
 * functions keep no state; the error texts build on one another, from cause to error to load
 * error.
 */
#include "platform/ads/ad_types.h"

#include <algorithm>

namespace eng {

const char* ad_format_name(AdFormat f) {
    switch (f) {
        case AdFormat::Banner: return "banner";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
        case AdFormat::RewardedInterstitial: return "rewarded interstitial";
        case AdFormat::AppOpen: return "app open";
    }
    return "?";
}

const char* app_state_name(AppState s) { return s == AppState::Foreground ? "Foreground" : "Background"; }

// Full width, zero and negative widths become 360, which gives 360 x 54. A width of 320 gives 48,
// raised to 50; a width of 500 is cut to 360 first.
AdSize AdSize::current_orientation_anchored_adaptive_banner(int width) {
    // The game runs in portrait on a 360 dp wide phone screen; adaptive banners
    // are about a sixth of their width high, between 50 and 90 dp.
    constexpr int kScreenWidth = 360;
    int w = width == kFullWidth || width <= 0 ? kScreenWidth : std::min(width, kScreenWidth);
    return {w, std::clamp(w * 15 / 100, 50, 90)};
}

std::string ResponseInfo::to_string() const {
    return "{ \"Response ID\": \"" + response_id_ + "\", \"Mediation Adapter Class Name\": \"" + adapter_ +
           "\", \"Ad Unit\": \"" + ad_unit_id_ + "\" }";
}

std::string AdError::to_string() const {
    return "{ \"Code\": " + std::to_string(code_) + ", \"Message\": \"" + message_ + "\", \"Domain\": \"" + domain_ +
           "\", \"Cause\": " + (cause_ ? cause_->to_string() : std::string("\"null\"")) + " }";
}

std::string LoadAdError::to_string() const {
    std::string base = AdError::to_string();
    // Relies on the base text ending in exactly these two characters; a different ending there
    // must change this cut too.
    base.resize(base.size() - 2);  // drop " }"
    return base + ", \"Response Info\": " + info_.to_string() + " }";
}

}  // namespace eng
