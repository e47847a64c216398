/*
 * Fills the caller's registry by passing it to one register function per engine room and game
 * folder, in a fixed order. Content names components by their registered names, so this has to run
 * before any scene or asset using them is loaded. A new type belongs in its own folder's register
 * function, while a new folder needs a call here.
 */
#include "app/registration.h"

#include "ads/register_ads.h"
#include "arena/register_arena.h"
#include "combat/register_combat.h"
#include "app/launch_probe.h"
#include "economy/register_economy.h"
#include "frontend/register_frontend.h"
#include "match/register_match.h"
#include "platform/animation/register_animation.h"
#include "platform/audio/register_audio.h"
#include "platform/camera/register_camera.h"
#include "platform/input/register_input.h"
#include "platform/particles/register_particles.h"
#include "platform/physics/register_physics.h"
#include "platform/render/renderer.h"
#include "platform/ragdoll/ragdoll_mixer.h"
#include "platform/core/registry.h"
#include "platform/ui/register_ui.h"
#include "progression/register_progression.h"

namespace rumble {

void register_all_types(eng::Registry& registry) {
    // Engine rooms first: game types hold their widgets, clips and mixers.
    eng::register_physics_types(registry);
    eng::register_ragdoll_types(registry);
    eng::register_animation_types(registry);
    eng::register_camera_types(registry);
    eng::register_input_types(registry);
    eng::register_particles_types(registry);
    eng::register_ui_types(registry);
    eng::register_render_types(registry);
    eng::register_audio_types(registry);
    register_launch_probe(registry);
    register_progression_types(registry);
    register_economy_types(registry);
    register_frontend_types(registry);
    register_ads_types(registry);
    register_combat_types(registry);  // before the match, whose fields name fighters
    register_match_types(registry);
    // CheckTrigger works with combat and match classes when it runs, but registers no fields, so
    // its entry names none of their types.
    register_arena_types(registry);
}

}  // namespace rumble
