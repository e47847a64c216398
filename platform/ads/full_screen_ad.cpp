/*
 * Loads and shows the full-screen formats through the shared ad network. Each static load passes
 * its format and class to one template, which builds the ad object when the network answers;
 * showing hands that object back to the network.
 */
#include "platform/ads/full_screen_ad.h"

#include "platform/ads/ad_network.h"

namespace eng {

FullScreenAd::FullScreenAd(AdFormat format, std::string ad_unit_id, ResponseInfo info)
    : format_(format), ad_unit_id_(std::move(ad_unit_id)), info_(std::move(info)) {}

// shared_from_this() needs an ad owned by a shared_ptr, as the ones from load() are.
void FullScreenAd::show_with(std::function<void(Reward)> on_user_earned_reward) {
    AdNetwork::current().show(shared_from_this(), std::move(on_user_earned_reward));
}

namespace {
template <class Ad>
void load_format(AdFormat f, const std::string& id, typename Ad::LoadCallback cb) {
    // The id is captured by value because the answer comes after the caller's string may be gone.
    // Exactly one of the callback's two arguments is non-null.
    AdNetwork::current().request(f, id, [f, id, cb = std::move(cb)](const ResponseInfo* info, const LoadAdError* e) {
        if (!cb) return;
        if (e) return cb(nullptr, e);
        cb(std::make_shared<Ad>(f, id, *info), nullptr);
    });
}
}  // namespace

void InterstitialAd::load(const std::string& id, const AdRequest&, LoadCallback cb) {
    load_format<InterstitialAd>(AdFormat::Interstitial, id, std::move(cb));
}
void RewardedAd::load(const std::string& id, const AdRequest&, LoadCallback cb) {
    load_format<RewardedAd>(AdFormat::Rewarded, id, std::move(cb));
}
void RewardedInterstitialAd::load(const std::string& id, const AdRequest&, LoadCallback cb) {
    load_format<RewardedInterstitialAd>(AdFormat::RewardedInterstitial, id, std::move(cb));
}
void AppOpenAd::load(const std::string& id, const AdRequest&, LoadCallback cb) {
    load_format<AppOpenAd>(AdFormat::AppOpen, id, std::move(cb));
}

Reward RewardedAd::get_reward_item() const { return AdNetwork::current().settings().reward; }
Reward RewardedInterstitialAd::get_reward_item() const { return AdNetwork::current().settings().reward; }

}  // namespace eng
