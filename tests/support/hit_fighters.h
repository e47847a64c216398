#pragma once
// Fighters with their hit logic, for the fight's tests and benchmarks: the
// shipped character templates (content/templates/fighters/*.json) with the
// controller swapped for TestController, a stand-in that keeps the team and
// the attack flag where a test puts them (or reads "attack" from the animator,
// as both real controllers do). Everything else is the game's own: the body,
// the Redirector, the HitController, the fists, the tags, the marker.
//
//   rumble::test::HitFighters fighters;          // needs Content::current()
//   auto a = fighters.spawn(0, false, {0, 0, 0});   // character 0, computer
//   auto b = fighters.spawn(1, true, {0, 0, 0.5f}, 180);
//   a.controller->TeamNum = 2;
//
// register_hit_fighter_types() registers what the templates name (the body's
// types, the fight's types, particles, cameras) and TestController.
#include <memory>
#include <string>
#include <string_view>

#include "combat/char_controller.h"
#include "platform/math/math.h"
#include "tests/support/fighter_body.h"

namespace eng {
class Animator;
class Content;
class Object;
class Registry;
class Template;
}  // namespace eng

namespace rumble {
class Hand;
class HitController;
class Redirector;
}  // namespace rumble

namespace rumble::test {

class TestController : public CharController {
public:
    bool follow_animator = true;  // isAttacking from the animator's "attack" tag each frame
    int deaths = 0;               // Die() calls
    void Die() override { ++deaths; }

protected:
    void update() override;
};

void register_hit_fighter_types(eng::Registry& registry);

struct HitFighter : FighterBody {
    Redirector* redirector = nullptr;
    HitController* hit = nullptr;
    TestController* controller = nullptr;
    Hand* hand(std::string_view side) const;  // "Hand.L" or "Hand.R"
};

class HitFighters {
public:
    HitFighters();
    explicit HitFighters(eng::Content& content);
    // Character `number` (0..12), the player's template or the computer's, at
    // `position`, turned `yaw` degrees. `hit_fields` (JSON text) sets fields of
    // its HitController over the template's, e.g. R"({"canDie": false})".
    HitFighter spawn(int number, bool player, eng::Vec3 position = eng::Vec3(0), float yaw = 0,
                     const std::string& hit_fields = "") const;
    const eng::Template& fighter_template(int number, bool player, const std::string& hit_fields = "") const;

private:
    eng::Content& content_;
};

}  // namespace rumble::test
