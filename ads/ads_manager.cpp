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
      testAppOpenAdId(test_units().app_open) {}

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

// ---- the four full-screen formats ----------------------------------------------------
//
// Interstitials, app-open ads, rewarded ads and rewarded interstitials load,
// keep their ad, hear its notices, reload and go the same way; what sets one
// apart is its words, which log channel its ordinary lines take, and a few
// extra steps (the start gate, the red-dog flag, throttled reloads). Each
// format is a small description below; FullScreen<Format> serves all four, and
// the public Load/Show/Destroy operations forward to it.

// What a format does not say otherwise.
template <class AdType>
struct AdsManager::FormatDefaults {
    using Ad = AdType;
    static bool keeps_old(AdsManager&) { return false; }  // refuses a load before the held ad goes
    static bool refuses(AdsManager&) { return false; }    // refuses a load once the held ad has gone
    static void load_failed(AdsManager&) {}
    static void loaded(AdsManager&) {}
    static void closed(AdsManager&) {}
    static bool reloads_when_paid() { return false; }
    static bool still_good(const AdsManager&) { return true; }  // may a held, unshown ad show now
};

template <class Format>
class AdsManager::FullScreen {
public:
    using Ad = typename Format::Ad;

    static std::shared_ptr<Ad>& held(AdsManager& m) { return m.*Format::slot; }

    // An ordinary line of this format: "$$ " on the service's own channel, or plain.
    static void say(const AdsManager& m, const std::string& text) {
        if (Format::marked)
            m.ELogs(text);
        else
            log().info(text);
    }

    static void load(AdsManager& m) {
        if (Format::keeps_old(m)) return;
        if (held(m)) destroy(m);
        if (Format::refuses(m)) return;
        std::string id = Format::id(m);
        say(m, std::string("Loading ") + Format::lower + ".");
        Ad::load(id, AdRequest{}, guarded(&m, [](AdsManager& m, std::shared_ptr<Ad> ad, const LoadAdError* error) {
                     if (error) {
                         Format::load_failed(m);
                         log().error(std::string(Format::name) + " failed to load an ad with error : " +
                                     error->to_string());
                         return;
                     }
                     if (!ad) {
                         Format::load_failed(m);
                         log().error(Format::null_load);
                         return;
                     }
                     say(m, std::string(Format::name) + " loaded with response : " +
                                (Format::names_response ? ad->get_response_info().to_string() : ""));
                     held(m) = ad;
                     listen(m, *ad);
                     Format::loaded(m);
                 }));
    }

    // Shows the held ad if it can show now (saying so, unless the format
    // shows quietly); false when there is none to show.
    template <class... Reward>
    static bool show(AdsManager& m, Reward&&... on_reward) {
        const std::shared_ptr<Ad>& ad = held(m);
        if (!ad || !ad->can_show_ad() || !Format::still_good(m)) return false;
        if (Format::announces_show) say(m, std::string("Showing ") + Format::lower + ".");
        ad->show(std::forward<Reward>(on_reward)...);
        return true;
    }

    static void destroy(AdsManager& m) {
        std::shared_ptr<Ad>& ad = held(m);
        if (!ad) return;
        say(m, std::string("Destroying ") + Format::lower + ".");
        ad->destroy();
        ad.reset();
    }

    // The held ad's notices. Lines that need nothing of the service are
    // written even once it is gone, unless they go on its own channel.
    static void listen(AdsManager& m, Ad& ad) {
        Ref<AdsManager> self(&m);
        if (Format::reloads_when_paid())
            ad.on_ad_paid.add(std::function<void(const AdValue&)>(guarded(self, [](AdsManager& m, const AdValue& v) {
                say(m, paid(Format::name, v));
                load(m);
            })));
        else
            ad.on_ad_paid.add(std::function<void(const AdValue&)>(line(self, [](const AdValue& v) {
                return paid(Format::name, v);
            })));
        ad.on_ad_impression_recorded.add(std::function<void()>(
            line(self, [] { return std::string(Format::name) + " recorded an impression."; })));
        ad.on_ad_clicked.add(std::function<void()>(line(self, [] { return std::string(Format::name) + " was clicked."; })));
        ad.on_ad_full_screen_content_opened.add(std::function<void()>(
            line(self, [] { return std::string(Format::name) + " full screen content opened."; })));
        // A shown ad is spent: the next request must find a fresh one.
        ad.on_ad_full_screen_content_closed.add(std::function<void()>(guarded(self, [](AdsManager& m) {
            say(m, std::string(Format::name) + " full screen content closed.");
            Format::closed(m);
            load(m);
        })));
        ad.on_ad_full_screen_content_failed.add(std::function<void(const AdError&)>(
            guarded(self, [](AdsManager& m, const AdError& e) { Format::failed_to_show(m, e); })));
    }

    // The common failed-show answer: say why on the error channel, then load a fresh one.
    static void fail_and_reload(AdsManager& m, const AdError& e) {
        log().error(std::string(Format::name) + " failed to open full screen content with error : " + e.to_string());
        load(m);
    }

private:
    // A notice that only writes a line made by `text`.
    template <class Text>
    static auto line(Ref<AdsManager> self, Text text) {
        return [self, text](auto&&... args) {
            if (!Format::marked) {
                log().info(text(args...));
                return;
            }
            if (AdsManager* m = self.get()) m->ELogs(text(args...));
        };
    }
};

struct AdsManager::InterstitialFormat : AdsManager::FormatDefaults<InterstitialAd> {
    static constexpr const char* name = "Interstitial ad";
    static constexpr const char* lower = "interstitial ad";
    static constexpr const char* null_load = "Unexpected error: Interstitial load event fired with null ad and null error.";
    static constexpr bool marked = true, names_response = true, announces_show = true;
    static constexpr auto slot = &AdsManager::_interstitialAd;
    static std::string id(const AdsManager& m) { return m.InterstitialId(); }
    static bool keeps_old(AdsManager& m) { return m.GetRedDog(); }
    static void failed_to_show(AdsManager& m, const AdError& e) {
        log().error(std::string(name) + " failed to open full screen content with error : " + e.to_string());
        // Reloads after failed shows are throttled: a run of failures must
        // not hammer the network.
        float now = static_cast<float>(m.engine().time().time);
        if (now - m.lastCalledTime > m.delayInSeconds) {
            FullScreen<InterstitialFormat>::load(m);
            m.lastCalledTime = now;
        }
    }
};

struct AdsManager::AppOpenFormat : AdsManager::FormatDefaults<AppOpenAd> {
    static constexpr const char* name = "App open ad";
    static constexpr const char* lower = "app open ad";
    static constexpr const char* null_load = "Unexpected error: App open ad load event fired with  null ad and null error.";
    static constexpr bool marked = true, names_response = false, announces_show = true;
    static constexpr auto slot = &AdsManager::_appOpenAd;
    static std::string id(const AdsManager& m) { return m.AppOpenId(); }
    static bool refuses(AdsManager& m) {
        if (!m.GetRedDog()) return false;
        m.canStartGame = true;
        return true;
    }
    static void load_failed(AdsManager& m) { m.canStartGame = true; }
    static void loaded(AdsManager& m) {
        m._expireTime = eng::clock().now() + m.TIMEOUT;
        if (AdsManager::isFirstOpen) {
            AdsManager::isFirstOpen = false;
            AppStateEventNotifier::app_state_changed().add(&m, &AdsManager::OnAppStateChanged);
            m.subscribed_ = true;
            // The notifier tells a new subscriber nothing, and on a first launch
            // the app is already in the foreground: without this notice the
            // first app-open ad would wait for the player to leave and come
            // back, and the start gate with it.
            if (AppStateEventNotifier::current_state() == AppState::Foreground) m.OnAppStateChanged(AppState::Foreground);
        }
    }
    static bool still_good(const AdsManager& m) { return eng::clock().now() < m._expireTime; }
    static void closed(AdsManager& m) { m.canStartGame = true; }
    static void failed_to_show(AdsManager& m, const AdError& e) {
        m.ELogs(std::string(name) + " failed to open full screen content with error : " + e.to_string());
        m.canStartGame = true;
    }
};

struct AdsManager::RewardedFormat : AdsManager::FormatDefaults<RewardedAd> {
    static constexpr const char* name = "Rewarded ad";
    static constexpr const char* lower = "rewarded ad";
    static constexpr const char* null_load = "Unexpected error: Rewarded load event fired with null ad and null error.";
    static constexpr bool marked = false, names_response = true, announces_show = true;
    static constexpr auto slot = &AdsManager::_rewardedAd;
    static std::string id(const AdsManager& m) { return m.RewardedId(); }
    static bool reloads_when_paid() { return true; }
    static void failed_to_show(AdsManager& m, const AdError& e) {
        FullScreen<RewardedFormat>::load(m);
        log().error(std::string(name) + " failed to open full screen content with error : " + e.to_string());
    }
};

struct AdsManager::RewardedInterstitialFormat : AdsManager::FormatDefaults<RewardedInterstitialAd> {
    static constexpr const char* name = "Rewarded interstitial ad";
    static constexpr const char* lower = "rewarded interstitial ad";
    static constexpr const char* null_load =
        "Unexpected error: Rewarded interstitial load event fired with null ad and null error.";
    static constexpr bool marked = false, names_response = true, announces_show = false;
    static constexpr auto slot = &AdsManager::_rewardedInterstitialAd;
    static std::string id(const AdsManager& m) { return m.RewardedInterstitialId(); }
    static void failed_to_show(AdsManager& m, const AdError& e) {
        FullScreen<RewardedInterstitialFormat>::fail_and_reload(m, e);
    }
};

// ---- interstitial ------------------------------------------------------------------

void AdsManager::LoadInterstitialAd() { FullScreen<InterstitialFormat>::load(*this); }

void AdsManager::ShowInterstitialAd() {
    if (GetRedDog()) return;
    if (!FullScreen<InterstitialFormat>::show(*this)) log().error("Interstitial ad is not ready yet.");
}

void AdsManager::DestroyInterAd() { FullScreen<InterstitialFormat>::destroy(*this); }

void AdsManager::InterstitialRegisterEventHandlers(InterstitialAd& ad) { FullScreen<InterstitialFormat>::listen(*this, ad); }

// ---- app-open ad ----------------------------------------------------------------------

void AdsManager::LoadAppOnenAd() { FullScreen<AppOpenFormat>::load(*this); }

void AdsManager::OnAppStateChanged(AppState state) {
    ELogs(std::string("App State changed to : ") + app_state_name(state));
    if (state == AppState::Foreground) invoke("ShowAppOpenAd", 1.0f);
}

void AdsManager::ShowAppOpenAd() {
    if (GetRedDog()) return;
    if (FullScreen<AppOpenFormat>::show(*this)) return;
    log().error("App open ad is not ready yet.");
    // Nothing will be shown at this foreground notice, so nothing will close
    // and open the start gate: open it here, or the first launch would sit on
    // its loading screen until the player left the app and came back.
    canStartGame = true;
}

void AdsManager::DestroyAppOpenAd() { FullScreen<AppOpenFormat>::destroy(*this); }

void AdsManager::AppOpenRegisterEventHandlers(AppOpenAd& ad) { FullScreen<AppOpenFormat>::listen(*this, ad); }

// ---- rewarded ----------------------------------------------------------------------------

void AdsManager::LoadRewardAd() { FullScreen<RewardedFormat>::load(*this); }

void AdsManager::ShowRewardAdWithDelegate(RewardUserDelegate NotifyRV) {
    NotifyReward = NotifyRV;
    // The callback is looked up when the reward comes, so a later request
    // made while this ad plays decides who is paid.
    if (FullScreen<RewardedFormat>::show(*this, [](Reward reward) {
            if (NotifyReward) NotifyReward();
            log().info("Rewarded ad granted a reward: " + reward_amount(reward.amount) + " " + reward.type);
        }))
        return;
    log().error("Rewarded ad is not ready yet.");
    ShowRewardedInterstitialAd(NotifyRV);
}

void AdsManager::ShowRewardAd(std::string /*RewardName*/, int /*n*/) {
    if (FullScreen<RewardedFormat>::show(*this, [](Reward reward) {
            log().info("Rewarded ad granted a reward: " + reward_amount(reward.amount) + " " + reward.type);
        }))
        return;
    log().error("Rewarded ad is not ready yet.");
}

void AdsManager::DestroyRewardAd() { FullScreen<RewardedFormat>::destroy(*this); }

void AdsManager::RewardedRegisterEventHandlers(RewardedAd& ad) { FullScreen<RewardedFormat>::listen(*this, ad); }

// ---- rewarded interstitial -------------------------------------------------------------------

void AdsManager::LoadRewardedInterstitialAd() { FullScreen<RewardedInterstitialFormat>::load(*this); }

void AdsManager::ShowRewardedInterstitialAd(RewardUserDelegate NotifyRV) {
    NotifyReward = NotifyRV;
    FullScreen<RewardedInterstitialFormat>::show(*this, [](Reward reward) {
        if (NotifyReward) NotifyReward();
        log().info("Rewarded interstitial ad rewarded the user. Type: " + reward.type +
                   ", amount: " + reward_amount(reward.amount) + ".");
    });
}

void AdsManager::DestroyRewardedInterstitialAd() { FullScreen<RewardedInterstitialFormat>::destroy(*this); }

void AdsManager::RewardedInterstitialRegisterEventHandlers(RewardedInterstitialAd& ad) {
    FullScreen<RewardedInterstitialFormat>::listen(*this, ad);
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
    on_reset_statics("rumble::AdsManager", [] {
        AdsManager::instance.reset();
        AdsManager::NotifyReward = nullptr;
        AdsManager::isFirstOpen = true;
    });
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
