/*
 * Writes text to the match channel of the engine's log and names fighters by climbing from any of
 * their objects to the root.
 */
#include "combat/match_log.h"

#include "combat/enemy_controller.h"
#include "combat/fighter_controller.h"
#include "combat/redirector.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

namespace rumble {

void match_log(std::string_view text) { eng::log().write(eng::LogChannel::Match, text); }

std::string fighter_name(const eng::Object& any_part) {
    const eng::Object* top = &any_part;
    while (top->parent()) top = top->parent();
    const eng::Object& root = *top;
    const Redirector* r = root.get_component<Redirector>();
    // Tested before the player's link; a root named "Bot" with MyId 3 gives "Bot #3".
    if (r && r->enemyController) return root.name() + " #" + std::to_string(r->enemyController->myData.MyId);
    if (r && r->fighterController) return "player " + root.name();
    return root.name();
}

}  // namespace rumble
