/*
 * Builds a whole fighter from a numbered character template: side and number pick the file, the
 * instantiated root goes through FighterBody::bind(), and component lookups fill in the rest.
 */
#include "tests/support/fighters.h"

#include <string>

#include "combat/enemy_controller.h"
#include "combat/fighter_controller.h"
#include "combat/hit_controller.h"
#include "combat/redirector.h"
#include "platform/animation/animator.h"
#include "platform/content/content.h"
#include "platform/content/template.h"
#include "platform/core/object.h"
#include "platform/physics/rigidbody.h"
#include "platform/ragdoll/ragdoll_mixer.h"

namespace rumble::test {

// Side::Computer with number 3 loads "templates/fighters/enemy_3.json".
Fighter make_fighter(Side side, eng::Vec3 position, float yaw, int number) {
    const std::string path = std::string("templates/fighters/") + (side == Side::Player ? "player_" : "enemy_") +
                             std::to_string(number) + ".json";
    Fighter f;
    f.body = FighterBody::bind(
        eng::instantiate(*eng::Content::current().load_template(path), position, eng::euler(0, yaw, 0)));
    FighterBody& b = f.body;
    // The Redirector is looked up on the root, the hit logic and controllers on Body. A controller
    // the template lacks stays null.
    f.redirector = b.root->get_component<Redirector>();
    f.hit = b.body->get_component<HitController>();
    f.enemy = b.body->get_component<EnemyController>();
    f.player = b.body->get_component<FighterController>();
    f.head = f.redirector ? f.redirector->Head.get() : nullptr;
    return f;
}

}  // namespace rumble::test
