/*
 * Turns the fighter template into placed copies and gives quick access to their pieces.
 * FighterBodies keeps one shared template, spawn() instantiates it, and bind() walks the new
 * object tree once to fill a FighterBody with plain, non-owning pointers. The name lookups then
 * search from those pointers, so they depend on bind() having run and on the objects still being
 * alive.
 */
#include "tests/support/fighter_body.h"

#include <cstdlib>

#include "combat/register_combat.h"
#include "economy/register_economy.h"
#include "platform/animation/animator.h"
#include "platform/animation/register_animation.h"
#include "platform/content/content.h"
#include "platform/content/template.h"
#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/register_physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/ragdoll/ragdoll_mixer.h"

namespace rumble::test {

namespace {
// Depth first: a child's whole subtree is searched before its next sibling, so the first match in
// that order wins when names repeat. `from` itself is not tested.
eng::Object* find_below(eng::Object& from, std::string_view name) {
    for (auto& ch : from.children()) {
        if (ch->name() == name) return ch.get();
        if (eng::Object* o = find_below(*ch, name)) return o;
    }
    return nullptr;
}
}  // namespace

void register_fighter_body_types(eng::Registry& r) {
    eng::register_physics_types(r);
    eng::register_ragdoll_types(r);
    eng::register_animation_types(r);
    rumble::register_combat_types(r);
    // The player's fighters carry the dresser of what the shop saved.
    rumble::register_economy_types(r);
}

std::string fighter_content_root() {
    const char* env = std::getenv("RUMBLE_CONTENT_DIR");
    // A variable that is set but empty counts as unset.
    return env && *env ? env : "content";
}

eng::Object* FighterBody::part(std::string_view name) const {
    for (eng::Object* p : parts)
        if (p->name() == name) return p;
    return nullptr;
}

eng::Object* FighterBody::bone(std::string_view name) const { return find_below(*skeleton, name); }

eng::Rigidbody* FighterBody::part_body(std::string_view name) const {
    eng::Object* p = part(name);
    // Null if the part is missing, and also if it has no Rigidbody.
    return p ? p->get_component<eng::Rigidbody>() : nullptr;
}

void FighterBody::remove_main_body() {
    // Out of the world at once; the components go at the end of the frame.
    if (auto* c = body->get_component<eng::Collider>()) {
        c->set_enabled(false);
        eng::destroy(c);
    }
    if (main_body) {
        main_body->set_enabled(false);
        eng::destroy(main_body);
    }
    // The body dies at the end of the frame, so the pointer is dropped now; a second call then
    // skips it.
    main_body = nullptr;
}

FighterBodies::FighterBodies() : FighterBodies(eng::Content::current()) {}

FighterBodies::FighterBodies(eng::Content& content) : template_(content.load_template(kFighterBodyTemplate)) {}

FighterBody FighterBodies::spawn(eng::Vec3 position, float yaw) const {
    return FighterBody::bind(eng::instantiate(*template_, position, eng::euler(0, yaw, 0)));
}

FighterBody FighterBody::bind(eng::Object* root) {
    FighterBody f;
    f.root = root;
    // "Body" and its "Ragdoll" must exist, because both are dereferenced below.
    f.body = f.root->find("Body");
    f.skeleton = f.body->find("Skeleton");
    f.ragdoll = f.body->find("Ragdoll");
    f.main_body = f.body->get_component<eng::Rigidbody>();
    f.mixer = f.body->get_component<eng::RagdollMixer>();
    f.animator = f.body->get_component<eng::Animator>();
    for (auto& ch : f.ragdoll->children()) f.parts.push_back(ch.get());
    return f;
}

}  // namespace rumble::test
