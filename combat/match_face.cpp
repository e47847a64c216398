#include "combat/match_face.h"

namespace rumble {

MatchFace::Die MatchFace::OnDie;
MatchFace::GameEnd MatchFace::gameEnd;

// Their reset is registered by register_combat_types.

}  // namespace rumble
