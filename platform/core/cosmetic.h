#pragma once
// Marks an object whose whole subtree is only looked at: shapes a character
// wears (eyes, ears, a tail, a cap), put on the parts of a body that fights.
// Nothing of the fight may read it, so the world's hashes leave such a
// subtree out (world_hash.h): a fighter dressed up plays the same match, to the
// bit, as the same fighter bare. Content puts it on the top of the subtree:
//
//   {"name": "Look", "components": [{"type": "Cosmetic"}], "children": [...shapes with a Renderer...]}
//
// Bodies and colliders inside one are still the physics world's and still
// hashed through their bodies; content keeps them out (the looks' script).
#include "platform/core/component.h"

namespace eng {

class Cosmetic : public Component {};

}  // namespace eng
