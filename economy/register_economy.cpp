/*
 * Gathers the registration of the economy's component types into one call on the caller's
 * registry.
 */
#include "economy/register_economy.h"

#include "economy/avatars_sel.h"
#include "economy/button_click_wear.h"
#include "economy/character_selection.h"
#include "economy/currency_manager.h"
#include "economy/currency_ui.h"
#include "economy/daily_reward.h"
#include "economy/daily_reward_manager.h"
#include "economy/reward_ad_panels.h"
#include "economy/reward_box.h"
#include "economy/spin_manager.h"
#include "economy/spin_wheel.h"
#include "economy/item_intililizer.h"
#include "economy/menu_door.h"
#include "economy/player_sel_manager.h"
#include "economy/player_status.h"
#include "economy/shop_manager.h"

namespace rumble {

// A new component needs its include above and a call here. A call can do more than name fields and
// methods: those for the character screen and the reward panels also hook the reset of their
// static fields, which would be lost without it.
void register_economy_types(eng::Registry& registry) {
    register_currency_manager(registry);
    register_currency_ui(registry);
    register_player_sel_manager(registry);
    register_player_status(registry);
    register_character_selection(registry);
    register_avatars_sel(registry);
    register_button_click_wear(registry);
    register_shop_manager(registry);
    // Declared in the nested ShopsWork namespace, hence the qualifier.
    ShopsWork::register_item_intililizer(registry);
    register_menu_door(registry);
    register_daily_reward_manager(registry);
    register_reward_box(registry);
    register_daily_reward(registry);
    register_spin_wheel(registry);
    register_spin_manager(registry);
    register_reward_ad_panels(registry);
}

}  // namespace rumble
