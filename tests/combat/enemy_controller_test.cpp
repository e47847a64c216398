// The computer fighter: its decision each frame from the distance and bearing
// of its target (walk, run, punch, pause), its turning, and its list of
// fighters it may attack as the roster and team switches change it.
#include <gtest/gtest.h>

#include <cmath>

#include "combat/enemy_collective_controller.h"
#include "combat/enemy_controller.h"
#include "combat/hit_controller.h"
#include "combat/redirector.h"
#include "platform/animation/animator.h"
#include "platform/physics/rigidbody.h"
#include "tests/support/fight_fixture.h"

namespace {

using rumble::EnemyCollectiveController;
using rumble::EnemyController;
using rumble::test::Fighter;
using rumble::test::Side;
using MyData = EnemyCollectiveController::MyData;

MyData record_of(const Fighter& f, int id) { return {id, f.body.body, f.head, f.hit}; }

// Decisions at exact distances: no physics, so bodies stay where they are put.
struct EnemyControllerTest : ::testing::Test, rumble::test::FightFixture {
    // A computer fighter at the origin facing +z, started, with a target
    // object (the chase point) at `offset`.
    struct Chase {
        Fighter me;
        eng::Object* target = nullptr;
        eng::Animator& anim() const { return *me.body.animator; }
    };
    Chase chase(eng::Vec3 offset, eng::Vec3 at = eng::Vec3(0)) {
        Chase c;
        c.me = fighter(Side::Computer, at);
        c.me.enemy->TeamNum = 2;
        c.target = object("Target");
        c.target->transform().set_position(at + offset);
        c.me.enemy->SetCurrentTarget({5, c.target, nullptr, {}}, true);
        return c;
    }
};

TEST_F(EnemyControllerTest, VelocityAndDirectionFollowTheTarget) {
    struct Case {
        eng::Vec3 offset;  // from the fighter, which faces +z
        bool has_target;
        float velocity, direction;
    } cases[] = {
        {{0, 0, 0.5f}, true, 1, 0},     // from half a metre on: full walking intensity
        {{0, 0, 3}, true, 1, 0},        // straight ahead
        {{0, 0, 0.25f}, true, 0.5f, 0},  // slows down closer in
        {{1, 0, 0}, true, 1, 0.5f},     // to the right
        {{-1, 0, 0}, true, 1, -0.5f},   // to the left
        {{0, 0, -1}, true, 1, 1},       // straight behind (either sign)
        {{0, 0, 2}, false, 0, 0},       // no target: stands
    };
    float x = 0;
    for (auto& k : cases) {
        Chase c = chase(k.offset, {x, 0, 0});
        x += 20;
        if (!k.has_target) c.me.enemy->SetCurrentTarget({}, false);
        frames(1);
        EXPECT_FLOAT_EQ(c.anim().get_float("velocity"), k.velocity) << k.offset.x << "," << k.offset.z;
        float direction = c.anim().get_float("direction");
        if (std::fabs(k.direction) == 1) direction = std::fabs(direction);
        EXPECT_NEAR(direction, k.direction, 1e-4) << k.offset.x << "," << k.offset.z;
    }
}

TEST_F(EnemyControllerTest, PunchesWithinReachThenPausesItsDecisionsThenStartsANewAttack) {
    Chase far = chase({0, 0, 0.61f}, {20, 0, 0});
    Chase c = chase({0, 0, 0.6f});
    // An opponent already struck by an earlier punch: the new attack clears that.
    Fighter other = fighter(Side::Player, {0, 0, 3});
    frames(1);
    EXPECT_TRUE(c.anim().get_bool("side")) << "side turns over at the punch";
    EXPECT_FALSE(c.me.enemy->CanAttackNow());
    EXPECT_TRUE(far.me.enemy->CanAttackNow()) << "0.61 is out of reach";
    EXPECT_FALSE(far.anim().get_bool("side"));
    int number = c.anim().get_int("number");
    EXPECT_TRUE(number >= 0 && number <= 2) << number;
    c.me.hit->GiveHit(other.hit);

    frames(1);
    EXPECT_TRUE(c.anim().current_state_info().is_tag("attack")) << "the punch plays";
    // During the pause nothing is decided: a target that steps in to the
    // left changes nothing (the fighter still turns to it), and isAttacking
    // keeps its value from the punch's start (so the fists cannot land yet).
    c.target->transform().set_position({-0.3f, 0, 0});
    const int pause = frames_for(0.4f);
    frames(pause - 3);
    EXPECT_FALSE(c.me.enemy->CanAttackNow());
    EXPECT_EQ(c.anim().get_float("velocity"), 1);
    EXPECT_NEAR(c.anim().get_float("direction"), 0, 1e-4);
    EXPECT_FALSE(c.me.enemy->isAttacking);
    EXPECT_FALSE(c.me.hit->CanHitThisTarget(other.hit));

    frames(3);
    EXPECT_TRUE(c.me.enemy->CanAttackNow()) << "0.4 s after the punch started";
    frames(1);
    EXPECT_NEAR(c.anim().get_float("velocity"), 0.6f, 1e-4) << "deciding again";
    EXPECT_TRUE(c.me.enemy->isAttacking) << "the punch is still on";
    EXPECT_TRUE(c.me.hit->CanHitThisTarget(other.hit)) << "a new attack: the struck list is empty again";
    EXPECT_TRUE(c.anim().get_bool("side")) << "one punch: the next starts only from \"Default\"";
}

TEST_F(EnemyControllerTest, RunsOnlyBeyondSixMetres) {
    struct Case {
        float distance;
        bool run;
    } cases[] = {{5.5f, false}, {6.01f, true}, {4, false}};
    Chase c = chase({0, 0, 1});
    for (auto& k : cases) {
        c.target->transform().set_position({0, 0, k.distance});
        frames(1);
        EXPECT_EQ(c.anim().get_bool("run"), k.run) << k.distance;
        EXPECT_EQ(c.me.enemy->IsRunning(), k.run) << k.distance;
    }
    // Running, it stops at 6 or closer.
    c.target->transform().set_position({0, 0, 7});
    frames(1);
    ASSERT_TRUE(c.anim().get_bool("run"));
    c.target->transform().set_position({0, 0, 6});
    frames(1);
    EXPECT_FALSE(c.anim().get_bool("run"));

    // A runner that finds its target within reach stops first and punches
    // the frame after.
    c.target->transform().set_position({0, 0, 7});
    frames(1);
    c.target->transform().set_position({0, 0, 0.5f});
    frames(1);
    EXPECT_FALSE(c.anim().get_bool("run"));
    EXPECT_FALSE(c.anim().get_bool("side")) << "no punch while running";
    frames(1);
    EXPECT_TRUE(c.anim().get_bool("side"));
}

TEST_F(EnemyControllerTest, LosingItsTargetStopsItRunning) {
    // The targeting pass finds nobody, or the target's body is gone (it fell
    // out of the arena): the fighter stands instead of running on the spot.
    for (bool body_gone : {false, true}) {
        Chase c = chase({0, 0, 8}, {body_gone ? 20.0f : 0.0f, 0, 0});
        frames(1);
        ASSERT_TRUE(c.anim().get_bool("run"));
        if (body_gone)
            eng::destroy(c.target);
        else
            c.me.enemy->SetCurrentTarget({}, false);
        frames(2);
        EXPECT_FALSE(c.anim().get_bool("run")) << (body_gone ? "body gone" : "no target");
        EXPECT_FALSE(c.me.enemy->IsRunning());
        EXPECT_EQ(c.anim().get_float("velocity"), 0);
    }
}

TEST_F(EnemyControllerTest, TurnsTowardsTheTargetAboutTheVerticalOnly) {
    struct Case {
        eng::Vec3 offset;
        float yaw_after;  // degrees, once settled
    } cases[] = {
        {{3, 0, 0}, 90},
        {{0, 0, -3}, 180},
        {{1, 4, 0}, 90},    // up and to the right: faces right, does not tilt
        {{0, 4, 0}, 30},    // straight above: no heading to take, keeps its own
        {{0, -4, 0}, 30},   // straight below
    };
    float x = 0;
    for (auto& k : cases) {
        Fighter f = fighter(Side::Computer, {x, 0, 0}, 30);
        x += 20;
        eng::Object* t = object("Target");
        t->transform().set_position(eng::Vec3(x - 20, 0, 0) + k.offset);
        f.enemy->SetCurrentTarget({3, t, nullptr, {}}, true);
        frames(60);
        eng::Quat q = f.body.main_body->rotation();
        EXPECT_FALSE(std::isnan(q.w)) << k.offset.y;
        eng::Vec3 fwd = q * eng::kForward;
        EXPECT_NEAR(fwd.y, 0, 1e-4) << "upright";
        EXPECT_NEAR(eng::delta_angle(eng::euler_angles(q).y, k.yaw_after), 0, 1.0f)
            << k.offset.x << "," << k.offset.y << "," << k.offset.z;
    }
}

// The list of fighters a computer fighter may attack, against a roster filled
// as the team coordinator fills it.
struct TargetListTest : EnemyControllerTest {
    eng::Object* coordinator_object = nullptr;
    EnemyCollectiveController* coordinator = nullptr;
    Fighter player;
    std::vector<Fighter> roster;

    void SetUp() override {
        // Inactive: its hooks stay out of the way; the roster is the test's.
        coordinator_object = object("EnemyCollectiveController");
        coordinator_object->set_active(false);
        coordinator = coordinator_object->add_component<EnemyCollectiveController>();
        EnemyCollectiveController::Instance = coordinator;
        player = fighter(Side::Player, {0, 0, -5});
        coordinator->Player.myData = record_of(player, 0);
        coordinator->Player.TeamNum = 1;
    }
    void TearDown() override { EnemyCollectiveController::Instance.reset(); }
    // A computer fighter with identity `id` on `team`, in the roster.
    EnemyController* add(int id, int team) {
        Fighter f = fighter(Side::Computer, {static_cast<float>(id) * 2, 0, 0});
        f.enemy->TeamNum = team;
        f.enemy->myData = record_of(f, id);
        f.enemy->SetEnemyCollectiveController(coordinator);
        EnemyCollectiveController::Enemy e;
        e.gameObj = f.body.root;
        e.TeamNum = team;
        e.myData = f.enemy->myData;
        e.ReD = f.redirector;
        e.EC = f.enemy;
        coordinator->Enemies.push_back(e);
        roster.push_back(f);
        return f.enemy;
    }
    // Registration as the coordinator does it: the player and every fighter
    // of another team, neutral fighters included.
    void register_all() {
        for (auto& e : coordinator->Enemies) {
            if (e.TeamNum == 0) continue;
            if (coordinator->Player.TeamNum != e.TeamNum) e.EC->AddTargets(coordinator->Player.myData);
            for (auto& o : coordinator->Enemies)
                if (o.TeamNum != e.TeamNum) e.EC->AddTargets(o.myData);
        }
    }
    static std::vector<int> ids(const EnemyController* ec) {
        std::vector<int> out;
        for (auto& t : ec->AllTargets) out.push_back(t.MyId);
        return out;
    }
};

TEST_F(TargetListTest, AddingKeepsOneRecordPerFighterAndNoTeammates) {
    EnemyController* a = add(1, 2);
    // Made in this very frame, before any of their first frames: the team
    // test reads each fighter's own team, not something fetched later.
    EnemyController* mate = add(2, 2);
    EnemyController* foe = add(3, 3);
    a->AddTargets(mate->myData);
    a->AddTargets(foe->myData);
    a->AddTargets(foe->myData);
    a->AddTargets(coordinator->Player.myData);
    a->AddTargets(MyData{});  // the empty record: nobody
    a->AddTargets(MyData{7, roster[2].body.body, roster[2].head, {}});  // a record without hit logic
    EXPECT_EQ(ids(a), (std::vector<int>{3, 0}));

    a->AddTargets(2);  // by identity: no team test
    a->AddTargets(2);
    a->AddTargets(9);  // nobody in the roster has 9
    EXPECT_EQ(ids(a), (std::vector<int>{3, 0, 2}));
    a->RemoveTarget(3);
    a->RemoveTarget(3);
    EXPECT_EQ(ids(a), (std::vector<int>{0, 2}));
    frames(1);
    EXPECT_TRUE(errors().empty());
}

TEST_F(TargetListTest, ANeutralFighterWonOverByTeamTwoListsEveryoneElse) {
    EnemyController* two = add(1, 2);
    EnemyController* three = add(2, 3);
    EnemyController* neutral = add(3, 0);
    EnemyController* other_neutral = add(4, 0);
    register_all();
    frames(1);  // enabled: they listen to team switches
    ASSERT_EQ(ids(two), (std::vector<int>{0, 2, 3, 4}));
    ASSERT_TRUE(neutral->AllTargets.empty());
    eng::log().clear();

    EnemyCollectiveController::OnTeamSwitch.raise(2, 3);  // team 2 struck fighter 3
    EXPECT_EQ(neutral->TeamNum, 2);
    EXPECT_EQ(ids(neutral), (std::vector<int>{0, 2, 4})) << "the player, team 3, the other neutral";
    EXPECT_EQ(ids(two), (std::vector<int>{0, 2, 4})) << "a new teammate is dropped";
    EXPECT_EQ(ids(three), (std::vector<int>{0, 1, 3, 4})) << "still an opponent";
    EXPECT_TRUE(other_neutral->AllTargets.empty()) << "a neutral fighter ignores switches";
    std::vector<std::string> warnings = eng::log().texts(eng::LogChannel::Warning);
    ASSERT_EQ(warnings.size(), 4u) << "one line per roster entry";
    EXPECT_EQ(warnings[0], "aaaaaaaaaaaaaTeamNumEN 2 TeamNum 2 MyIdEC 1 Id 3");
    EXPECT_EQ(warnings[2], "aaaaaaaaaaaaaTeamNumEN 2 TeamNum 2 MyIdEC 3 Id 3") << "itself, already switched";
    EXPECT_EQ(warnings[3], "aaaaaaaaaaaaaTeamNumEN 0 TeamNum 2 MyIdEC 4 Id 3");

    // A fighter of team 3 that had not listed it adds it when it changes side again.
    three->RemoveTarget(3);
    EnemyCollectiveController::OnTeamSwitch.raise(1, 3);  // now the player's side strikes it
    EXPECT_EQ(ids(neutral), (std::vector<int>{1, 2, 4})) << "no player record on the player's team";
    EXPECT_EQ(ids(three), (std::vector<int>{0, 1, 4, 3}));
    EXPECT_EQ(ids(two), (std::vector<int>{0, 2, 4, 3})) << "an opponent again";
}

TEST_F(TargetListTest, AKnockedOutFighterIsNoLongerTheRostersRecordOfAChase) {
    EnemyController* a = add(1, 2);
    EnemyController* b = add(2, 3);
    frames(1);  // first frames: the hit logic knows its controller
    a->SetCurrentTarget(b->myData, true);
    coordinator->Enemies[0].CurrentTarget = b->myData;
    b->SetCurrentTarget(coordinator->Player.myData, true);
    coordinator->Enemies[1].CurrentTarget = coordinator->Player.myData;
    b->isAttackState = true;

    roster[1].hit->Die();
    EXPECT_FALSE(b->isAttackState);
    EXPECT_FALSE(coordinator->Enemies[0].CurrentTarget.Head) << "the coordinator heard of the knock-out";
    EXPECT_EQ(coordinator->Enemies[0].CurrentTarget.MyId, 0);
    EXPECT_TRUE(a->HasTarget()) << "the chase itself goes on until the targeting pass comes by";
    EXPECT_EQ(coordinator->Enemies[1].CurrentTarget.MyId, 0) << "unchanged: the player is not down";
    EXPECT_TRUE(coordinator->Enemies[1].CurrentTarget.Head);

    // The player's fighter going down reaches the coordinator too.
    player.hit->Die();
    EXPECT_FALSE(coordinator->Enemies[1].CurrentTarget.Head);
}

TEST_F(TargetListTest, OnlyEnabledFightersFollowTeamSwitches) {
    EnemyController* two = add(1, 2);
    add(2, 0);
    frames(1);
    two->set_enabled(false);
    EnemyCollectiveController::OnTeamSwitch.raise(3, 2);
    EXPECT_TRUE(two->AllTargets.empty());
    two->set_enabled(true);
    EnemyCollectiveController::OnTeamSwitch.raise(3, 2);
    EXPECT_EQ(ids(two), (std::vector<int>{2}));
}

}  // namespace
