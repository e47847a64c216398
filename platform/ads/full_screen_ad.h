#pragma once
// Full-screen ads: interstitial, rewarded, rewarded interstitial and app-open.
//
// Each format loads statically: `InterstitialAd::load(id, AdRequest{}, cb)`
// calls cb(ad, nullptr) once an ad is filled, or cb(nullptr, &error) when the
// load fails (no fill, network error, invalid request). The callback and every
// notice below come from the simulated network inside a later frame, on the
// main thread, never inside the call that caused them (see ad_network.h).
//
// A loaded ad shows once. Its six notices, in the order a show gives them:
//   on_ad_full_screen_content_opened, on_ad_impression_recorded, on_ad_paid,
//   (on_ad_clicked if the player taps it), then, after the watch time, the
//   earned-reward callback of a rewarded kind (only when watched to the end),
//   and on_ad_full_screen_content_closed;
//   or on_ad_full_screen_content_failed instead when it cannot show.
// Destroying an ad that is on screen lets its show finish (the player is
// watching it: the reward and the close still come); otherwise a destroyed ad
// sends nothing more and cannot show.
#include <functional>
#include <memory>
#include <string>

#include "platform/ads/ad_types.h"
#include "platform/core/event.h"

namespace eng {

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    // Made by the network when a load fills; game code gets them from load().
    FullScreenAd(AdFormat format, std::string ad_unit_id, ResponseInfo info);
    virtual ~FullScreenAd() = default;

    Event<const AdValue&> on_ad_paid;
    Event<> on_ad_impression_recorded;
    Event<> on_ad_clicked;
    Event<> on_ad_full_screen_content_opened;
    Event<> on_ad_full_screen_content_closed;
    Event<const AdError&> on_ad_full_screen_content_failed;

    // Loaded, not shown yet and not destroyed.
    bool can_show_ad() const { return !shown_ && !destroyed_; }
    void destroy() { destroyed_ = true; }
    bool destroyed() const { return destroyed_; }
    const ResponseInfo& get_response_info() const { return info_; }
    AdFormat format() const { return format_; }
    const std::string& ad_unit_id() const { return ad_unit_id_; }

protected:
    void show_with(std::function<void(Reward)> on_user_earned_reward);

private:
    friend class AdNetwork;
    AdFormat format_;
    std::string ad_unit_id_;
    ResponseInfo info_;
    bool shown_ = false;
    bool destroyed_ = false;
};

class InterstitialAd : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<InterstitialAd>, const LoadAdError*)>;
    using FullScreenAd::FullScreenAd;
    static void load(const std::string& ad_unit_id, const AdRequest& request, LoadCallback callback);
    void show() { show_with(nullptr); }
};

class RewardedAd : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<RewardedAd>, const LoadAdError*)>;
    using FullScreenAd::FullScreenAd;
    static void load(const std::string& ad_unit_id, const AdRequest& request, LoadCallback callback);
    // The callback gets the reward's type and amount when the player has
    // watched the ad to its end.
    void show(std::function<void(Reward)> on_user_earned_reward) { show_with(std::move(on_user_earned_reward)); }
    Reward get_reward_item() const;
};

class RewardedInterstitialAd : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<RewardedInterstitialAd>, const LoadAdError*)>;
    using FullScreenAd::FullScreenAd;
    static void load(const std::string& ad_unit_id, const AdRequest& request, LoadCallback callback);
    void show(std::function<void(Reward)> on_user_earned_reward) { show_with(std::move(on_user_earned_reward)); }
    Reward get_reward_item() const;
};

class AppOpenAd : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd>, const LoadAdError*)>;
    using FullScreenAd::FullScreenAd;
    static void load(const std::string& ad_unit_id, const AdRequest& request, LoadCallback callback);
    void show() { show_with(nullptr); }
};

}  // namespace eng
