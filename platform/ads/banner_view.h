#pragma once
// A banner: created from an ad unit, a size and a position, then loaded with a
// request. It is on screen from its first successful load until hidden or
// destroyed; each load that fills records an impression and pays.
//
//   auto banner = BannerView::create(id, AdSize::current_orientation_anchored_adaptive_banner(AdSize::kFullWidth),
//                                    AdPosition::Bottom);
//   banner->on_banner_ad_loaded.add([] { ... });
//   banner->load_ad(AdRequest{});
//
// Notices come from the network in a later frame (see ad_network.h). A banner
// that is destroyed, or no longer held by anyone, hears nothing more.
#include <memory>
#include <string>

#include "platform/ads/ad_types.h"
#include "platform/core/event.h"

namespace eng {

class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    static std::shared_ptr<BannerView> create(std::string ad_unit_id, AdSize size, AdPosition position);
    BannerView(std::string ad_unit_id, AdSize size, AdPosition position);  // use create()

    Event<> on_banner_ad_loaded;
    Event<const LoadAdError&> on_banner_ad_load_failed;
    Event<const AdValue&> on_ad_paid;
    Event<> on_ad_impression_recorded;
    Event<> on_ad_clicked;

    void load_ad(const AdRequest& request);
    void show() { hidden_ = false; }
    void hide() { hidden_ = true; }
    void destroy();

    // On screen: loaded, not hidden, not destroyed.
    bool is_visible() const { return loaded_ && !hidden_ && !destroyed_; }
    bool destroyed() const { return destroyed_; }
    const std::string& ad_unit_id() const { return ad_unit_id_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    const ResponseInfo& get_response_info() const { return info_; }

private:
    friend class AdNetwork;
    std::string ad_unit_id_;
    AdSize size_;
    AdPosition position_;
    ResponseInfo info_;
    bool loaded_ = false;
    bool hidden_ = false;
    bool destroyed_ = false;
};

}  // namespace eng
