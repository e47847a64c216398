/*
 * Creates banners the network can track, and turns the answer to a load into banner state and
 * events. State is updated before the events are raised, so a listener already sees the banner as
 * loaded.
 */
#include "platform/ads/banner_view.h"

#include "platform/ads/ad_network.h"

namespace eng {

std::shared_ptr<BannerView> BannerView::create(std::string ad_unit_id, AdSize size, AdPosition position) {
    auto b = std::make_shared<BannerView>(std::move(ad_unit_id), size, position);
    AdNetwork::current().track(b);
    return b;
}

BannerView::BannerView(std::string ad_unit_id, AdSize size, AdPosition position)
    : ad_unit_id_(std::move(ad_unit_id)), size_(size), position_(position) {}

void BannerView::destroy() { destroyed_ = true; }

void BannerView::load_ad(const AdRequest&) {
    if (destroyed_) return;
    // A weak reference keeps a pending request from holding the banner alive; the answer is
    // dropped if it has gone.
    std::weak_ptr<BannerView> weak = weak_from_this();
    AdNetwork::current().request(AdFormat::Banner, ad_unit_id_, [weak](const ResponseInfo* info, const LoadAdError* e) {
        auto self = weak.lock();
        if (!self || self->destroyed_) return;
        if (e) return self->on_banner_ad_load_failed.raise(*e);
        self->info_ = *info;
        self->loaded_ = true;
        self->on_banner_ad_loaded.raise();
        // Checked after the loaded event, because a listener may have hidden or destroyed the
        // banner.
        if (self->is_visible()) {
            self->on_ad_impression_recorded.raise();
            self->on_ad_paid.raise(AdNetwork::current().draw_value(AdFormat::Banner));
        }
    });
}

}  // namespace eng
