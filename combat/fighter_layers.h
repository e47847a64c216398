#pragma once
// The physics layers of a fighter. A standing fighter is a main capsule (it
// stands, walks and takes the shove of a hit) wrapped round kinematic body
// parts that follow the bones (they throw and take the punches). Capsules meet
// capsules, so fighters keep apart; parts meet parts, so a fist lands on the
// body part it reaches instead of stopping at the capsule round it, and a punch
// never shoves another fighter's capsule by itself: only the hit's own impulse
// does. Floors, walls and triggers stay on the default layer and meet both.
namespace eng {
class Registry;
}

namespace rumble {

inline constexpr int kFighterLayer = 8;   // "Fighter": main capsules
inline constexpr int kBodyPartLayer = 9;  // "BodyPart": ragdoll parts

// Names the two layers for content ("layer": "BodyPart").
void register_fighter_layers(eng::Registry& registry);

// Turns fighter capsules and body parts apart in the current engine's physics
// world; nothing when there is none, or when it already holds.
void apply_fighter_collisions();

}  // namespace rumble
