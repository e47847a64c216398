/*
 * Registers the ad components and hands menu_services the callbacks through which the menus reach
 * AdsManager.
 */
#include "ads/register_ads.h"

#include "ads/ads_manager.h"
#include "ads/custom_ad_manager.h"
#include "ads/rewarded_ad_controller.h"
#include "progression/menu_services.h"

namespace rumble {

void register_ads_types(eng::Registry& registry) {
    register_ads_manager(registry);
    register_rewarded_ad_controller(registry);
    register_custom_ads(registry);
    // The menus below the ad service show interstitials and ask for the banner.
    menu_services::set_ad_calls(
        [] {
            // The instance is looked up at each call, not captured, so registration may run before
            // an AdsManager exists; until then the call does nothing.
            if (AdsManager::instance) AdsManager::instance->ShowInterstitialAd();
        },
        [] {
            if (AdsManager::instance) AdsManager::instance->RequestBanner();
        });
    menu_services::set_rewarded_call([](std::function<void()> reward) {
        if (AdsManager::instance) AdsManager::instance->ShowRewardAdWithDelegate(std::move(reward));
    });
}

}  // namespace rumble
