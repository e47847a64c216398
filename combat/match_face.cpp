#include "combat/match_face.h"

#include "platform/core/statics.h"

namespace rumble {

MatchFace::Die MatchFace::OnDie;
MatchFace::GameEnd MatchFace::gameEnd;

namespace {
[[maybe_unused]] const bool reset_registered = eng::on_reset_statics([] {
    MatchFace::OnDie.clear();
    MatchFace::gameEnd.clear();
});
}  // namespace

}  // namespace rumble
