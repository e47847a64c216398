/*
 * Turns the ad network's current state into draws over the interface, and turns pointer presses
 * and releases into closing or clicking the showing ad. Drawing and hit testing take their
 * rectangles from the same layout functions, so moving a part there moves both. The geometry is
 * worked out in window pixels with y down and flipped to y up as a draw is made. A press records
 * the part under the pointer, and the release acts when it lands on that same part.
 */
#include "platform/render/ad_overlay.h"

#include <algorithm>
#include <cmath>

#include "platform/ads/ad_network.h"
#include "platform/ads/banner_view.h"
#include "platform/ads/full_screen_ad.h"

namespace eng {

namespace {
UiRect rect_at(float x, float y, float w, float h) { return {{x, y}, {w, h}}; }

// A draw of a rectangle in window pixels (y down): its canvas is the window
// with y up, as text and shapes are drawn.
UiDraw screen_draw(UiDrawKind kind, const UiRect& r, Vec2 window, Color color) {
    UiDraw d;
    d.kind = kind;
    d.to_screen = glm::mat3(1);
    // The flip happens twice and cancels out: the rectangle goes to y up below, and this matrix
    // takes canvas y to window.y - y. In a window 640 high, a box at y 10 and 50 high gets canvas
    // y 580; its top edge, 630, maps back to pixel row 10.
    d.to_screen[1] = {0, -1, 0};
    d.to_screen[2] = {0, window.y, 1};
    d.rect = {{r.min.x, window.y - r.min.y - r.size.y}, r.size};
    d.color = color;
    d.blocks_pointer = true;
    return d;
}

void add_text(UiLayout& out, const UiRect& r, Vec2 window, const std::string& text, float size, Color color,
              bool bold = false) {
    UiDraw d = screen_draw(UiDrawKind::Text, r, window, color);
    d.text = text;
    d.font_size = size;
    d.bold = bold;
    d.alignment = TextAlignment::MiddleCenter;
    out.draws.push_back(std::move(d));
}

void add_box(UiLayout& out, const UiRect& r, Vec2 window, Color color, float corner = 0,
             SpriteShape shape = SpriteShape::Rectangle) {
    UiDraw d = screen_draw(UiDrawKind::Shape, r, window, color);
    d.shape = shape;
    d.corner_radius = corner;
    out.draws.push_back(std::move(d));
}

bool rewarded_kind(AdFormat f) { return f == AdFormat::Rewarded || f == AdFormat::RewardedInterstitial; }
}  // namespace

float ad_points_scale(Vec2 window) {
    if (window.x <= 0 || window.y <= 0) return 1;
    // The smaller ratio lets the whole phone screen fit: 720 x 1280 gives 2, and 1920 x 1080 gives
    // min(5.33, 1.69) = 1.69.
    return std::min(window.x / kAdScreenPoints.x, window.y / kAdScreenPoints.y);
}

std::string full_screen_ad_label(AdFormat f) {
    switch (f) {
        case AdFormat::Banner: return "Banner ad";
        case AdFormat::Interstitial: return "Interstitial ad";
        case AdFormat::Rewarded: return "Rewarded ad";
        case AdFormat::RewardedInterstitial: return "Rewarded interstitial ad";
        case AdFormat::AppOpen: return "App open ad";
    }
    return "Ad";
}

AdPanelLayout full_screen_ad_layout(Vec2 window, AdFormat format, double seconds_left) {
    const float s = ad_points_scale(window);
    AdPanelLayout l;
    const float inset = 16 * s;
    // The size is held at 0 so that a tiny window can't give a negative panel. In a 360 x 640
    // window the panel is 328 x 608 at (16, 16), and the close button starts at x = 16 + 328 - 8 -
    // 40 = 296.
    l.panel = rect_at(inset, inset, std::max(window.x - 2 * inset, 0.0f), std::max(window.y - 2 * inset, 0.0f));
    const float button = 40 * s, gap = 8 * s;
    l.close = rect_at(l.panel.min.x + l.panel.size.x - gap - button, l.panel.min.y + gap, button, button);
    l.countdown_box = rect_at(l.panel.min.x + gap, l.panel.min.y + gap, 150 * s, button);
    l.label_box = rect_at(l.panel.min.x, l.panel.min.y + l.panel.size.y * 0.5f - 30 * s, l.panel.size.x, 60 * s);
    l.label = full_screen_ad_label(format);
    // Rounds up, so 2.1 s shows as 3. The small subtraction absorbs rounding noise: 3.0000005
    // would otherwise show as 4. Negative time counts as 0.
    const int whole = static_cast<int>(std::ceil(std::max(seconds_left, 0.0) - 1e-6));
    l.countdown = std::string(rewarded_kind(format) ? "Reward in " : "Ends in ") + std::to_string(whole) + " s";
    return l;
}

UiRect banner_rect(Vec2 window, AdSize size, AdPosition position) {
    const float s = ad_points_scale(window);
    // Cut to the window so that no anchor pushes an edge outside. A 320 x 50 banner in a 720 x
    // 1280 window has scale 2, becomes 640 x 100, and at the bottom lands at x = 40, y = 1180.
    const float w = std::min(static_cast<float>(size.width) * s, window.x);
    const float h = std::min(static_cast<float>(size.height) * s, window.y);
    const float left = 0, middle = (window.x - w) * 0.5f, right = window.x - w;
    const float top = 0, centre = (window.y - h) * 0.5f, bottom = window.y - h;
    switch (position) {
        case AdPosition::Top: return rect_at(middle, top, w, h);
        case AdPosition::Bottom: return rect_at(middle, bottom, w, h);
        case AdPosition::TopLeft: return rect_at(left, top, w, h);
        case AdPosition::TopRight: return rect_at(right, top, w, h);
        case AdPosition::BottomLeft: return rect_at(left, bottom, w, h);
        case AdPosition::BottomRight: return rect_at(right, bottom, w, h);
        case AdPosition::Center: return rect_at(middle, centre, w, h);
    }
    return rect_at(middle, bottom, w, h);
}

void layout_ads(Vec2 window, UiLayout& out) {
    if (window.x <= 0 || window.y <= 0) return;
    AdNetwork& network = AdNetwork::current();
    const float s = ad_points_scale(window);
    for (const auto& b : network.visible_banners()) {
        const UiRect r = banner_rect(window, b->size(), b->position());
        add_box(out, r, window, {0.97f, 0.86f, 0.32f, 1});
        // The darker line along the top edge stays at least one pixel thick when the scale drops
        // below 1.
        add_box(out, rect_at(r.min.x, r.min.y, r.size.x, std::max(1.0f, s)), window, {0.55f, 0.45f, 0.1f, 1});
        add_text(out, r, window,
                 "Advertisement  " + std::to_string(b->size().width) + " x " + std::to_string(b->size().height),
                 std::min(16 * s, r.size.y * 0.45f), {0.2f, 0.16f, 0.05f, 1}, true);
    }
    auto ad = network.showing_ad();
    if (!ad) return;
    const AdPanelLayout l = full_screen_ad_layout(window, ad->format(), network.showing_time_left());
    // From here the order of the calls is the stacking order, so the shade has to come first and
    // the X after its circle.
    add_box(out, rect_at(0, 0, window.x, window.y), window, {0.03f, 0.03f, 0.05f, 0.96f});
    add_box(out, l.panel, window, {0.9f, 0.92f, 0.96f, 1}, 12 * s, SpriteShape::RoundedRectangle);
    add_text(out, rect_at(l.label_box.min.x, l.label_box.min.y - 36 * s, l.label_box.size.x, 30 * s), window,
             "Advertisement", 18 * s, {0.35f, 0.38f, 0.45f, 1});
    add_text(out, l.label_box, window, l.label, 34 * s, {0.1f, 0.12f, 0.2f, 1}, true);
    add_box(out, l.countdown_box, window, {0.1f, 0.12f, 0.2f, 0.85f}, l.countdown_box.size.y * 0.5f,
            SpriteShape::RoundedRectangle);
    add_text(out, l.countdown_box, window, l.countdown, 17 * s, {1, 1, 1, 1});
    add_box(out, l.close, window, {0.1f, 0.12f, 0.2f, 0.9f}, 0, SpriteShape::Circle);
    add_text(out, l.close, window, "X", 22 * s, {1, 1, 1, 1}, true);
}

// When on_ads comes back false, the returned Shade is a filler and must be ignored. While a
// full-screen ad shows, banners aren't tested at all.
AdPointer::Part AdPointer::part_at(Vec2 window, Vec2 pixel, bool* on_ads) {
    AdNetwork& network = AdNetwork::current();
    *on_ads = true;
    if (auto ad = network.showing_ad()) {
        // The time left changes the countdown text but no rectangle, so 0 will do here.
        const AdPanelLayout l = full_screen_ad_layout(window, ad->format(), 0);
        // The close button lies inside the panel, so testing the panel first would turn a close
        // into a click.
        if (l.close.contains(pixel)) return Part::Close;
        return l.panel.contains(pixel) ? Part::Panel : Part::Shade;
    }
    for (const auto& b : network.visible_banners())
        if (banner_rect(window, b->size(), b->position()).contains(pixel)) return Part::Banner;
    *on_ads = false;
    return Part::Shade;
}

bool AdPointer::press(int pointer, Vec2 window, Vec2 pixel) {
    bool on_ads = false;
    const Part part = part_at(window, pixel, &on_ads);
    if (!on_ads) return false;
    held_[pointer] = part;
    return true;
}

// Gives true for a held pointer even when it is let go off the ads, because its press was claimed
// too. The part is looked up afresh: if a full-screen ad opens over a pressed banner, the release
// finds Close, Panel or Shade, which differs from Banner, and nothing is clicked.
bool AdPointer::release(int pointer, Vec2 window, Vec2 pixel) {
    auto it = held_.find(pointer);
    if (it == held_.end()) return false;
    const Part down = it->second;
    held_.erase(it);
    bool on_ads = false;
    const Part up = part_at(window, pixel, &on_ads);
    if (!on_ads || up != down) return true;
    if (up == Part::Close) AdNetwork::current().close_showing_ad();
    else if (up == Part::Panel) AdNetwork::current().click_showing_ad();
    return true;
}

}  // namespace eng
