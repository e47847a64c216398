/*
 * Gathers the registrations of the match types behind one call and passes the same registry to
 * each in turn; a further match type needs its own call here.
 */
#include "match/register_match.h"

#include "match/completed_panel_co.h"
#include "match/game_manager.h"
#include "match/loading.h"
#include "match/lvl_manager.h"
#include "match/splash.h"
#include "match/ui_manager.h"

namespace rumble {

void register_match_types(eng::Registry& registry) {
    register_loading(registry);  // before Splash, whose _loading names it
    register_splash(registry);
    register_lvl_manager(registry);
    register_ui_manager(registry);
    register_game_manager(registry);
    register_completed_panel_co(registry);
}

}  // namespace rumble
