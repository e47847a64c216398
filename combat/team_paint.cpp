#include "combat/team_paint.h"

#include "combat/char_controller.h"
#include "combat/hit_controller.h"
#include "combat/paint.h"
#include "platform/content/reflect.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/rigidbody.h"
#include "platform/ragdoll/ragdoll_mixer.h"
#include "platform/render/renderer.h"

namespace rumble {

namespace {
// A puck rather than a sheet: its top stands clear of a floor tilted as the
// steepest arena is even at its rim, its lower part sinks into the floor.
constexpr float kDiscTop = 0.07f;
constexpr float kRingTop = 0.06f;  // the ring's face just under the disc's
constexpr float kThick = 0.12f;
constexpr float kBelowFloor = -0.3f;  // a body this far under where it stood has gone over an edge

eng::Renderer* flat_disc(eng::Object& on, float radius, float top, eng::Color colour) {
    auto* r = on.add_component<eng::Renderer>();
    r->shape = eng::RenderShape::Cylinder;
    r->radius = radius;
    r->height = kThick;
    r->center = {0, top - kThick / 2, 0};
    r->color = colour;
    r->cast_shadows = false;
    return r;
}
}  // namespace

eng::Color TeamPaint::colour_of(int team) const {
    if (colours.empty()) return character_colour_;
    if (team < 0) team = 0;
    if (team >= static_cast<int>(colours.size())) team = static_cast<int>(colours.size()) - 1;
    return colours[static_cast<std::size_t>(team)];
}

void TeamPaint::awake() {
    controller_ = get_component<CharController>();
    hit_ = get_component<HitController>();
    if (eng::Object* root = object().parent()) {
        // The character's colour is the Paint the window finds last, on the root.
        if (auto* p = root->get_component<Paint>()) {
            character_paint_ = p;
            character_colour_ = p->colour;
        }
    }
    // The shirt's parts wear a Paint of their own, over the character's.
    for (auto& part : shirt)
        if (eng::Object* o = part.get(); o && !o->get_component<Paint>()) o->add_component<Paint>();
    eng::Object* marker = engine().create_object("TeamDisc", object().parent() ? object().parent() : &object());
    if (me) flat_disc(*marker, ring_radius, kRingTop, ring_colour);
    disc_ = flat_disc(*marker, disc_radius, kDiscTop, colour_of(0));
    marker_ = marker;
}

void TeamPaint::wear(int team) {
    shown_ = team;
    const eng::Color c = colour_of(team);
    for (auto& part : shirt)
        if (eng::Object* o = part.get())
            if (auto* p = o->get_component<Paint>()) p->colour = c;
    if (auto* d = disc_.get()) d->color = c;
    // Neutral: grey from head to toe; in a team, the character's own colour
    // round the team's shirt.
    if (auto* p = character_paint_.get()) p->colour = team == 0 ? c : character_colour_;
}

void TeamPaint::late_update() {
    const CharController* controller = controller_.get();
    const int team = controller ? controller->TeamNum : 0;
    if (team != shown_) wear(team);

    eng::Object* marker = marker_.get();
    if (!marker) return;
    // Standing, the marker is under the feet; knocked out, it stays on the
    // floor where the fighter stood and follows the flying body over it, so
    // a player sees whose body that is (their own above all) and where it
    // will come down; once the body drops below that floor it has fallen.
    const HitController* hit = hit_.get();
    eng::Vec3 at = transform().position();
    if (!(hit && hit->IsDead())) {
        ground_ = at.y;
    } else if (const eng::RagdollMixer* m = hit->mixer()) {
        // Limp, the body is where the pelvis is.
        if (const eng::Rigidbody* pelvis = m->root_bone_rigidbody()) at = pelvis->position();
    }
    const bool shown = at.y > ground_ + kBelowFloor;
    at.y = ground_;
    if (marker->active_self() != shown) marker->set_active(shown);
    if (shown) marker->transform().set_position_and_rotation(at, eng::identity_quat());
}

void register_team_paint(eng::Registry& registry) {
    eng::reflect<TeamPaint>(registry, "TeamPaint")
        .field("colours", &TeamPaint::colours)
        .field("shirt", &TeamPaint::shirt)
        .field("me", &TeamPaint::me)
        .field("ring_colour", &TeamPaint::ring_colour)
        .field("disc_radius", &TeamPaint::disc_radius)
        .field("ring_radius", &TeamPaint::ring_radius);
}

}  // namespace rumble
