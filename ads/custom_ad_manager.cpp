/*
 * Shows cross-promotion ads for other apps from a shared ad list and opens the chosen app's store
 * page on request. The rotating banner runs a coroutine while it is enabled: it shows one ad,
 * waits, lays the next banner over it for the transition, then makes that ad the current one. The
 * icon version picks one ad at start and stays on it. Both copy the shown ad's identifier into
 * _link, which OpenAd later joins with the component's store page address. Registration exposes
 * the fields to content and checks identifiers and page addresses there.
 */
#include "ads/custom_ad_manager.h"

#include <cmath>

#include "platform/content/reflect.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/device/device.h"
#include "platform/ui/image.h"
#include "platform/ui/outline.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "progression/store_link.h"

using namespace eng;

namespace rumble {

namespace {

// A handle that finds no image is skipped, so a scene may leave out parts of the layout.
void set_sprite(const Ref<Image>& img, const std::shared_ptr<const Sprite>& sprite) {
    if (Image* i = img.get()) i->sprite = sprite;
}
void set_colour(const Ref<Image>& img, Color c) {
    if (Image* i = img.get()) i->color = c;
}
// Missing data counts as an empty list, and the signed result compares directly with _i, which may
// be negative.
int count(const std::shared_ptr<const Kavo_CustomAdData>& data) {
    return data ? static_cast<int>(data->_ads.size()) : 0;
}
// Both components run this check on their content, because open_store_page tests the identifier
// alone.
void check_store_page(const std::string& page, DecodeContext& ctx) {
    if (!is_store_page_address(page))
        ctx.fail("storePageAddress: an http:// or https:// address of the store's details page (the one the main "
                 "menu's links use)");
}

}  // namespace

bool open_store_page(const std::string& page, const std::string& identifier) {
    // With no identifier there is nothing to open, so this returns without the warning a malformed
    // one gets.
    if (identifier.empty()) return false;
    if (!is_app_identifier(identifier)) {
        log().warning("Cross-promotion: not opening \"" + identifier +
                      "\": an app identifier is letters, digits, dots and underscores");
        return false;
    }
    return device().open_url(store_page_url(page, identifier));
}

// ---- the rotating banner ---------------------------------------------------------

int Kavo_CustomAdManager::Count() const { return count(_AdsData); }

void Kavo_CustomAdManager::on_enable() { start_sequence(LoopAd()); }

// Ends the running loop, so that enabling again starts a single new one. _i is kept: disabled
// while ad 1 shows, the banner comes back with ad 2.
void Kavo_CustomAdManager::on_disable() { stop_all_sequences(); }

Sequence Kavo_CustomAdManager::LoopAd() {
    // The sequence ends here for good; ads supplied later are not shown until the component is
    // enabled again.
    if (Count() == 0) co_return;  // nothing to show
    for (;;) {
        ChangeAd();
        // AdImg has just taken the banner NextImg was previewing, so the overlay can go without a
        // visible jump. Hiding it before ChangeAd would uncover the old ad.
        if (Image* next = NextImg.get()) next->object().set_active(false);
        co_await real_seconds(_waitTime);
        LoadNextAd();
        co_await real_seconds(_transitionTime);
        // Waits of nothing would turn this loop for ever inside one frame.
        if (!(_waitTime > 0) && !(_transitionTime > 0)) co_await next_frame();
    }
}

void Kavo_CustomAdManager::ChangeAd() {
    if (Count() == 0) return;
    // _i is left one past the shown ad, so the wrap happens here: with three ads, showing ad 2
    // leaves _i at 3, and the next call starts again at 0.
    if (_i < 0 || _i >= Count()) _i = 0;
    const AdData& app = _AdsData->_ads[static_cast<std::size_t>(_i)];
    set_sprite(AdImg, app._bannerSprite);
    if (Text* t = NameText.get()) t->text = app._name;
    _link = app._link;
    // With custom colours off, the outline, name background and icon keep the colours they already
    // have.
    if (_useCustomColor) {
        if (Outline* o = _outline.get()) o->effect_color = app._color;
        set_colour(NameBG, app._color);
        set_colour(AdIcon, app._color);
    }
    ++_i;
}

void Kavo_CustomAdManager::LoadNextAd() {
    if (Count() == 0) return;
    // Applies the same wrap as ChangeAd but leaves _i alone, so the preview and the ad that
    // follows it agree.
    const int next = _i < 0 || _i >= Count() ? 0 : _i;
    set_sprite(NextImg, _AdsData->_ads[static_cast<std::size_t>(next)]._bannerSprite);
    if (Image* img = NextImg.get()) img->object().set_active(true);
}

void Kavo_CustomAdManager::OpenAd() { open_store_page(storePageAddress, _link); }

// ---- the fixed icon ----------------------------------------------------------------

void Kavo_CustomIconAdManager::start() { LoadAd(); }

void Kavo_CustomIconAdManager::LoadAd() {
    const int n = count(_AdsData);
    if (n == 0) return;
    // An index outside the list falls back to the first ad. Unlike the banner, _i is not advanced,
    // so loading again gives the same ad.
    if (_i < 0 || _i >= n) _i = 0;
    const AdData& app = _AdsData->_ads[static_cast<std::size_t>(_i)];
    set_sprite(AdImg, app._bannerSprite);
    _link = app._link;
    if (_useCustomColor) set_colour(AdIcon, app._color);
}

void Kavo_CustomIconAdManager::OpenAd() { open_store_page(storePageAddress, _link); }

void register_custom_ads(Registry& registry) {
    reflect_record<AdData>(registry, "AdData")
        .field("_name", &AdData::_name)
        .field("_link", &AdData::_link)
        .field("_bannerSprite", &AdData::_bannerSprite)
        .field("_color", &AdData::_color);
    reflect_asset<Kavo_CustomAdData>(registry, "Kavo_CustomAdData")
        .field("_ads", &Kavo_CustomAdData::_ads)
        .check([](const Kavo_CustomAdData& d, DecodeContext& ctx) {
            // The message carries the zero-based index, so a bad identifier in the second ad is
            // reported at _ads/1/_link. An empty list passes.
            for (std::size_t i = 0; i < d._ads.size(); ++i)
                if (!is_app_identifier(d._ads[i]._link))
                    ctx.fail("_ads/" + std::to_string(i) + "/_link: an app identifier of letters, digits, dots and "
                             "underscores (such as com.example.game), found \"" + d._ads[i]._link + "\"");
        });
    // _i is a content field, so a scene can choose the opening ad: 1 starts with the second. A
    // _link set in content lasts only until ChangeAd shows an ad.
    reflect<Kavo_CustomAdManager>(registry, "Kavo_CustomAdManager")
        .field("_waitTime", &Kavo_CustomAdManager::_waitTime)
        .field("_transitionTime", &Kavo_CustomAdManager::_transitionTime)
        .field("_AdsData", &Kavo_CustomAdManager::_AdsData)
        .field("_useCustomColor", &Kavo_CustomAdManager::_useCustomColor)
        .field("AdImg", &Kavo_CustomAdManager::AdImg)
        .field("NextImg", &Kavo_CustomAdManager::NextImg)
        .field("AdIcon", &Kavo_CustomAdManager::AdIcon)
        .field("NameBG", &Kavo_CustomAdManager::NameBG)
        .field("NameText", &Kavo_CustomAdManager::NameText)
        .field("_outline", &Kavo_CustomAdManager::_outline)
        .field("_link", &Kavo_CustomAdManager::_link)
        .field("_i", &Kavo_CustomAdManager::_i)
        .field("storePageAddress", &Kavo_CustomAdManager::storePageAddress)
        .method("OpenAd", &Kavo_CustomAdManager::OpenAd)
        .check([](const Kavo_CustomAdManager& m, DecodeContext& ctx) { check_store_page(m.storePageAddress, ctx); });
    reflect<Kavo_CustomIconAdManager>(registry, "Kavo_CustomIconAdManager")
        .field("_AdsData", &Kavo_CustomIconAdManager::_AdsData)
        .field("_useCustomColor", &Kavo_CustomIconAdManager::_useCustomColor)
        .field("AdImg", &Kavo_CustomIconAdManager::AdImg)
        .field("AdIcon", &Kavo_CustomIconAdManager::AdIcon)
        .field("_link", &Kavo_CustomIconAdManager::_link)
        .field("_i", &Kavo_CustomIconAdManager::_i)
        .field("storePageAddress", &Kavo_CustomIconAdManager::storePageAddress)
        .method("OpenAd", &Kavo_CustomIconAdManager::OpenAd)
        .check([](const Kavo_CustomIconAdManager& m, DecodeContext& ctx) { check_store_page(m.storePageAddress, ctx); });
}

}  // namespace rumble
