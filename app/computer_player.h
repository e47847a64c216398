#pragma once
// Computer against computer: the player's fighter fights by the computer
// fighter's own rule instead of anyone's thumb. The fighter keeps all that
// makes it the player's (its "Player" tags, the hit logic's IsPlayer, identity
// 0 on team 1 in the coordinator's Player entry, the camera's eye), so its
// fall still fails the level and the opponents' falls still win it; only its
// brain is swapped. At the first frame that finds it, its FighterController
// goes and an EnemyController takes its place (the Redirector then names that
// one, so a fist reads the fighter's team from it: 1). From then on this
// system does for it what the team coordinator does for its own fighters: it
// lists every roster fighter of another team as a target and, once the
// coordinator's targeting pass has begun, gives it its nearest hittable target
// every frame (in a duel the coordinator visits its one fighter as often).
// Nothing touches the touch controls. A headless tool's system, like the
// autopilot; the two are never added together.
namespace eng {
class Engine;
}

namespace rumble {

// Adds the system; the player's fighter may appear at any later frame.
void add_computer_player(eng::Engine& engine);

}  // namespace rumble
