#pragma once
// DailyReward: one day's tile on the daily reward screen: its day, its coins,
// and whether that day is claimed, the one to claim, or still locked.
#include <array>
#include <cstdint>

#include "platform/content/decode.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace eng {
class Object;
class Registry;
class Text;
}  // namespace eng

namespace rumble {

class DailyReward : public eng::Component {
public:
    enum class RewardType { cash };
    enum class State { Available, Claimed, Locked };

    std::int32_t id = 0;           // the day index, 0 to 6
    std::int32_t rewardCount = 1;  // coins paid on that day
    RewardType rewardType = RewardType::cash;
    eng::Ref<eng::Text> dayText;
    eng::Ref<eng::Text> rewardText;
    eng::Ref<eng::Object> xlock, hint, tickmark;

    // Shows the tile against the day that can be claimed now (or next).
    void UpdateInfo(int availableReward);
    State state() const { return state_; }

protected:
    void start() override;

private:
    State state_ = State::Locked;
};

void register_daily_reward(eng::Registry& registry);

}  // namespace rumble

template <>
struct eng::EnumNames<rumble::DailyReward::RewardType> {
    static constexpr std::array names{"cash"};
};
