#pragma once
// RewardedAdController: a rewarded ad of its own for a screen whose reward is
// wired in the scene. It keeps one rewarded ad loaded, shows it on ShowAd and
// reports the outcome through the scene's lists: OnReward when the viewer has
// earned the reward, OnAdFailed when the ad cannot open, and two more a
// player needs to hear about: OnAdSkipped when the ad closed without a reward,
// OnAdNotReady when ShowAd finds no ad to show. The reward panels
// (RewardAdPanels) offer the operations these lists call.
//
// It loads beside the ad service (AdsManager) and shares no ad with it; it
// reads only the service's showTestAds. With no service it loads the test
// unit and says so.
//
// The ad on show is kept until it closes (its reward and its close still have
// to arrive): the paid notice only writes its line, the close loads the next
// one. Notices and load callbacks that arrive after the controller is gone do
// nothing.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/binding.h"

namespace eng {
class RewardedAd;
class Registry;
}  // namespace eng

namespace rumble {

class RewardedAdController : public eng::Component {
public:
    std::string _RewardedAdId;
    std::string testRewardedId;
    std::shared_ptr<eng::RewardedAd> _rewardedAd;
    std::vector<eng::MethodBinding> OnReward;
    std::vector<eng::MethodBinding> OnAdFailed;
    std::vector<eng::MethodBinding> OnAdSkipped;
    std::vector<eng::MethodBinding> OnAdNotReady;
    bool shouldWaitBeforeLoading = false;

    RewardedAdController();

    void ShowAd();
    void LoadAd();
    void DestroyAd();
    void LogResponseInfo();

protected:
    void start() override;

private:
    void Listen(eng::RewardedAd& ad);
    bool rewarded_ = false;  // the ad on show has paid its reward
};

void register_rewarded_ad_controller(eng::Registry& registry);

}  // namespace rumble
