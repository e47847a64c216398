#pragma once
// The simulated network's ads as the window shows them, over the game's
// interface, the way a phone's ad views sit above the app:
//
// - a full-screen ad covers the whole window with a shade and its panel: the
//   format's label ("Rewarded ad"), a countdown of the whole seconds until it
//   ends by itself, and a close button ("X") in the top right corner. Letting
//   go on the close button closes it now (AdNetwork::close_showing_ad: a
//   rewarded ad closed early pays nothing); letting go elsewhere on the panel
//   clicks it (click_showing_ad); a touch on the shade beside the panel does
//   nothing. Every touch that goes down while it shows is the ad's.
// - each banner on screen is a labelled strip of its size, in
//   density-independent points, at its anchored position. A touch that goes
//   down on a banner is the banner's.
//
// Points to pixels: the window is taken for a phone screen 360 x 640 points
// fitted into it (ad_points_scale), so a full-width banner spans a portrait
// window and keeps a phone's proportions in a landscape one.
//
// Rectangles here are in window pixels, origin at the top left, y down, as
// input reports touches (UiRect::min is then the top left corner).
#include <map>
#include <string>

#include "platform/ads/ad_types.h"
#include "platform/math/math.h"
#include "platform/render/ui_layout.h"

namespace eng {

inline constexpr Vec2 kAdScreenPoints{360, 640};
float ad_points_scale(Vec2 window);

// Where a full-screen ad's parts land in a window of `window` pixels.
struct AdPanelLayout {
    UiRect panel;      // the ad itself: a click here (off the close button) clicks it
    UiRect close;      // the close button
    UiRect label_box;  // its format's label, across the top of the panel
    UiRect countdown_box;
    std::string label;      // "Rewarded ad", "Interstitial ad", ...
    std::string countdown;  // "Reward in 3 s" for a rewarded kind, "Ends in 3 s" otherwise
};
AdPanelLayout full_screen_ad_layout(Vec2 window, AdFormat format, double seconds_left);
std::string full_screen_ad_label(AdFormat format);

// Where a banner of `size` points anchored at `position` lands.
UiRect banner_rect(Vec2 window, AdSize size, AdPosition position);

// Appends the network's ads as they are now: banners first, then a showing
// full-screen ad over everything. The draws block the pointer and belong to
// no object.
void layout_ads(Vec2 window, UiLayout& out);

// The window's touches and clicks on the ads. Each pointer (finger id, 0 for
// the mouse) that goes down on an ad belongs to the ads until it comes up; its
// events are theirs and reach neither the interface nor the touch controls.
class AdPointer {
public:
    // A pointer went down: true when it is the ads' (then keep it from input).
    bool press(int pointer, Vec2 window, Vec2 pixel);
    // A pointer moved: true when it is the ads'.
    bool holds(int pointer) const { return held_.count(pointer) > 0; }
    // A pointer came up: true when it was the ads'; a full-screen ad then
    // closes (on the close button) or is clicked (elsewhere on its panel),
    // when it was pressed down on the same part.
    bool release(int pointer, Vec2 window, Vec2 pixel);
    void release_all() { held_.clear(); }

private:
    enum class Part { Close, Panel, Shade, Banner };
    static Part part_at(Vec2 window, Vec2 pixel, bool* on_ads);
    std::map<int, Part> held_;
};

}  // namespace eng
