/*
 * Derives test variants of the shipped character templates in memory. fighter_template() reads a
 * character's JSON, edits it, adds it to the content as a virtual file and loads that as a
 * template; spawn() instantiates the result and binds its pointers. The edited JSON names
 * TestController by type, so register_hit_fighter_types() has to run before a spawn.
 */
#include "tests/support/hit_fighters.h"

#include <functional>
#include <nlohmann/json.hpp>

#include "combat/hand.h"
#include "combat/hit_controller.h"
#include "combat/redirector.h"
#include "platform/animation/animator.h"
#include "platform/camera/register_camera.h"
#include "platform/content/content.h"
#include "platform/content/reflect.h"
#include "platform/content/template.h"
#include "platform/core/object.h"
#include "platform/particles/register_particles.h"
#include "platform/physics/rigidbody.h"
#include "platform/ragdoll/ragdoll_mixer.h"

namespace rumble::test {

// Overwrites isAttacking at each update, so a test that sets the flag by hand must first clear
// follow_animator. Without an Animator the flag also stays as set.
void TestController::update() {
    if (!follow_animator) return;
    if (auto* a = get_component<eng::Animator>()) isAttacking = a->current_state_info().is_tag("attack");
}

void register_hit_fighter_types(eng::Registry& registry) {
    register_fighter_body_types(registry);
    eng::register_particles_types(registry);
    eng::register_camera_types(registry);
    // The name must match the type that fighter_template() writes. TeamNum is inherited, so its
    // member pointer is cast to one of TestController.
    eng::reflect<TestController>(registry, "TestController")
        .base<CharController>()
        .field("TeamNum", static_cast<std::int32_t TestController::*>(&TestController::TeamNum))
        .field("follow_animator", &TestController::follow_animator);
}

Hand* HitFighter::hand(std::string_view side) const {
    eng::Object* p = part(side);
    return p ? p->get_component<Hand>() : nullptr;
}

HitFighters::HitFighters() : HitFighters(eng::Content::current()) {}
// Only a reference is kept: the content must outlive this object.
HitFighters::HitFighters(eng::Content& content) : content_(content) {}

const eng::Template& HitFighters::fighter_template(int number, bool player, const std::string& hit_fields) const {
    const std::string kind = player ? "player_" : "enemy_";
    // The hash of hit_fields gives different overrides of one character separate paths, while
    // equal arguments arrive at the same path.
    const std::string path = "test-fighters/" + kind + std::to_string(number) + "_" +
                             std::to_string(std::hash<std::string>{}(hit_fields)) + ".json";
    nlohmann::json j = content_.read_json("templates/fighters/" + kind + std::to_string(number) + ".json");
    // The controller the game ships is swapped for the stand-in; its link goes.
    for (auto& c : j["overrides"]["Body"]["components"]) {
        // Replaces the whole entry, so the shipped controller's own fields go with it.
        if (c["type"] == "FighterController" || c["type"] == "EnemyController") c = {{"type", "TestController"}};
        // Merges key by key: {"canDie": false} changes that field and leaves the others. Malformed
        // text makes parse() throw.
        if (c["type"] == "HitController" && !hit_fields.empty()) c.update(nlohmann::json::parse(hit_fields));
    }
    for (auto& c : j["components"])
        if (c["type"] == "Redirector") c["fighterController"] = c["enemyController"] = nullptr;
    content_.add_virtual_file(path, j.dump());
    return *content_.load_template(path);
}

HitFighter HitFighters::spawn(int number, bool player, eng::Vec3 position, float yaw,
                              const std::string& hit_fields) const {
    const eng::Template& t = fighter_template(number, player, hit_fields);
    HitFighter f;
    // Fills just the FighterBody base of the result; the pointers HitFighter adds are looked up
    // below.
    static_cast<FighterBody&>(f) = FighterBody::bind(eng::instantiate(t, position, eng::euler(0, yaw, 0)));
    f.redirector = f.root->get_component<Redirector>();
    f.hit = f.body->get_component<HitController>();
    f.controller = f.body->get_component<TestController>();
    return f;
}

}  // namespace rumble::test
