/*
 * Simulates an ad SDK's network on a clock of its own that moves only in pump(). Requests, shows
 * and app-state changes settle their outcome at once but post the notices to a queue, and pump()
 * runs those that are due. One full-screen ad can be showing; show_id_ marks the current show, so
 * a queued ending that belongs to an earlier one does nothing. The network object is made on first
 * use and shared by the whole process.
 */
#include "platform/ads/ad_network.h"

#include <algorithm>

#include "platform/ads/banner_view.h"
#include "platform/ads/full_screen_ad.h"
#include "platform/ads/mobile_ads.h"
#include "platform/core/engine.h"
#include "platform/core/statics.h"
#include "platform/device/device.h"

namespace eng {

namespace {
std::unique_ptr<AdNetwork>& network_slot() {
    static std::unique_ptr<AdNetwork> n;
    return n;
}
}  // namespace

AdNetwork& AdNetwork::current() {
    auto& n = network_slot();
    if (!n) {
        // Made on first use; reset_statics() puts it back to none, and the
        // next use makes a fresh one.
        on_reset_statics("eng::AdNetwork", [] { network_slot().reset(); });
        n = std::make_unique<AdNetwork>();
        n->configure({});
    }
    return *n;
}

// The match is exact, including case, and anything else gives nullopt. The texts must stay in step
// with ad_fill_name, which is the way back.
std::optional<AdFill> parse_ad_fill(std::string_view t) {
    if (t == "fill") return AdFill::Fill;
    if (t == "nofill") return AdFill::NoFill;
    if (t == "fail-load") return AdFill::FailLoad;
    if (t == "fail-show") return AdFill::FailShow;
    return std::nullopt;
}

const char* ad_fill_name(AdFill f) {
    switch (f) {
        case AdFill::Fill: return "fill";
        case AdFill::NoFill: return "nofill";
        case AdFill::FailLoad: return "fail-load";
        case AdFill::FailShow: return "fail-show";
    }
    return "?";
}

// The clock, the sequence counter, the load counts and the initialized flag carry on. Callbacks
// that a running pump has already taken out of the queue still run after this; the raised show_id_
// makes a finish_show among them return.
void AdNetwork::configure(AdNetworkSettings s) {
    settings_ = std::move(s);
    random_.set_seed(settings_.seed);
    queue_.clear();
    showing_.reset();
    showing_reward_ = nullptr;
    ++show_id_;
}

// The due time is on the network's clock, and a negative delay counts as 0. The sequence number
// keeps notices with the same due time in posting order.
void AdNetwork::post(double delay, std::function<void()> fn) {
    queue_.push_back({now_ + std::max(delay, 0.0), next_seq_++, std::move(fn)});
}

void AdNetwork::pump(double seconds) {
    now_ += std::max(seconds, 0.0);
    // Only what was posted before this pump: a handler's own requests wait for
    // the next frame at the earliest, so nothing chains within one pump.
    const std::uint64_t limit = next_seq_;
    // The due callbacks are moved out before the first one runs, because a callback may post and
    // so change queue_ during a loop over it. With the clock at 2.0, pump(0.5) takes what is due
    // at 2.5 and leaves 2.6 waiting.
    std::vector<Pending> due;
    for (auto it = queue_.begin(); it != queue_.end();) {
        if (it->due <= now_ && it->seq < limit) {
            due.push_back(std::move(*it));
            it = queue_.erase(it);
        } else {
            ++it;
        }
    }
    std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.due < b.due || (a.due == b.due && a.seq < b.seq);
    });
    for (auto& p : due) p.fn();
}

// The state changes at once, the notice follows in a later pump. Reporting the same state again
// posts nothing.
void AdNetwork::set_app_state(AppState s) {
    if (s == app_state_) return;
    app_state_ = s;
    post(0, [s] { AppStateEventNotifier::app_state_changed().raise(s); });
}

void AdNetwork::send_app_to_background() {
    // The state is set before the engine is paused, so a report of the same change that follows
    // from the pause adds no second notice.
    set_app_state(AppState::Background);
    if (Engine::has_current()) Engine::current().set_paused(true);
}

void AdNetwork::bring_app_to_foreground() {
    set_app_state(AppState::Foreground);
    if (Engine::has_current()) Engine::current().set_paused(false);
}

void AdNetwork::initialize(std::function<void()> done) {
    init_requested_ = true;
    post(settings_.init_time, [this, done = std::move(done)] {
        // Set just before the callback, so `done` already sees initialized() as true.
        initialized_ = true;
        if (done) done();
    });
}

AdValue AdNetwork::draw_value(AdFormat f) {
    // Typical earnings per impression, in micros.
    int lo = 200, hi = 800;
    // A banner keeps the 200 to 800 above; the other formats replace it. 4000 micros are 0.004 of
    // a currency unit.
    switch (f) {
        case AdFormat::Banner: break;
        case AdFormat::Interstitial: lo = 4000, hi = 12000; break;
        case AdFormat::Rewarded: lo = 10000, hi = 25000; break;
        case AdFormat::RewardedInterstitial: lo = 8000, hi = 20000; break;
        case AdFormat::AppOpen: lo = 3000, hi = 8000; break;
    }
    return {random_.range(lo, hi + 1), settings_.currency_code, AdValuePrecision::Precise};
}

void AdNetwork::request(AdFormat f, const std::string& ad_unit_id,
                        std::function<void(const ResponseInfo*, const LoadAdError*)> done) {
    ++loads_[static_cast<int>(f)];
    // The delay is drawn before the checks, so a failing request uses up the random source as a
    // filled one does. The inner max keeps the range in order when load_delay_max is below
    // load_delay_min.
    const float delay = random_.range(settings_.load_delay_min, std::max(settings_.load_delay_min, settings_.load_delay_max));
    ResponseInfo info("sim-" + std::to_string(next_response_++), ad_unit_id, names_.adapter_class);
    // Reachability and the setting are read when the request goes out.
    std::optional<LoadAdError> error;
    // The first rule that applies gives the error, so an empty ad unit is reported even when
    // offline. FailShow is not tested here: such an ad loads and fails in show().
    if (ad_unit_id.empty())
        error.emplace(1, "Invalid request: the ad unit identifier is empty.", info, nullptr, names_.error_domain);
    else if (!device().internet_reachable())
        error.emplace(2, "Network error: the internet is not reachable.", info, nullptr, names_.error_domain);
    else if (settings_.fill == AdFill::NoFill)
        error.emplace(3, "No fill: the network has no ad for this request.", info, nullptr, names_.error_domain);
    else if (settings_.fill == AdFill::FailLoad)
        error.emplace(0, "Internal error: the ad server failed to answer.", info, nullptr, names_.error_domain);
    // Exactly one of the two pointers is set. Both lead to copies held by this callback, so the
    // receiver must copy what it wants to keep.
    post(delay, [info, error, done = std::move(done)] {
        if (error)
            done(nullptr, &*error);
        else
            done(&info, nullptr);
    });
}

float AdNetwork::watch_time(AdFormat f) const {
    switch (f) {
        case AdFormat::Interstitial: return settings_.interstitial_watch;
        case AdFormat::Rewarded: return settings_.rewarded_watch;
        case AdFormat::RewardedInterstitial: return settings_.rewarded_interstitial_watch;
        case AdFormat::AppOpen: return settings_.app_open_watch;
        case AdFormat::Banner: break;
    }
    return 0;
}

void AdNetwork::show(std::shared_ptr<FullScreenAd> ad, std::function<void(Reward)> on_reward) {
    // Failures are posted too, so the caller never hears of one inside its own call. The captured
    // ad stays alive until then.
    auto fail = [this, ad](int code, std::string message) {
        post(0, [ad, e = AdError(code, std::move(message), nullptr, names_.error_domain)] {
            ad->on_ad_full_screen_content_failed.raise(e);
        });
    };
    if (ad->destroyed_) return fail(2, "The ad is not ready: it was destroyed.");
    if (ad->shown_) return fail(1, "The ad has already been shown.");
    if (showing_) return fail(0, "Another full-screen ad is on screen.");
    if (app_state_ != AppState::Foreground) return fail(3, "The app is not in the foreground.");
    // The refusals above leave the ad unspent, so one turned away because another is on screen can
    // be shown later. From here on it is used up, even when the fill setting makes the show fail.
    ad->shown_ = true;
    if (settings_.fill == AdFill::FailShow) return fail(0, "Internal error: the ad could not be shown.");

    showing_ = ad;
    showing_reward_ = std::move(on_reward);
    const std::uint64_t id = ++show_id_;
    const AdValue value = draw_value(ad->format_);
    showing_ends_ = now_ + watch_time(ad->format_);
    // These three are due at the same time, so their posting order is the order of delivery. The
    // ending is posted last and follows them even with a watch time of 0.
    post(0, [ad] { ad->on_ad_full_screen_content_opened.raise(); });
    post(0, [ad] { ad->on_ad_impression_recorded.raise(); });
    post(0, [ad, value] { ad->on_ad_paid.raise(value); });
    post(watch_time(ad->format_), [this, id] { finish_show(id, true); });
}

// The timed end and an early close both arrive here, and the first one wins. If the player closes
// a 3 second ad after 1 second, the id moves on and the timer's call at 3 seconds returns at once.
void AdNetwork::finish_show(std::uint64_t id, bool watched) {
    if (id != show_id_ || !showing_) return;  // closed early, or the network was reset
    auto ad = std::move(showing_);
    auto reward = std::move(showing_reward_);
    // The show is cleared before the handlers run, so a reward or closed handler can already start
    // the next ad.
    showing_.reset();
    showing_reward_ = nullptr;
    ++show_id_;
    if (watched && reward) reward(settings_.reward);
    ad->on_ad_full_screen_content_closed.raise();
}

bool AdNetwork::click_showing_ad() {
    if (!showing_) return false;
    post(0, [ad = showing_] { ad->on_ad_clicked.raise(); });
    return true;
}

bool AdNetwork::close_showing_ad() {
    if (!showing_) return false;
    // Two closes before the next pump carry the same id, so the second finds the show over and
    // does nothing.
    const std::uint64_t id = show_id_;
    post(0, [this, id] { finish_show(id, false); });
    return true;
}

void AdNetwork::track(const std::shared_ptr<BannerView>& banner) {
    // The network holds banners weakly and does not keep them alive. Dead entries are dropped only
    // here; until then visible_banners() passes over them.
    std::erase_if(banners_, [](auto& w) { return w.expired(); });
    banners_.push_back(banner);
}

int AdNetwork::banners_on_screen() const { return static_cast<int>(visible_banners().size()); }

std::vector<std::shared_ptr<BannerView>> AdNetwork::visible_banners() const {
    std::vector<std::shared_ptr<BannerView>> out;
    for (auto& w : banners_)
        if (auto b = w.lock(); b && b->is_visible()) out.push_back(std::move(b));
    return out;
}

// The clock may already be past the end before finish_show runs, so the difference is held at 0.
double AdNetwork::showing_time_left() const { return showing_ ? std::max(showing_ends_ - now_, 0.0) : 0.0; }

}  // namespace eng
