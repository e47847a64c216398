#pragma once
// DailyRewardManager: the daily reward box of the main menu. The seven-day
// claim ("lastReward", "lastRewardTime") is not built yet, so nothing can be
// claimed and isRewardAvailable() says so: the menu hides the box on entry
// and the daily reward button still opens it, showing only its title and a
// close button.
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace eng {
class Registry;
}

namespace rumble {

class DailyRewardManager : public eng::Component {
public:
    static eng::Ref<DailyRewardManager> Instance;

    // Whether a day's reward waits to be claimed: never, until claiming exists.
    bool isRewardAvailable() const { return false; }

protected:
    void awake() override { Instance = this; }
};

void register_daily_reward_manager(eng::Registry& registry);

}  // namespace rumble
