#pragma once
// The simulated ad network behind the SDK: it behaves like a real one so the
// game's ad service can be played and tested without the internet.
//
// - Loads finish after a delay drawn between load_delay_min and load_delay_max
//   seconds of real time (the network's own seeded random source, so a seed
//   gives the same run). Offline (eng::device() not reachable) a load fails
//   with a network error; an empty ad unit is an invalid request.
// - `fill` decides the rest: Fill (ads come), NoFill (loads fail with no
//   fill), FailLoad (loads fail with an internal error), FailShow (ads load but
//   every show fails with an internal error).
// - A full-screen ad stays on screen for its format's watch time, then closes;
//   a rewarded kind pays its reward just before the close, only when the
//   player watched to the end (close_showing_ad() is the player closing it
//   early). One full-screen ad at a time; another show meanwhile fails.
// - Every impression pays: a value in micros and the currency code.
//
// Delivery: the network keeps a queue of notices and callbacks, each with the
// time it is due. AdsSystem pumps it at the start of every frame (read input),
// on the main thread; everything the game triggers is delivered in a later
// frame, never inside the call that triggered it, and in the order it became
// due (ties: the order it was posted).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/ads/ad_types.h"
#include "platform/core/random.h"

namespace eng {

class FullScreenAd;
class BannerView;

enum class AdFill { Fill, NoFill, FailLoad, FailShow };
// "fill", "nofill", "fail-load", "fail-show" (the command line's --ads values).
std::optional<AdFill> parse_ad_fill(std::string_view text);
const char* ad_fill_name(AdFill f);

struct AdNetworkSettings {
    AdFill fill = AdFill::Fill;
    std::uint64_t seed = 1;
    float init_time = 0.1f;        // seconds until initialize's callback
    float load_delay_min = 0.5f;
    float load_delay_max = 1.5f;
    float interstitial_watch = 3;  // seconds on screen
    float rewarded_watch = 5;
    float rewarded_interstitial_watch = 5;
    float app_open_watch = 2;
    std::string currency_code = "USD";
    Reward reward{"coins", 1};
};

class AdNetwork {
public:
    // The one network of the process; reset_statics() puts back a fresh one
    // with default settings.
    static AdNetwork& current();

    void configure(AdNetworkSettings settings);  // also drops everything pending
    // The app's public test ad units: they always behave as the fill setting
    // says and never pay anyone. The game's identity hands them in; configure()
    // keeps them, and a fresh network has none (every field empty).
    void set_test_ad_units(AdUnitIds units) { test_ad_units_ = std::move(units); }
    const AdUnitIds& test_ad_units() const { return test_ad_units_; }
    // The names on its errors and responses: the game's identity hands them
    // in, configure() keeps them.
    void set_names(AdNetworkNames names) { names_ = std::move(names); }
    const AdNetworkNames& names() const { return names_; }
    const AdNetworkSettings& settings() const { return settings_; }
    void set_fill(AdFill f) { settings_.fill = f; }

    // Moves the network's clock on and delivers what is due (AdsSystem does
    // this every frame with the frame's real time).
    void pump(double seconds);
    double now() const { return now_; }
    std::size_t pending() const { return queue_.size(); }

    // The app: background and foreground. These change the engine's pause when
    // an engine runs (so every system hears it, as with the window) and post
    // the app-state notice, once per real change.
    void send_app_to_background();
    void bring_app_to_foreground();
    void set_app_state(AppState s);  // the window and AdsSystem report here
    AppState app_state() const { return app_state_; }

    // The player, while a full-screen ad is on screen.
    bool showing() const { return static_cast<bool>(showing_); }
    std::shared_ptr<FullScreenAd> showing_ad() const { return showing_; }
    bool click_showing_ad();  // false when nothing is on screen
    bool close_showing_ad();  // closes it now, before the end: no reward
    // Seconds until the showing ad ends by itself (0 when none shows).
    double showing_time_left() const;

    // What is on screen and what was asked, for tests and the headless report.
    int banners_on_screen() const;
    // The banners on screen, in the order they were created (for drawing).
    std::vector<std::shared_ptr<BannerView>> visible_banners() const;
    int loads_requested(AdFormat f) const { return loads_[static_cast<int>(f)]; }
    bool initialized() const { return initialized_; }

    // The SDK side (full_screen_ad.cpp, banner_view.cpp, mobile_ads.cpp).
    void post(double delay, std::function<void()> fn);
    void initialize(std::function<void()> done);
    // Runs `done` later with an ad's response (filled) or an error.
    void request(AdFormat f, const std::string& ad_unit_id,
                 std::function<void(const ResponseInfo*, const LoadAdError*)> done);
    void show(std::shared_ptr<FullScreenAd> ad, std::function<void(Reward)> on_reward);
    void track(const std::shared_ptr<BannerView>& banner);
    AdValue draw_value(AdFormat f);

private:
    struct Pending {
        double due;
        std::uint64_t seq;
        std::function<void()> fn;
    };
    float watch_time(AdFormat f) const;
    void finish_show(std::uint64_t show_id, bool watched);

    AdNetworkSettings settings_;
    AdUnitIds test_ad_units_;
    AdNetworkNames names_;
    Random random_{1};
    double now_ = 0;
    std::uint64_t next_seq_ = 0;
    std::vector<Pending> queue_;
    AppState app_state_ = AppState::Foreground;
    bool initialized_ = false;
    bool init_requested_ = false;
    std::shared_ptr<FullScreenAd> showing_;
    std::function<void(Reward)> showing_reward_;
    std::uint64_t show_id_ = 0;
    double showing_ends_ = 0;  // network time the showing ad ends by itself
    int loads_[5] = {0, 0, 0, 0, 0};
    int next_response_ = 1;
    std::vector<std::weak_ptr<BannerView>> banners_;
};

}  // namespace eng
