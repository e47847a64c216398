#include "economy/register_economy.h"

#include "economy/currency_manager.h"
#include "economy/currency_ui.h"
#include "economy/daily_reward.h"
#include "economy/daily_reward_manager.h"
#include "economy/reward_ad_panels.h"
#include "economy/reward_box.h"
#include "economy/spin_manager.h"
#include "economy/spin_wheel.h"
#include "economy/player_sel_manager.h"

namespace rumble {

void register_economy_types(eng::Registry& registry) {
    register_currency_manager(registry);
    register_currency_ui(registry);
    register_player_sel_manager(registry);
    register_daily_reward_manager(registry);
    register_reward_box(registry);
    register_daily_reward(registry);
    register_spin_wheel(registry);
    register_spin_manager(registry);
    register_reward_ad_panels(registry);
}

}  // namespace rumble
