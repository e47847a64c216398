/*
 * Runs a cycle of load, show, close and load again around the one ad held in _rewardedAd. A
 * successful load stores the ad and subscribes to its events through Listen; ShowAd puts it on
 * screen, and its close event calls LoadAd for the next. The flag rewarded_ links the reward
 * callback to the close event, which reads it to tell a skipped ad from a paid one. Outcomes leave
 * through the scene's binding lists.
 */
#include "ads/rewarded_ad_controller.h"

#include "ads/ads_manager.h"
#include "platform/ads/ad_network.h"
#include "platform/ads/full_screen_ad.h"
#include "platform/content/reflect.h"
#include "platform/core/log.h"

using namespace eng;

namespace rumble {

namespace {

// Invokes the bindings in list order; an empty list does nothing.
void raise(const std::vector<MethodBinding>& list) {
    for (const MethodBinding& b : list) b.invoke();
}

// SDK callbacks hold the controller by handle: once it is gone they do nothing.
template <class F>
auto guarded(Ref<RewardedAdController> self, F f) {
    // The handle is resolved when the callback fires, not when it is made. The live controller is
    // passed to f first, ahead of the SDK's own arguments.
    return [self, f](auto&&... args) {
        if (RewardedAdController* c = self.get()) f(*c, args...);
    };
}

}  // namespace

// Both units begin as the network's test unit, so a scene that sets no _RewardedAdId requests a
// test ad.
RewardedAdController::RewardedAdController()
    : _RewardedAdId(AdNetwork::current().test_ad_units().rewarded),
      testRewardedId(AdNetwork::current().test_ad_units().rewarded) {}

// The delayed path finds LoadAd by its string, so renaming the method means changing this string
// and its registration below as well.
void RewardedAdController::start() {
    if (shouldWaitBeforeLoading)
        invoke("LoadAd", 3);
    else
        LoadAd();
}

void RewardedAdController::LoadAd() {
    // The held ad goes before the request, so until a load succeeds ShowAd finds nothing and
    // raises OnAdNotReady.
    if (_rewardedAd) DestroyAd();
    std::string id = _RewardedAdId;
    if (AdsManager* service = AdsManager::instance.get()) {
        if (service->showTestAds) id = testRewardedId;
    } else {
        log().warning("RewardedAdController: no ad service (AdsManager) to say whether test ads are on: loading the "
                      "test unit");
        id = testRewardedId;
    }
    log().info("Loading rewarded ad.");
    RewardedAd::load(id, AdRequest{},
                     guarded(this, [](RewardedAdController& c, std::shared_ptr<RewardedAd> ad, const LoadAdError* error) {
                         if (error) {
                             log().error("Rewarded ad failed to load an ad with error : " + error->to_string());
                             return;
                         }
                         // Listen takes the ad by reference, so a null has to leave before the
                         // store and the call below.
                         if (!ad) {
                             log().error("Unexpected error: Rewarded load event fired with null ad and null error.");
                             return;
                         }
                         log().info("Rewarded ad loaded with response : " + ad->get_response_info().to_string());
                         c._rewardedAd = ad;
                         c.Listen(*ad);
                     }));
}

void RewardedAdController::Listen(RewardedAd& ad) {
    Ref<RewardedAdController> self(this);
    ad.on_ad_paid.add(std::function<void(const AdValue&)>(guarded(self, [](RewardedAdController&, const AdValue& v) {
        log().info("Rewarded ad paid " + std::to_string(v.value) + " " + v.currency_code + ".");
    })));
    ad.on_ad_impression_recorded.add(std::function<void()>(
        guarded(self, [](RewardedAdController&) { log().info("Rewarded ad recorded an impression."); })));
    ad.on_ad_clicked.add(
        std::function<void()>(guarded(self, [](RewardedAdController&) { log().info("Rewarded ad was clicked."); })));
    ad.on_ad_full_screen_content_opened.add(std::function<void()>(
        guarded(self, [](RewardedAdController&) { log().info("Rewarded ad full screen content opened."); })));
    ad.on_ad_full_screen_content_closed.add(std::function<void()>(guarded(self, [](RewardedAdController& c) {
        log().info("Rewarded ad full screen content closed.");
        // Relies on the reward callback having run before the close: a paid ad then has rewarded_
        // set and does not raise OnAdSkipped.
        if (!c.rewarded_) raise(c.OnAdSkipped);
        // Comes last because LoadAd destroys the ad that has just closed.
        c.LoadAd();
    })));
    ad.on_ad_full_screen_content_failed.add(
        std::function<void(const AdError&)>(guarded(self, [](RewardedAdController& c, const AdError& e) {
            log().error("Rewarded ad failed to open full screen content with error : " + e.to_string());
            raise(c.OnAdFailed);
        })));
}

void RewardedAdController::ShowAd() {
    if (_rewardedAd && _rewardedAd->can_show_ad()) {
        log().info("Showing rewarded ad.");
        // Cleared before each showing, or a reward from the previous ad would hide a skip of this
        // one.
        rewarded_ = false;
        _rewardedAd->show(guarded(this, [](RewardedAdController& c, Reward reward) {
            c.rewarded_ = true;
            raise(c.OnReward);
            log().info("Rewarded ad granted a reward: " + reward_amount(reward.amount) + " " + reward.type);
        }));
        return;
    }
    log().error("Rewarded ad is not ready yet.");
    raise(OnAdNotReady);
}

// Resetting the pointer after destroy is what makes ShowAd and LogResponseInfo see that no ad is
// held.
void RewardedAdController::DestroyAd() {
    if (!_rewardedAd) return;
    log().info("Destroying rewarded ad.");
    _rewardedAd->destroy();
    _rewardedAd.reset();
}

void RewardedAdController::LogResponseInfo() {
    if (_rewardedAd) log().info(_rewardedAd->get_response_info().to_string());
}

void register_rewarded_ad_controller(Registry& registry) {
    // Scene data and calls by name use these strings. The loaded ad and rewarded_ are run-time
    // state and are not registered.
    reflect<RewardedAdController>(registry, "RewardedAdController")
        .field("_RewardedAdId", &RewardedAdController::_RewardedAdId)
        .field("testRewardedId", &RewardedAdController::testRewardedId)
        .field("OnReward", &RewardedAdController::OnReward)
        .field("OnAdFailed", &RewardedAdController::OnAdFailed)
        .field("OnAdSkipped", &RewardedAdController::OnAdSkipped)
        .field("OnAdNotReady", &RewardedAdController::OnAdNotReady)
        .field("shouldWaitBeforeLoading", &RewardedAdController::shouldWaitBeforeLoading)
        .method("ShowAd", &RewardedAdController::ShowAd)
        .method("LoadAd", &RewardedAdController::LoadAd)
        .method("DestroyAd", &RewardedAdController::DestroyAd)
        .method("LogResponseInfo", &RewardedAdController::LogResponseInfo);
}

}  // namespace rumble
