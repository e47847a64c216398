#pragma once
// The game's one ad service. Made by the launch scene, kept across scene
// switches, reached through AdsManager::instance; a copy that arrives with a
// later scene removes itself (the component only) at creation.
//
// It drives the SDK for five formats: an adaptive banner, interstitials,
// rewarded ads, rewarded interstitials (the fallback of a rewarded request
// whose rewarded ad is not ready; IdInfo keeps no unit of their own, so they
// load from the rewarded unit, as the test units do) and the app-open ad shown
// when the app comes back to the foreground. It also owns:
//   - the start gate `canStartGame`: the scene loader holds the first scene
//     after the splash until it opens; it opens once and never closes;
//   - the ads-off flag (saved "rrr" = 1, set by REDDOG): no banner,
//     interstitial or app-open ad from then on; rewarded ads still work;
//   - the pending reward callback `NotifyReward` of the latest rewarded show.
//
// The rewarded interstitial cycles as the rewarded ad does: loaded at
// start-up, loaded again when a shown one closes or fails to open.
//
// Failures are log lines, never errors to the caller. Its own ordinary lines
// for the banner, interstitials, app-open ads and start-up carry the "$$ "
// prefix (ELogs); rewarded lines go out plain; failures go to the error channel.
//
// First launch: the SDK's app-state notifier tells a new subscriber nothing,
// and the app is already in the foreground when the first app-open ad loads.
// So when the service subscribes it hands itself the current state as a
// notice; and whenever the app-open ad cannot be shown at a foreground notice
// (none held, already shown, expired) the gate opens. Every launch therefore
// ends with the gate open: after the app-open ad closed or failed, at once when
// offline, ads off, no fill or a failed load.
#include <functional>
#include <memory>
#include <string>

#include "ads/id_info.h"
#include "platform/ads/ad_types.h"
#include "platform/clock/date_time.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/single_instance.h"

namespace eng {
class BannerView;
class InterstitialAd;
class RewardedInterstitialAd;
class RewardedAd;
class AppOpenAd;
class Registry;
}  // namespace eng

namespace rumble {

class AdsManager : public eng::Component {
public:
    // What a rewarded show pays out; the caller decides the reward.
    using RewardUserDelegate = std::function<void()>;

    static eng::Ref<AdsManager> instance;
    static constexpr eng::LaterCopy kLaterCopy = eng::LaterCopy::RemovesComponent;
    static RewardUserDelegate NotifyReward;  // the latest rewarded request's callback; never cleared
    static bool isFirstOpen;                 // until the first app-open ad loads in this run

    IdInfo AllIdsData;
    std::shared_ptr<eng::BannerView> _bannerView;
    std::shared_ptr<eng::InterstitialAd> _interstitialAd;
    std::shared_ptr<eng::RewardedInterstitialAd> _rewardedInterstitialAd;
    std::shared_ptr<eng::RewardedAd> _rewardedAd;
    std::string testRewardedInterId;
    std::string testRewardedId;
    std::string testBannerAdId;
    std::string testInterstitialAdId;
    std::string testAppOpenAdId;
    eng::AdPosition BannerAdPosition = eng::AdPosition::Bottom;
    bool bShowBannerAtStart = false;
    bool showTestAds = false;
    bool canStartGame = false;
    float lastCalledTime = 0;  // play time of the last throttled interstitial reload
    float delayInSeconds = 3;
    const eng::TimeSpan TIMEOUT{4 * eng::ticks_per_hour};  // an app-open ad's shelf life
    eng::DateTime _expireTime;
    std::shared_ptr<eng::AppOpenAd> _appOpenAd;

    AdsManager();
    ~AdsManager() override;

    void RequestBanner();
    void CloseBannerAd();

    void LoadInterstitialAd();
    void ShowInterstitialAd();
    void DestroyInterAd();

    void LoadAppOnenAd();
    void ShowAppOpenAd();
    void DestroyAppOpenAd();

    void LoadRewardAd();
    void ShowRewardAd(std::string RewardName, int n);
    void ShowRewardAdWithDelegate(RewardUserDelegate NotifyRV);
    void DestroyRewardAd();
    void LoadRewardedInterstitialAd();
    void ShowRewardedInterstitialAd(RewardUserDelegate NotifyRV);
    void DestroyRewardedInterstitialAd();

    void LogResponseInfo();
    void LogRewardResponseInfo();

    void REDDOG();     // switches banner, interstitial and app-open ads off for good
    bool GetRedDog();  // true when they are off

    void OnAppStateChanged(eng::AppState state);

protected:
    void awake() override;
    void start() override;
    void on_destroy() override;

private:
    void ELogs(const std::string& text) const;
    bool live() const;  // this is the service (not a copy on its way out)
    std::string BannerId() const;
    std::string InterstitialId() const;
    std::string AppOpenId() const;
    std::string RewardedId() const;
    std::string RewardedInterstitialId() const;
    void InterstitialRegisterEventHandlers(eng::InterstitialAd& ad);
    void AppOpenRegisterEventHandlers(eng::AppOpenAd& ad);
    void RewardedRegisterEventHandlers(eng::RewardedAd& ad);
    void RewardedInterstitialRegisterEventHandlers(eng::RewardedInterstitialAd& ad);
    bool subscribed_ = false;

    // The four full-screen formats are served by one template, each format a
    // small description of what sets it apart (ads_manager.cpp); the Load,
    // Show, Destroy and RegisterEventHandlers operations above forward to it.
    template <class Ad>
    struct FormatDefaults;
    template <class Format>
    class FullScreen;
    struct InterstitialFormat;
    struct AppOpenFormat;
    struct RewardedFormat;
    struct RewardedInterstitialFormat;
};

// A reward's amount as the log writes it: whole amounts in full, others with
// the digits they need.
std::string reward_amount(double amount);

void register_ads_manager(eng::Registry& registry);

}  // namespace rumble
