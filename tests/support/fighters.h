#pragma once
// Whole fighters as the game ships them, for tests and benchmarks of the
// fighting: the character templates (content/templates/fighters/player_<n>.json
// and enemy_<n>.json) with their own controllers, FighterController on the
// player's and EnemyController on a computer fighter's, beside the
// HitController, the fists and the Redirector on the root.
//
//   auto me = rumble::test::make_fighter(rumble::test::Side::Player, {0, 0, 0});
//   auto foe = rumble::test::make_fighter(rumble::test::Side::Computer, {0, 0, 3}, 180);
//   foe.enemy->TeamNum = 2;
//
// Needs Content::current() and register_hit_fighter_types() (hit_fighters.h).
// A fighter's first-frame hooks run at the next frame, as for one the team
// coordinator creates.
#include "platform/math/math.h"
#include "tests/support/fighter_body.h"

namespace eng {
class Object;
}

namespace rumble {
class EnemyController;
class FighterController;
class HitController;
class Redirector;
}  // namespace rumble

namespace rumble::test {

enum class Side { Player, Computer };

struct Fighter {
    FighterBody body;
    Redirector* redirector = nullptr;
    HitController* hit = nullptr;
    EnemyController* enemy = nullptr;     // computer fighters
    FighterController* player = nullptr;  // the player's fighter
    eng::Object* head = nullptr;          // the ragdoll's head part (the Redirector's Head)
};

// Character `number` (0..12) at `position`, turned `yaw` degrees about up.
Fighter make_fighter(Side side, eng::Vec3 position, float yaw = 0, int number = 0);

}  // namespace rumble::test
