#pragma once
// One number for the state of a whole world, to check from outside that two
// runs (in one process or two) played the same match: equal hashes frame for
// frame mean equal worlds, as far as anyone can see.
//
// It covers, in creation order: every active rigid body's position, rotation,
// velocity and angular velocity; every object's local position, rotation and
// scale, scene by scene (the active scene, then the survivors), depth first in
// child order, leaving out every subtree under a Cosmetic object (what is
// only looked at, core/cosmetic.h); and the state of the engine's random source. Floats count by
// their bits, so a hash only matches on the same build and machine.
#include <cstdint>
#include <string>

namespace eng {

class Engine;

std::uint64_t world_hash(Engine& engine);

// The same for the active scene alone, its bodies counted by their order and
// not their serials: what a match in the scene is, whatever the scenes and
// survivors before it made (the number a match prints).
std::uint64_t scene_hash(Engine& engine);

// What scene_hash folds, as text, to diff two runs (two builds) down to the
// first object that parted: one line per enabled body of the active scene in
// the same order ("body N <path> p x y z r w x y z v x y z a x y z"), then one
// per counted object, depth first ("object <path> p ... r ... s ..."), then
// the random source ("random <two next draws>"). Floats in 9 significant
// digits, enough to tell any two floats apart.
std::string scene_state_text(Engine& engine);

// The hash as 16 lower-case hex digits.
std::string hash_text(std::uint64_t hash);

}  // namespace eng
