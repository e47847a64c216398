#pragma once
// The autopilot: a thumb on the player's touch controls for headless play.
// Each frame it looks at the scene as the player sees it (where the fighters
// stand, whether the player's fighter lies on the ground, where the floor
// ends, which way the camera looks) and works only what a player works: the
// stick ("Horizontal", "Vertical", camera-relative as a real stick is) and the
// punch button ("Fire1"). It walks to the nearest standing opponent, runs
// (stick fully up) while far, punches when close, steers away from the edge
// of the floor when it can, and presses "Fire1" to stand up when knocked out.
// It calls nothing of the game and draws no random numbers.
namespace eng {
class Engine;
}

namespace rumble {

// Adds the autopilot to the engine's systems; add it after the InputSystem.
void add_autopilot(eng::Engine& engine);

}  // namespace rumble
