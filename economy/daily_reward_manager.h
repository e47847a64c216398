#pragma once
// DailyRewardManager: the daily reward box of the main menu. One claim a day
// along a streak of seven days: a claim 24 to 48 hours after the last one
// takes the next day (after the seventh, the first again); 48 hours or more
// break the streak back to the first day; under 24 hours the box counts down
// to the next claim. The coins are paid through the reward chest (RewardBox),
// which counts them up.
//
// A claim and its coins go together: the claim waits, pending, until the
// chest credits the coins, and then "lastReward", "lastRewardTime" and the
// coins are written and saved in that one frame. A kill before then loses
// nothing: the day is still there to claim.
//
// The time of the last claim is written in eng::date_pattern with ASCII
// digits and fixed separators, whatever the device's region; a stored text
// that does not read back as a date counts as no claim yet. A broken streak
// writes "lastReward" = -1 once. The streak is as long as the tiles the scene
// gives (seven expected); with none there is nothing to claim.
#include <vector>

#include "platform/clock/date_time.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace eng {
class Object;
class Registry;
class Text;
}  // namespace eng

namespace rumble {

class DailyReward;
class RewardBox;

class DailyRewardManager : public eng::Component {
public:
    static eng::Ref<DailyRewardManager> Instance;

    int lastReward = -1;
    eng::DateTime lastRewardTime;
    int availableReward = -1;
    eng::Ref<eng::Text> TimeRemainingText;
    eng::Ref<eng::Object> reaminigTime;
    eng::Ref<eng::Object> ClaimBtn;
    std::vector<eng::Ref<DailyReward>> _dailyRewards;
    eng::Ref<RewardBox> _Rewardbox;

    // Whether a day can be claimed now; sets availableReward and, while
    // waiting, TimeRemainingText.
    bool isRewardAvailable();
    void Claim();
    void UpdateInfo();
    // A claim whose coins the chest has not credited yet.
    bool claimPending() const { return pending_; }

protected:
    void awake() override;
    void start() override;
    void fixed_update() override;

private:
    int Week() const;  // the streak's length: the tiles there are, at most seven
    bool pending_ = false;
};

void register_daily_reward_manager(eng::Registry& registry);

}  // namespace rumble
