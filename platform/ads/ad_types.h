#pragma once
// The plain values of the advertising SDK: requests, sizes and positions, paid
// values, rewards, response information, errors, app states, and the set of
// ad units an app has, one per format.
#include <cstdint>
#include <memory>
#include <string>

namespace eng {

// An app's ad-unit identifiers, one per format. The names belong to the game
// (its identity hands its test units to the network); the engine makes none up.
struct AdUnitIds {
    std::string banner, interstitial, rewarded, rewarded_interstitial, app_open;
    bool operator==(const AdUnitIds&) const = default;
};

enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen };
const char* ad_format_name(AdFormat f);

// A fresh, empty ad request: the game sets no targeting options.
struct AdRequest {};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

struct AdSize {
    static constexpr int kFullWidth = -1;
    int width = 320;   // density-independent pixels
    int height = 50;
    static AdSize banner() { return {320, 50}; }
    // The anchored adaptive banner for the current orientation at `width`
    // (kFullWidth: the screen's width); its height follows the width.
    static AdSize current_orientation_anchored_adaptive_banner(int width);
    bool operator==(const AdSize&) const = default;
};

enum class AdValuePrecision { Unknown, Estimated, PublisherProvided, Precise };

// What an impression earned: `value` in micros of the currency (1'000'000 = 1).
struct AdValue {
    std::int64_t value = 0;
    std::string currency_code;
    AdValuePrecision precision = AdValuePrecision::Precise;
};

struct Reward {
    std::string type;
    double amount = 0;
};

// The names the network writes into what it answers: the domain of its errors
// and the adapter class its responses name. The game's identity hands its own
// in (AdNetwork::set_names); these are a fresh network's.
struct AdNetworkNames {
    std::string error_domain = "eng.ads";
    std::string adapter_class = "eng.ads.SimulatedAdapter";
    bool operator==(const AdNetworkNames&) const = default;
};

class ResponseInfo {
public:
    ResponseInfo() = default;
    ResponseInfo(std::string response_id, std::string ad_unit_id, std::string adapter = AdNetworkNames{}.adapter_class)
        : response_id_(std::move(response_id)), ad_unit_id_(std::move(ad_unit_id)), adapter_(std::move(adapter)) {}
    const std::string& response_id() const { return response_id_; }
    const std::string& mediation_adapter_class_name() const { return adapter_; }
    std::string to_string() const;

private:
    std::string response_id_;
    std::string ad_unit_id_;
    std::string adapter_ = AdNetworkNames{}.adapter_class;
};

// An error of a show (and the base of load errors): message, code, domain and
// an optional cause. Codes of show errors: 0 internal, 1 already shown,
// 2 not ready, 3 app not in the foreground.
class AdError {
public:
    AdError(int code, std::string message, std::shared_ptr<const AdError> cause = nullptr,
            std::string domain = AdNetworkNames{}.error_domain)
        : code_(code), message_(std::move(message)), domain_(std::move(domain)), cause_(std::move(cause)) {}
    virtual ~AdError() = default;
    int code() const { return code_; }
    const std::string& message() const { return message_; }
    const std::string& domain() const { return domain_; }
    const AdError* cause() const { return cause_.get(); }
    virtual std::string to_string() const;

private:
    int code_;
    std::string message_;
    std::string domain_;
    std::shared_ptr<const AdError> cause_;
};

// Codes of load errors: 0 internal, 1 invalid request, 2 network error, 3 no fill.
class LoadAdError : public AdError {
public:
    LoadAdError(int code, std::string message, ResponseInfo info = {}, std::shared_ptr<const AdError> cause = nullptr,
                std::string domain = AdNetworkNames{}.error_domain)
        : AdError(code, std::move(message), std::move(cause), std::move(domain)), info_(std::move(info)) {}
    const ResponseInfo& response_info() const { return info_; }
    std::string to_string() const override;

private:
    ResponseInfo info_;
};

enum class AppState { Background, Foreground };
const char* app_state_name(AppState s);  // "Background", "Foreground"

}  // namespace eng
