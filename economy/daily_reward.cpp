/*
 * Draws one day's tile from its own index and the day that can be claimed. The texts are written
 * once at start; the lock, hint, tick mark and outline are set again on each UpdateInfo.
 */
#include "economy/daily_reward.h"

#include <string>

#include "economy/reward_widgets.h"
#include "platform/content/reflect.h"
#include "platform/core/object.h"
#include "platform/ui/outline.h"
#include "platform/ui/text.h"

using namespace eng;

namespace rumble {

using rewards::show;

void DailyReward::start() {
    rewards::set_text(dayText, "DAY " + std::to_string(id + 1));
    rewards::set_text(rewardText, "+" + std::to_string(rewardCount));
}

// With a = 3, tiles 0 to 2 show as claimed, 3 as available and the later ones as locked. An index
// past the last tile marks them all claimed.
void DailyReward::UpdateInfo(int a) {
    Outline* outline = get_component<Outline>();
    if (outline) {
        // The plain look comes first, so a tile that was available loses its yellow outline.
        outline->effect_color = {1, 1, 1, 1};
        outline->effect_distance = {-2, -2};
    }
    state_ = id == a ? State::Available : id < a ? State::Claimed : State::Locked;
    if (state_ == State::Available && outline) {
        outline->effect_color = {1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
        outline->effect_distance = {-3, -3};
    }
    show(xlock, state_ == State::Locked);
    show(hint, state_ == State::Available);
    show(tickmark, state_ == State::Claimed);
}

void register_daily_reward(Registry& registry) {
    reflect<DailyReward>(registry, "DailyReward")
        .field("id", &DailyReward::id)
        .field("rewardCount", &DailyReward::rewardCount)
        .field("rewardType", &DailyReward::rewardType)
        .field("dayText", &DailyReward::dayText)
        .field("rewardText", &DailyReward::rewardText)
        .field("xlock", &DailyReward::xlock)
        .field("hint", &DailyReward::hint)
        .field("tickmark", &DailyReward::tickmark);
}

}  // namespace rumble
