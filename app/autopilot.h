#pragma once
// The autopilot: a thumb on the player's touch controls for headless play.
// Each frame it looks at the scene as the player sees it (where the fighters
// stand, whether the player's fighter lies on the ground, where the floor
// ends, which way the camera looks) and works only what a player works: the
// stick ("Horizontal", "Vertical", camera-relative as a real stick is) and the
// punch button ("Fire1"). It walks to the nearest standing opponent, runs
// (stick fully up) while far, punches when close, steers away from the edge
// of the floor when it can, and presses "Fire1" to stand up when knocked out.
// Fighters that fell out of the arena (their bodies go on falling far below)
// are out of the fight to it. It sees as a person does, a quarter of a second
// late: every move answers the scene as it was that long ago. It calls
// nothing of the game and draws no random numbers.
namespace eng {
class Engine;
}

namespace rumble {

// Adds the autopilot to the engine's systems; add it after the InputSystem.
void add_autopilot(eng::Engine& engine);
// Hands the player's controls to the autopilot (added if it is not there yet)
// or takes them back: off, it lets go of the stick it held.
void set_autopilot(eng::Engine& engine, bool on);

}  // namespace rumble
