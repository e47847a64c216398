// Blows landed in one physics step are served fairly: in a mirrored duel of
// two computer fighters of one character, neither the one made first nor the
// one made last wins the first knock-out more often than chance says. Each
// seed plays one exchange, from a metre and a half apart to the first
// knock-out; one in which both go down in the same step (both fists landed in
// it) is a draw, half a win to each side.
#include <gtest/gtest.h>

#include "combat/enemy_collective_controller.h"
#include "combat/enemy_controller.h"
#include "combat/hit_controller.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "tests/support/fight_fixture.h"

namespace {

using rumble::EnemyCollectiveController;
using rumble::test::Fighter;
using rumble::test::Side;

struct SameStepHitsTest : ::testing::Test, rumble::test::FightFixture {
    SameStepHitsTest() : FightFixture(true) { floor({0, 0, 0}, {30, 30}); }

    static EnemyCollectiveController::MyData record_of(const Fighter& f, int id) {
        return {id, f.body.body, f.head, f.hit};
    }
};

TEST_F(SameStepHitsTest, MirroredDuelIsWonByEachSideAboutHalfTheTime) {
    int first_won = 0, last_won = 0, draws = 0, undecided = 0;
    const int seeds = 120;
    for (int seed = 1; seed <= seeds; ++seed) {
        eng::random().set_seed(static_cast<std::uint64_t>(seed));
        Fighter first = fighter(Side::Computer, {0, 0, -0.75f}, 0);
        Fighter last = fighter(Side::Computer, {0, 0, 0.75f}, 180);
        first.enemy->TeamNum = 2;
        last.enemy->TeamNum = 3;
        first.enemy->SetCurrentTarget(record_of(last, 2), true);
        last.enemy->SetCurrentTarget(record_of(first, 1), true);
        // One frame is one step: both read down in the frame of the same step.
        int n = 0;
        for (; n < frames_for(8) && !first.hit->IsDead() && !last.hit->IsDead(); ++n) frames(1);
        const bool a = first.hit->IsDead(), b = last.hit->IsDead();
        if (a && b) ++draws;
        else if (b) ++first_won;
        else if (a) ++last_won;
        else ++undecided;
        eng::destroy(first.body.root);
        eng::destroy(last.body.root);
        frames(1);
    }
    const std::string tally = "made first won " + std::to_string(first_won) + ", made last won " +
                              std::to_string(last_won) + ", draws " + std::to_string(draws) + ", undecided " +
                              std::to_string(undecided);
    EXPECT_LE(undecided, seeds / 20) << tally;
    const double played = first_won + last_won + draws;
    ASSERT_GT(played, 0) << tally;
    EXPECT_NEAR((first_won + 0.5 * draws) / played, 0.5, 0.08) << tally;
}

}  // namespace
