#pragma once
// Content names of the SDK's banner positions, so the launch scene can write
// "BannerAdPosition": "Bottom". Kept on the game's side: the ads room does not
// name them for content. If it ever does, delete this file.
#include <array>

#include "platform/ads/ad_types.h"
#include "platform/content/codecs.h"

template <>
struct eng::EnumNames<eng::AdPosition> {
    static constexpr std::array names{"Top", "Bottom", "TopLeft", "TopRight", "BottomLeft", "BottomRight", "Center"};
};
