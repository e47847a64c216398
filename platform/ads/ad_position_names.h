#pragma once
// Content names of the banner positions, so a scene can write
// "BannerAdPosition": "Bottom". Header only: include it where a field of this
// type is registered for content.
#include <array>

#include "platform/ads/ad_types.h"
#include "platform/content/decode.h"

template <>
struct eng::EnumNames<eng::AdPosition> {
    static constexpr std::array names{"Top", "Bottom", "TopLeft", "TopRight", "BottomLeft", "BottomRight", "Center"};
};
