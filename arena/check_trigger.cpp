#include "arena/check_trigger.h"

#include "combat/enemy_controller.h"
#include "combat/match_log.h"
#include "combat/match_stats.h"
#include "combat/redirector.h"
#include "frontend/audio_manager.h"
#include "match/game_manager.h"
#include "platform/content/reflect.h"
#include "platform/core/object.h"
#include "platform/core/statics.h"
#include "platform/physics/collider.h"

using namespace eng;

namespace rumble {

namespace {
// The player's fighter whose fall was last counted: every body part of it
// enters the trigger, but the fighter falls once.
Ref<Object> counted_player_fall;
}  // namespace

void CheckTrigger::on_trigger_enter(Collider& other) {
    Object& part = other.object();
    if (part.compare_tag("Player")) {
        Object* fighter = &part.root();
        if (counted_player_fall.get() != fighter) {
            counted_player_fall = fighter;
            ++MatchStats::falls;
            match_log("fall: " + fighter_name(*fighter));
        }
        GameManager* gm = GameManager::Instance.get();
        if (gm && !gm->_isGamecEnded) gm->LvlFailed();
        // Also after a victory: the match-ended listeners hear of every fall.
        GameManager::gameEnd.raise();
    } else if (part.compare_tag("Enemy")) {
        if (AudioManager* audio = AudioManager::instance.get()) audio->PlaySound("Falling");
        // Null when the part belongs to no fighter: the roster ignores that.
        Redirector* red = part.get_component_in_parent<Redirector>();
        GameManager::OnDie.raise(red ? red->enemyController.get() : nullptr);
        // This part has been counted; the fighter's other parts still report.
        other.set_enabled(false);
    } else if (part.compare_tag("Ball")) {
        part.set_active(false);  // back to its pool, handed out again later
    }
}

void register_check_trigger(Registry& registry) {
    reflect<CheckTrigger>(registry, "CheckTrigger");
    on_reset_statics("rumble::CheckTrigger", [] { counted_player_fall.reset(); });
}

}  // namespace rumble
