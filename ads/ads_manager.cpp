#include "ads/ads_manager.h"

#include <cmath>
#include <cstdio>

#include "platform/ads/ad_network.h"
#include "platform/ads/ad_position_names.h"
#include "platform/ads/banner_view.h"
#include "platform/ads/full_screen_ad.h"
#include "platform/ads/mobile_ads.h"
#include "platform/clock/clock.h"
#include "platform/content/reflect.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/statics.h"
#include "platform/device/device.h"
#include "progression/saved_keys.h"

using namespace eng;

namespace rumble {

Ref<AdsManager> AdsManager::instance;
AdsManager::RewardUserDelegate AdsManager::NotifyReward;
bool AdsManager::isFirstOpen = true;

namespace {
const bool reset_registered = on_reset_statics([] {
    AdsManager::instance.reset();
    AdsManager::NotifyReward = nullptr;
    AdsManager::isFirstOpen = true;
});

}  // namespace

// Whole amounts in full (1234567, never 1.23457e+06), others with as many
// digits as they need and no more (2.5, 0.1).
std::string reward_amount(double v) {
    char text[400];
    if (!std::isfinite(v))
        std::snprintf(text, sizeof text, "%g", v);
    else if (v == std::trunc(v))
        std::snprintf(text, sizeof text, "%.0f", v == 0 ? 0.0 : v);  // no "-0"
    else
        std::snprintf(text, sizeof text, "%.15g", v);
    return text;
}

namespace {

std::string paid(const char* what, const AdValue& v) {
    return std::string(what) + " paid " + std::to_string(v.value) + " " + v.currency_code + ".";
}

// The network's public test units: the ones the game's identity handed it.
const AdUnitIds& test_units() { return AdNetwork::current().test_ad_units(); }

// SDK callbacks hold the service by handle: one that arrives after the service
// is gone finds nobody and does nothing.
template <class F>
auto guarded(Ref<AdsManager> self, F f) {
    return [self, f](auto&&... args) {
        if (AdsManager* m = self.get()) f(*m, args...);
    };
}
}  // namespace

IdInfo::IdInfo()
    : BannerAdId(test_units().banner),
      InterstitialAdId(test_units().interstitial),
      _AppOpenAdId(test_units().app_open),
      _RewardedAdId(test_units().rewarded) {}

AdsManager::AdsManager()
    : testRewardedInterId(test_units().rewarded),
      testRewardedId(test_units().rewarded),
      testBannerAdId(test_units().banner),
      testInterstitialAdId(test_units().interstitial),
      testAppOpenAdId(test_units().app_open) {
    (void)reset_registered;
}

AdsManager::~AdsManager() = default;

void AdsManager::ELogs(const std::string& text) const { log().info("$$ " + text); }

bool AdsManager::live() const { return instance.get() == this; }

std::string AdsManager::BannerId() const { return showTestAds ? testBannerAdId : AllIdsData.BannerAdId; }
std::string AdsManager::InterstitialId() const {
    return showTestAds ? testInterstitialAdId : AllIdsData.InterstitialAdId;
}
std::string AdsManager::AppOpenId() const { return showTestAds ? testAppOpenAdId : AllIdsData._AppOpenAdId; }
std::string AdsManager::RewardedId() const { return showTestAds ? testRewardedId : AllIdsData._RewardedAdId; }
std::string AdsManager::RewardedInterstitialId() const {
    return showTestAds ? testRewardedInterId : AllIdsData._RewardedAdId;
}

// ---- lifetime ------------------------------------------------------------------

void AdsManager::awake() { claim_single_instance(*this, instance); }

void AdsManager::start() {
    if (!live()) return;  // a copy on its way out takes no part
    if (!device().internet_reachable()) {
        canStartGame = true;
        return;
    }
    MobileAds::initialize(guarded(this, [](AdsManager& m, const InitializationStatus&) {
        m.ELogs("Admob Initialized");
        if (m.bShowBannerAtStart) m.RequestBanner();
        m.LoadInterstitialAd();
        m.LoadAppOnenAd();
        m.LoadRewardAd();
        m.LoadRewardedInterstitialAd();
    }));
}

void AdsManager::on_destroy() {
    if (subscribed_) AppStateEventNotifier::app_state_changed().remove(this, &AdsManager::OnAppStateChanged);
    subscribed_ = false;
}

// ---- banner ----------------------------------------------------------------------

void AdsManager::RequestBanner() {
    if (GetRedDog()) return;
    std::string id = BannerId();
    if (_bannerView) _bannerView->destroy();
    _bannerView = BannerView::create(id, AdSize::current_orientation_anchored_adaptive_banner(AdSize::kFullWidth),
                                     BannerAdPosition);
    Ref<AdsManager> self(this);
    _bannerView->on_banner_ad_loaded.add(std::function<void()>(guarded(self, [](AdsManager& m) { m.ELogs("Banner Shown"); })));
    _bannerView->on_banner_ad_load_failed.add(std::function<void(const LoadAdError&)>(
        [](const LoadAdError& e) { log().error("Banner view failed to load an ad with error : " + e.to_string()); }));
    _bannerView->load_ad(AdRequest{});
}

void AdsManager::CloseBannerAd() {
    if (!_bannerView) return;
    ELogs("Destroying banner view.");
    _bannerView->destroy();
    _bannerView.reset();
}

// ---- interstitial ------------------------------------------------------------------

void AdsManager::LoadInterstitialAd() {
    if (GetRedDog()) return;
    if (_interstitialAd) DestroyInterAd();
    std::string id = InterstitialId();
    ELogs("Loading interstitial ad.");
    InterstitialAd::load(id, AdRequest{},
                         guarded(this, [](AdsManager& m, std::shared_ptr<InterstitialAd> ad, const LoadAdError* error) {
                             if (error) {
                                 log().error("Interstitial ad failed to load an ad with error : " + error->to_string());
                                 return;
                             }
                             if (!ad) {
                                 log().error("Unexpected error: Interstitial load event fired with null ad and null error.");
                                 return;
                             }
                             m.ELogs("Interstitial ad loaded with response : " + ad->get_response_info().to_string());
                             m._interstitialAd = ad;
                             m.InterstitialRegisterEventHandlers(*ad);
                         }));
}

void AdsManager::ShowInterstitialAd() {
    if (GetRedDog()) return;
    if (!_interstitialAd || !_interstitialAd->can_show_ad()) {
        log().error("Interstitial ad is not ready yet.");
        return;
    }
    ELogs("Showing interstitial ad.");
    _interstitialAd->show();
}

void AdsManager::DestroyInterAd() {
    if (!_interstitialAd) return;
    ELogs("Destroying interstitial ad.");
    _interstitialAd->destroy();
    _interstitialAd.reset();
}

void AdsManager::InterstitialRegisterEventHandlers(InterstitialAd& ad) {
    Ref<AdsManager> self(this);
    ad.on_ad_paid.add(std::function<void(const AdValue&)>(
        guarded(self, [](AdsManager& m, const AdValue& v) { m.ELogs(paid("Interstitial ad", v)); })));
    ad.on_ad_impression_recorded.add(std::function<void()>(
        guarded(self, [](AdsManager& m) { m.ELogs("Interstitial ad recorded an impression."); })));
    ad.on_ad_clicked.add(
        std::function<void()>(guarded(self, [](AdsManager& m) { m.ELogs("Interstitial ad was clicked."); })));
    ad.on_ad_full_screen_content_opened.add(std::function<void()>(
        guarded(self, [](AdsManager& m) { m.ELogs("Interstitial ad full screen content opened."); })));
    ad.on_ad_full_screen_content_closed.add(std::function<void()>(guarded(self, [](AdsManager& m) {
        m.ELogs("Interstitial ad full screen content closed.");
        m.LoadInterstitialAd();
    })));
    ad.on_ad_full_screen_content_failed.add(
        std::function<void(const AdError&)>(guarded(self, [](AdsManager& m, const AdError& e) {
            log().error("Interstitial ad failed to open full screen content with error : " + e.to_string());
            // Reloads after failed shows are throttled: a run of failures must
            // not hammer the network.
            float now = static_cast<float>(m.engine().time().time);
            if (now - m.lastCalledTime > m.delayInSeconds) {
                m.LoadInterstitialAd();
                m.lastCalledTime = now;
            }
        })));
}

// ---- app-open ad ----------------------------------------------------------------------

void AdsManager::LoadAppOnenAd() {
    if (_appOpenAd) DestroyAppOpenAd();
    if (GetRedDog()) {
        canStartGame = true;
        return;
    }
    std::string id = AppOpenId();
    ELogs("Loading app open ad.");
    AppOpenAd::load(id, AdRequest{}, guarded(this, [](AdsManager& m, std::shared_ptr<AppOpenAd> ad, const LoadAdError* error) {
        if (error) {
            m.canStartGame = true;
            log().error("App open ad failed to load an ad with error : " + error->to_string());
            return;
        }
        if (!ad) {
            m.canStartGame = true;
            log().error("Unexpected error: App open ad load event fired with  null ad and null error.");
            return;
        }
        m.ELogs("App open ad loaded with response : ");
        m._appOpenAd = ad;
        m._expireTime = eng::clock().now() + m.TIMEOUT;
        m.AppOpenRegisterEventHandlers(*ad);
        if (isFirstOpen) {
            isFirstOpen = false;
            AppStateEventNotifier::app_state_changed().add(&m, &AdsManager::OnAppStateChanged);
            m.subscribed_ = true;
            // The notifier tells a new subscriber nothing, and on a first launch
            // the app is already in the foreground: without this notice the
            // first app-open ad would wait for the player to leave and come
            // back, and the start gate with it.
            if (AppStateEventNotifier::current_state() == AppState::Foreground) m.OnAppStateChanged(AppState::Foreground);
        }
    }));
}

void AdsManager::OnAppStateChanged(AppState state) {
    ELogs(std::string("App State changed to : ") + app_state_name(state));
    if (state == AppState::Foreground) invoke("ShowAppOpenAd", 1.0f);
}

void AdsManager::ShowAppOpenAd() {
    if (GetRedDog()) return;
    if (_appOpenAd && _appOpenAd->can_show_ad() && eng::clock().now() < _expireTime) {
        ELogs("Showing app open ad.");
        _appOpenAd->show();
        return;
    }
    log().error("App open ad is not ready yet.");
    // Nothing will be shown at this foreground notice, so nothing will close
    // and open the start gate: open it here, or the first launch would sit on
    // its loading screen until the player left the app and came back.
    canStartGame = true;
}

void AdsManager::DestroyAppOpenAd() {
    if (!_appOpenAd) return;
    ELogs("Destroying app open ad.");
    _appOpenAd->destroy();
    _appOpenAd.reset();
}

void AdsManager::AppOpenRegisterEventHandlers(AppOpenAd& ad) {
    Ref<AdsManager> self(this);
    ad.on_ad_paid.add(std::function<void(const AdValue&)>(
        guarded(self, [](AdsManager& m, const AdValue& v) { m.ELogs(paid("App open ad", v)); })));
    ad.on_ad_impression_recorded.add(std::function<void()>(
        guarded(self, [](AdsManager& m) { m.ELogs("App open ad recorded an impression."); })));
    ad.on_ad_clicked.add(
        std::function<void()>(guarded(self, [](AdsManager& m) { m.ELogs("App open ad was clicked."); })));
    ad.on_ad_full_screen_content_opened.add(std::function<void()>(
        guarded(self, [](AdsManager& m) { m.ELogs("App open ad full screen content opened."); })));
    ad.on_ad_full_screen_content_closed.add(std::function<void()>(guarded(self, [](AdsManager& m) {
        m.ELogs("App open ad full screen content closed.");
        m.canStartGame = true;
        m.LoadAppOnenAd();
    })));
    ad.on_ad_full_screen_content_failed.add(
        std::function<void(const AdError&)>(guarded(self, [](AdsManager& m, const AdError& e) {
            m.ELogs("App open ad failed to open full screen content with error : " + e.to_string());
            m.canStartGame = true;
        })));
}

// ---- rewarded ----------------------------------------------------------------------------

void AdsManager::LoadRewardAd() {
    if (_rewardedAd) DestroyRewardAd();
    std::string id = RewardedId();
    log().info("Loading rewarded ad.");
    RewardedAd::load(id, AdRequest{}, guarded(this, [](AdsManager& m, std::shared_ptr<RewardedAd> ad, const LoadAdError* error) {
        if (error) {
            log().error("Rewarded ad failed to load an ad with error : " + error->to_string());
            return;
        }
        if (!ad) {
            log().error("Unexpected error: Rewarded load event fired with null ad and null error.");
            return;
        }
        log().info("Rewarded ad loaded with response : " + ad->get_response_info().to_string());
        m._rewardedAd = ad;
        m.RewardedRegisterEventHandlers(*ad);
    }));
}

void AdsManager::ShowRewardAdWithDelegate(RewardUserDelegate NotifyRV) {
    NotifyReward = NotifyRV;
    if (_rewardedAd && _rewardedAd->can_show_ad()) {
        log().info("Showing rewarded ad.");
        // The callback is looked up when the reward comes, so a later request
        // made while this ad plays decides who is paid.
        _rewardedAd->show([](Reward reward) {
            if (NotifyReward) NotifyReward();
            log().info("Rewarded ad granted a reward: " + reward_amount(reward.amount) + " " + reward.type);
        });
        return;
    }
    log().error("Rewarded ad is not ready yet.");
    ShowRewardedInterstitialAd(NotifyRV);
}

void AdsManager::ShowRewardAd(std::string /*RewardName*/, int /*n*/) {
    if (_rewardedAd && _rewardedAd->can_show_ad()) {
        log().info("Showing rewarded ad.");
        _rewardedAd->show([](Reward reward) {
            log().info("Rewarded ad granted a reward: " + reward_amount(reward.amount) + " " + reward.type);
        });
        return;
    }
    log().error("Rewarded ad is not ready yet.");
}

void AdsManager::DestroyRewardAd() {
    if (!_rewardedAd) return;
    log().info("Destroying rewarded ad.");
    _rewardedAd->destroy();
    _rewardedAd.reset();
}

void AdsManager::RewardedRegisterEventHandlers(RewardedAd& ad) {
    Ref<AdsManager> self(this);
    ad.on_ad_paid.add(std::function<void(const AdValue&)>(guarded(self, [](AdsManager& m, const AdValue& v) {
        log().info(paid("Rewarded ad", v));
        m.LoadRewardAd();
    })));
    ad.on_ad_impression_recorded.add(
        std::function<void()>([] { log().info("Rewarded ad recorded an impression."); }));
    ad.on_ad_clicked.add(std::function<void()>([] { log().info("Rewarded ad was clicked."); }));
    ad.on_ad_full_screen_content_opened.add(
        std::function<void()>([] { log().info("Rewarded ad full screen content opened."); }));
    ad.on_ad_full_screen_content_closed.add(std::function<void()>(guarded(self, [](AdsManager& m) {
        log().info("Rewarded ad full screen content closed.");
        m.LoadRewardAd();
    })));
    ad.on_ad_full_screen_content_failed.add(
        std::function<void(const AdError&)>(guarded(self, [](AdsManager& m, const AdError& e) {
            m.LoadRewardAd();
            log().error("Rewarded ad failed to open full screen content with error : " + e.to_string());
        })));
}

// ---- rewarded interstitial -------------------------------------------------------------------

void AdsManager::LoadRewardedInterstitialAd() {
    if (_rewardedInterstitialAd) DestroyRewardedInterstitialAd();
    std::string id = RewardedInterstitialId();
    log().info("Loading rewarded interstitial ad.");
    RewardedInterstitialAd::load(
        id, AdRequest{},
        guarded(this, [](AdsManager& m, std::shared_ptr<RewardedInterstitialAd> ad, const LoadAdError* error) {
            if (error) {
                log().error("Rewarded interstitial ad failed to load an ad with error : " + error->to_string());
                return;
            }
            if (!ad) {
                log().error("Unexpected error: Rewarded interstitial load event fired with null ad and null error.");
                return;
            }
            log().info("Rewarded interstitial ad loaded with response : " + ad->get_response_info().to_string());
            m._rewardedInterstitialAd = ad;
            m.RewardedInterstitialRegisterEventHandlers(*ad);
        }));
}

void AdsManager::ShowRewardedInterstitialAd(RewardUserDelegate NotifyRV) {
    NotifyReward = NotifyRV;
    if (!_rewardedInterstitialAd || !_rewardedInterstitialAd->can_show_ad()) return;
    _rewardedInterstitialAd->show([](Reward reward) {
        if (NotifyReward) NotifyReward();
        log().info("Rewarded interstitial ad rewarded the user. Type: " + reward.type +
                   ", amount: " + reward_amount(reward.amount) + ".");
    });
}

void AdsManager::DestroyRewardedInterstitialAd() {
    if (!_rewardedInterstitialAd) return;
    log().info("Destroying rewarded interstitial ad.");
    _rewardedInterstitialAd->destroy();
    _rewardedInterstitialAd.reset();
}

void AdsManager::RewardedInterstitialRegisterEventHandlers(RewardedInterstitialAd& ad) {
    Ref<AdsManager> self(this);
    ad.on_ad_paid.add(std::function<void(const AdValue&)>(
        [](const AdValue& v) { log().info(paid("Rewarded interstitial ad", v)); }));
    ad.on_ad_impression_recorded.add(
        std::function<void()>([] { log().info("Rewarded interstitial ad recorded an impression."); }));
    ad.on_ad_clicked.add(std::function<void()>([] { log().info("Rewarded interstitial ad was clicked."); }));
    ad.on_ad_full_screen_content_opened.add(
        std::function<void()>([] { log().info("Rewarded interstitial ad full screen content opened."); }));
    // A shown ad is spent: the next request must find a fresh one.
    ad.on_ad_full_screen_content_closed.add(std::function<void()>(guarded(self, [](AdsManager& m) {
        log().info("Rewarded interstitial ad full screen content closed.");
        m.LoadRewardedInterstitialAd();
    })));
    ad.on_ad_full_screen_content_failed.add(
        std::function<void(const AdError&)>(guarded(self, [](AdsManager& m, const AdError& e) {
            log().error("Rewarded interstitial ad failed to open full screen content with error : " + e.to_string());
            m.LoadRewardedInterstitialAd();
        })));
}

// ---- diagnostics and the ads-off flag ------------------------------------------------------------

void AdsManager::LogResponseInfo() {
    if (_interstitialAd) log().info(_interstitialAd->get_response_info().to_string());
}

void AdsManager::LogRewardResponseInfo() {
    if (_rewardedAd) log().info(_rewardedAd->get_response_info().to_string());
}

void AdsManager::REDDOG() {
    saved::rrr().set(1);
    saved::save();
    CloseBannerAd();
}

bool AdsManager::GetRedDog() { return saved::rrr().get() == 1; }

void register_ads_manager(Registry& registry) {
    reflect_record<IdInfo>(registry, "IdInfo")
        .field("BannerAdId", &IdInfo::BannerAdId)
        .field("InterstitialAdId", &IdInfo::InterstitialAdId)
        .field("_AppOpenAdId", &IdInfo::_AppOpenAdId)
        .field("_RewardedAdId", &IdInfo::_RewardedAdId);
    reflect<AdsManager>(registry, "AdsManager")
        .field("AllIdsData", &AdsManager::AllIdsData)
        .field("testRewardedInterId", &AdsManager::testRewardedInterId)
        .field("testRewardedId", &AdsManager::testRewardedId)
        .field("testBannerAdId", &AdsManager::testBannerAdId)
        .field("testInterstitialAdId", &AdsManager::testInterstitialAdId)
        .field("testAppOpenAdId", &AdsManager::testAppOpenAdId)
        .field("BannerAdPosition", &AdsManager::BannerAdPosition)
        .field("bShowBannerAtStart", &AdsManager::bShowBannerAtStart)
        .field("showTestAds", &AdsManager::showTestAds)
        .field("canStartGame", &AdsManager::canStartGame)
        .field("lastCalledTime", &AdsManager::lastCalledTime)
        .field("delayInSeconds", &AdsManager::delayInSeconds)
        .method("RequestBanner", &AdsManager::RequestBanner)
        .method("CloseBannerAd", &AdsManager::CloseBannerAd)
        .method("LoadInterstitialAd", &AdsManager::LoadInterstitialAd)
        .method("ShowInterstitialAd", &AdsManager::ShowInterstitialAd)
        .method("DestroyInterAd", &AdsManager::DestroyInterAd)
        .method("LoadAppOnenAd", &AdsManager::LoadAppOnenAd)
        .method("ShowAppOpenAd", &AdsManager::ShowAppOpenAd)
        .method("DestroyAppOpenAd", &AdsManager::DestroyAppOpenAd)
        .method("LoadRewardAd", &AdsManager::LoadRewardAd)
        .method("DestroyRewardAd", &AdsManager::DestroyRewardAd)
        .method("LoadRewardedInterstitialAd", &AdsManager::LoadRewardedInterstitialAd)
        .method("DestroyRewardedInterstitialAd", &AdsManager::DestroyRewardedInterstitialAd)
        .method("LogResponseInfo", &AdsManager::LogResponseInfo)
        .method("LogRewardResponseInfo", &AdsManager::LogRewardResponseInfo)
        .method("REDDOG", &AdsManager::REDDOG);
}

}  // namespace rumble
