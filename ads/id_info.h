#pragma once
// The production ad-unit identifiers, one per format the game shows, set in
// the launch scene. A fresh record holds the network's public test units, so a
// scene that forgets to set them shows test ads instead of failing.
#include <string>
#include <type_traits>

namespace rumble {

struct IdInfo {
    using IsRecord = std::true_type;

    std::string BannerAdId;
    std::string InterstitialAdId;
    std::string _AppOpenAdId;
    std::string _RewardedAdId;

    IdInfo();
};

}  // namespace rumble
