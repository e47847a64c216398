#include "economy/daily_reward_manager.h"

#include "platform/content/reflect.h"
#include "platform/core/statics.h"

namespace rumble {

eng::Ref<DailyRewardManager> DailyRewardManager::Instance;

void register_daily_reward_manager(eng::Registry& registry) {
    eng::reflect<DailyRewardManager>(registry, "DailyRewardManager");
    eng::on_reset_statics("rumble::DailyRewardManager", [] { DailyRewardManager::Instance = {}; });
}

}  // namespace rumble
