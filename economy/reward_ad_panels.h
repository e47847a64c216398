#pragma once
// RewardAdPanels: turns a watched rewarded ad into its reward and tells the
// player how the ad went. A button picks the reward by number (setRewards)
// before it asks for the ad; the ad's outcome calls CheckAndGiveReward and one
// of the three notices (reward given, ad skipped, no ad available), each of
// which hides itself 2 seconds later.
//
//   2   1000 coins (the main menu's free coins)
//   5   1000 coins (during play)
//   9   one watched ad towards the character on the character screen
//   10  a free spin of the wheel ("hasFreeSpin" = 1)
//
// Everything is reached from the scene: buttons and the rewarded controller's
// outcome lists. A reward is saved at once: it was paid for with an ad. The
// free spin (FreeSpin) turns the wheel when there is one to turn, and
// otherwise stores the grant, so it waits on the spin screen.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/sequence.h"

namespace eng {
class Object;
class Registry;
}  // namespace eng

namespace rumble {

class PlayerSelManager;
class SpinWheel;

class RewardAdPanels : public eng::Component {
public:
    static constexpr int kFreeCoins = 1000;
    static eng::Ref<RewardAdPanels> instance;

    eng::Ref<eng::Object> reward;
    eng::Ref<eng::Object> skipped;
    eng::Ref<eng::Object> failed;
    eng::Ref<PlayerSelManager> _playerSelManager;
    eng::Ref<SpinWheel> Wheel;
    std::int32_t RewardNum = 0;

    void setRewards(int rewnum);
    void CheckAndGiveReward();
    void RewardSuccess();
    void SkippedAd();
    void NoAdAvailable();
    void FreeSpin();
    void FreeCoinsAddMainMenu();
    void FreeCoinsAddGamePLay();
    void UnlockWithAd();
    void _1FreeSpin();
    void DoubleReward() {}
    void TrippleReward() {}
    void DoubleRewardFreeM() {}
    void ExtraLife() {}
    void ExtraTime() {}

protected:
    void start() override;

private:
    eng::Sequence DisablePanel();
    eng::Sequence skippedAdCo();
    eng::Sequence NoAdCo();
    eng::Sequence SpinCo();
};

void register_reward_ad_panels(eng::Registry& registry);

}  // namespace rumble
