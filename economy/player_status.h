#pragma once
// PlayerStatus: on each character's display template, the unlock rule the
// character follows. When the model comes onto the character screen's stand
// (enabled), it tells the screen which buttons to show:
//   UnlockByCoins   bought with coins only (no ad route)
//   UnlockWithAd    bought with coins, or AdsToWatch rewarded ads watched
//   UnlockByLevles  opens once LevelsToUnlock levels of the campaign are won
// A model shown without a character screen (none in the scene) reports to
// nobody.
#include <array>
#include <cstdint>

#include "platform/content/codecs.h"
#include "platform/core/component.h"

namespace eng {
class Registry;
}

namespace rumble {

class PlayerStatus : public eng::Component {
public:
    enum class UnlockStates : std::int32_t { UnlockWithAd = 0, UnlockByCoins = 1, UnlockByLevles = 2 };

    UnlockStates CurrentUnlockState = UnlockStates::UnlockByCoins;
    int AdsToWatch = 2;
    int LevelsToUnlock = 0;  // campaign levels won ("uLevels0") that open it

protected:
    void on_enable() override;
};

void register_player_status(eng::Registry& registry);

}  // namespace rumble

namespace eng {
template <>
struct EnumNames<rumble::PlayerStatus::UnlockStates> {
    static constexpr std::array names{"UnlockWithAd", "UnlockByCoins", "UnlockByLevles"};
};
}  // namespace eng
