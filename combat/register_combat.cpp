#include "combat/register_combat.h"

#include "combat/anim_events_stub.h"
#include "combat/animation_set_bool.h"
#include "combat/blades.h"
#include "combat/camera_orbit.h"
#include "combat/char_controller.h"
#include "combat/enemy_collective_controller.h"
#include "combat/enemy_controller.h"
#include "combat/fighter_controller.h"
#include "combat/fighter_layers.h"
#include "combat/hand.h"
#include "combat/hit_controller.h"
#include "combat/lookatcamera.h"
#include "combat/match_face.h"
#include "combat/match_stats.h"
#include "combat/paint.h"
#include "combat/redirector.h"
#include "combat/team_paint.h"
#include "frontend/wear_pair.h"
#include "platform/content/reflect.h"
#include "platform/core/statics.h"
#include "platform/render/renderer.h"

// Defined at global scope, outside rumble; the unqualified call from inside that namespace still
// finds it by looking outward.
void register_animation_set_bool(eng::Registry& r) {
    eng::reflect_state_behaviour<AnimationSetBool>(r, "AnimationSetBool").field("m_boolName", &AnimationSetBool::m_boolName);
}

namespace rumble {

void register_combat_types(eng::Registry& registry) {
    register_animation_set_bool(registry);
    register_fighter_layers(registry);
    // The fighter controllers' common base, so links to either can be typed by it.
    eng::reflect<CharController>(registry, "CharController");
    register_hit_controller(registry);
    register_redirector(registry);
    register_hand(registry);
    register_blades(registry);
    register_lookatcamera(registry);
    register_anim_events_stub(registry);
    register_paint(registry);
    register_team_paint(registry);
    // What the fighters' looks are made of (shapes, the cosmetic mark, the
    // left glove following the right): every fighter template carries them.
    eng::register_render_types(registry);
    register_wear_pair(registry);
    register_enemy_controller(registry);
    register_fighter_controller(registry);
    register_camera_orbit(registry);
    register_enemy_collective_controller(registry);  // after the parts its records name

    // The folder's process-wide state, put back by every new engine.
    eng::on_reset_statics("rumble::HitController", [] { HitController::hit = false; });
    eng::on_reset_statics("rumble::EnemyCollectiveController", [] {
        EnemyCollectiveController::OnTeamSwitch.clear();
        EnemyCollectiveController::Instance.reset();
    });
    eng::on_reset_statics("rumble::MatchFace", [] {
        MatchFace::OnDie.clear();
        MatchFace::gameEnd.clear();
    });
    eng::on_reset_statics("rumble::MatchStats", [] { MatchStats::reset(); });
}

}  // namespace rumble
