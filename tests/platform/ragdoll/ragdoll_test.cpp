// The ragdoll mixer on the fighter body the game ships: limp bodies settle in
// one piece, standing parts follow the bones and collide for real, and the
// body comes back to the animation after "dead". Hard hits throw the struck
// part without tearing the body. No animation system runs here: the tests
// move the bones by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"
#include "platform/content/content.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/joint.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/ragdoll/ragdoll_mixer.h"
#include "tests/support/fighter_body.h"

using namespace eng;
using rumble::test::FighterBody;

namespace {

struct Heard {
    std::string other;
    std::string other_parent;
    Vec3 point{0};
};

class Listener : public Component {
public:
    std::vector<Heard> seen;

protected:
    void on_collision_enter(const Collision& c) override {
        Object* parent = c.object->parent();
        seen.push_back({c.object->name(), parent ? parent->name() : "", c.contacts.at(0).point});
    }
};

class RagdollTest : public ::testing::Test {
protected:
    Engine engine;
    PhysicsWorld& world = engine.add_system<PhysicsWorld>();
    Content content{rumble::test::fighter_content_root()};
    bool registered = (rumble::test::register_fighter_body_types(Registry::global()), true);
    Installed<Content> content_in_use{content};
    rumble::test::FighterBodies bodies{content};

    RagdollTest() {
        Object* floor = engine.create_object("Floor");
        auto* box = floor->add_component<BoxCollider>();
        box->size = Vec3(40, 1, 40);
        box->center = Vec3(0, -0.5f, 0);
    }
    void run_steps(int n) { engine.run_frames(n, Time::kFixedStep); }

    FighterBody spawn(Vec3 at = Vec3(0), float yaw = 0) { return bodies.spawn(at, yaw); }

    static float worst_joint_gap(const FighterBody& f) {
        float worst = 0;
        for (Object* p : f.parts)
            if (auto* j = p->get_component<ConfigurableJoint>())
                worst = std::max(worst, distance(j->world_anchor(), j->connected_world_anchor()));
        return worst;
    }
};

TEST_F(RagdollTest, ShippedBodyStandsWithKinematicPartsAndItsJointsBuilt) {
    FighterBody f = spawn();
    ASSERT_EQ(f.parts.size(), 13u);
    run_steps(1);
    EXPECT_EQ(world.joint_count(), 12u);
    ASSERT_NE(f.mixer, nullptr);
    EXPECT_EQ(f.mixer->root_bone(), f.part("Pelvis"));
    EXPECT_EQ(f.mixer->root_bone_rigidbody(), f.part_body("Pelvis"));
    EXPECT_EQ(f.mixer->root_bone_transform(), &f.part("Pelvis")->transform());
    EXPECT_EQ(f.mixer->state(), "default");
    for (Object* p : f.parts) EXPECT_TRUE(p->get_component<Rigidbody>()->is_kinematic()) << p->name();
    // About a metre tall: the head's top (the main capsule's top is lower).
    RaycastHit hit;
    ASSERT_TRUE(world.raycast({0, 3, 0}, {0, -1, 0}, 5, &hit));
    EXPECT_EQ(hit.collider->object().name(), "Head");
    EXPECT_NEAR(hit.point.y, 1.02f, 0.02f);
}

// The mixer's collision rules as the world answers them: standing, no two
// parts of one fighter meet, nor a part and its main body; limp, only joined
// parts and a part and its main body pass through; standing again, all of
// them again. Two fighters' parts always meet.
TEST_F(RagdollTest, CollisionRulesStandingLimpAndStandingAgain) {
    FighterBody f = spawn(), g = spawn({3, 0, 0});
    run_steps(1);
    auto col = [](Object* o) -> Collider& { return *o->get_component<Collider>(); };
    auto check = [&](bool standing) {
        SCOPED_TRACE(standing ? "standing" : "limp");
        for (Object* a : f.parts) {
            EXPECT_TRUE(world.is_ignoring(col(a), col(f.body))) << a->name();
            EXPECT_FALSE(world.is_ignoring(col(a), col(g.part(a->name())))) << a->name();
            EXPECT_FALSE(world.is_ignoring(col(a), col(g.body))) << a->name();
        }
        EXPECT_TRUE(world.is_ignoring(col(f.part("Hand.L")), col(f.part("LowerArm.L"))));
        EXPECT_TRUE(world.is_ignoring(col(f.part("Spine")), col(f.part("Pelvis"))));
        EXPECT_EQ(world.is_ignoring(col(f.part("Hand.L")), col(f.part("Hand.R"))), standing);
        EXPECT_EQ(world.is_ignoring(col(f.part("Head")), col(f.part("LowerLeg.R"))), standing);
        EXPECT_EQ(world.is_ignoring(col(f.part("Hand.R")), col(f.part("Pelvis"))), standing);
    };
    check(true);
    f.mixer->begin_transition("dead");
    run_steps(1);
    check(false);
    f.mixer->begin_transition("default");
    run_steps(1);
    check(true);
}

// Dropped limp from half a metre, the body settles within 3 s (root speed at
// most 0.4 m/s, turning at most 2 rad/s), above the floor, joints closed.
TEST_F(RagdollTest, LimpBodyDroppedOnTheFloorComesToRestInOnePiece) {
    struct Case {
        bool main_body;
        Vec3 tilt;  // degrees: how it falls
        Vec3 push;  // impulse on the spine as it goes limp
    };
    for (Case c : {Case{true, {0, 0, 0}, {0, 0, 0}}, Case{false, {80, 0, 0}, {0, 0, 0}},
                   Case{true, {0, 30, 20}, {0, 0, 150}}, Case{false, {0, 0, 0}, {100, 0, 0}}}) {
        SCOPED_TRACE(testing::Message() << "main body " << c.main_body << " push " << c.push.x << "," << c.push.z);
        FighterBody f = spawn(Vec3(0, 0.5f, 0));
        if (!c.main_body) f.remove_main_body();
        f.ragdoll->transform().set_euler_angles(c.tilt);
        if (f.main_body) f.main_body->set_is_kinematic(true);  // the capsule stays put; only the parts fall
        f.mixer->begin_transition("dead");
        EXPECT_EQ(f.mixer->state(), "dead");
        run_steps(1);
        Rigidbody* root = f.mixer->root_bone_rigidbody();
        for (Object* p : f.parts) EXPECT_FALSE(p->get_component<Rigidbody>()->is_kinematic());
        f.part_body("Spine")->add_force(c.push, ForceMode::Impulse);

        int rest_step = -1;
        float worst_gap = 0;
        for (int i = 0; i < 150; ++i) {
            run_steps(1);
            worst_gap = std::max(worst_gap, worst_joint_gap(f));
            bool at_rest = length(root->velocity()) <= 0.4f && length(root->angular_velocity()) <= 2.0f;
            if (at_rest && rest_step < 0 && i > 10) rest_step = i;
            if (!at_rest) rest_step = -1;
        }
        EXPECT_GE(rest_step, 0) << "still moving after 3 s";
        EXPECT_LT(worst_gap, 0.12f);  // joints stretch a few cm as a hard fall lands, never tear
        float lowest = 10;
        for (Object* p : f.parts) lowest = std::min(lowest, p->transform().position().y);
        EXPECT_GT(lowest, -0.01f);  // lying on the floor, not sunk into it
        // Once at rest it stays at rest: not one joint flew apart.
        EXPECT_LT(length(root->velocity()), 0.4f);
        EXPECT_LT(worst_joint_gap(f), 0.02f);
        destroy(f.root);
        run_steps(1);
    }
}

// Standing, each part follows its bone: turn the upper arm's bone and the arm
// parts go with it at the next steps, kinematic, with the move's velocity.
TEST_F(RagdollTest, StandingPartsFollowAMovedBone) {
    FighterBody f = spawn();
    run_steps(2);
    Object* bone = f.bone("UpperArm.R");
    Object* hand_bone = f.bone("Hand.R");
    Object* hand = f.part("Hand.R");
    bone->transform().set_local_rotation(angle_axis(-90, Vec3(1, 0, 0)));  // arm forward
    run_steps(2);
    EXPECT_LT(distance(hand->transform().position(), hand_bone->transform().position()), 1e-3f);
    EXPECT_GT(hand->transform().position().z, 0.3f);  // forward of the body
    EXPECT_LT(angle(hand->transform().rotation() * Vec3(0, 1, 0), hand_bone->transform().rotation() * Vec3(0, 1, 0)),
              0.5f);
    // The move of the root bone carries every part, with the velocity of the move.
    f.bone("Pelvis")->transform().set_position(f.bone("Pelvis")->transform().position() + Vec3(0.02f, 0, 0));
    run_steps(1);
    EXPECT_NEAR(f.part_body("Head")->velocity().x, 1.0f, 0.01f);
    EXPECT_NEAR(f.part("Head")->transform().position().x, 0.02f, 1e-4f);
}

// Bones and parts may go while the fighter plays on: what is gone is left
// alone, standing and limp and standing again, and the rest still follows its
// bones (the mixer keeps what its handles named only until something goes).
TEST_F(RagdollTest, PartsAndBonesThatGoAreLeftAloneAndTheRestStillFollows) {
    FighterBody f = spawn();
    Object* arm_bone = f.bone("UpperArm.R");
    Object* forearm = f.part("LowerArm.R");
    Object* forearm_bone = f.bone("LowerArm.R");
    run_steps(2);
    destroy(f.bone("Hand.R"));
    destroy(f.part("Hand.L"));
    destroy(f.part_body("Head"));  // the part stays, its body goes
    run_steps(2);
    arm_bone->transform().set_local_rotation(angle_axis(-90, Vec3(1, 0, 0)));
    run_steps(2);
    EXPECT_LT(distance(forearm->transform().position(), forearm_bone->transform().position()), 1e-3f);
    EXPECT_GT(forearm->transform().position().z, 0.1f);  // forward with its turned bone
    f.mixer->begin_transition("dead");
    run_steps(10);
    f.mixer->begin_transition("default");
    run_steps(40);
    EXPECT_LT(distance(forearm->transform().position(), forearm_bone->transform().position()), 1e-3f);
}

// Nothing above the forearm moves (no main body to carry the skeleton): a turn
// of the forearm alone still reaches the hand, two bones below it.
TEST_F(RagdollTest, StandingPartsFollowABoneTurnedUnderStillParents) {
    FighterBody f = spawn();
    f.remove_main_body();
    run_steps(2);
    Object* hand_bone = f.bone("Hand.R");
    Object* hand = f.part("Hand.R");
    const Vec3 before = hand->transform().position();
    f.bone("LowerArm.R")->transform().set_local_rotation(angle_axis(-90, Vec3(1, 0, 0)));
    run_steps(2);
    EXPECT_GT(distance(hand->transform().position(), before), 0.1f);
    EXPECT_LT(distance(hand->transform().position(), hand_bone->transform().position()), 1e-3f);
}

// One standing fighter swings its fist (by its bones) into a standing dummy
// 0.45 m ahead: the dummy's part and the fist hear a collision whose contact
// point is where they meet; the fighter's own parts and main body never show up.
TEST_F(RagdollTest, SwungFistTouchesAStandingDummyWithACollisionNotice) {
    FighterBody striker = spawn();
    FighterBody dummy = spawn(Vec3(0, 0, 0.45f), 180);  // facing the striker, within arm's reach
    // The dummy's main capsule would stop the fist before its parts: the parts are what this is about.
    dummy.remove_main_body();
    auto* fist_heard = striker.part("Hand.R")->add_component<Listener>();
    std::vector<Listener*> dummy_heard;
    for (Object* p : dummy.parts) dummy_heard.push_back(p->add_component<Listener>());
    auto* striker_body_heard = striker.body->add_component<Listener>();
    run_steps(5);
    EXPECT_TRUE(fist_heard->seen.empty());

    Object* shoulder = striker.bone("UpperArm.R");
    for (int i = 1; i <= 25; ++i) {  // a punch: the arm swings up to point forward
        shoulder->transform().set_local_rotation(angle_axis(-90.0f * float(i) / 25, Vec3(1, 0, 0)));
        run_steps(1);
    }
    ASSERT_FALSE(fist_heard->seen.empty());
    const Heard& hit = fist_heard->seen[0];
    EXPECT_EQ(hit.other_parent, "Ragdoll");
    Object* struck = dummy.part(hit.other);
    ASSERT_TRUE(struck != nullptr) << hit.other;
    auto* struck_heard = struck->get_component<Listener>();
    ASSERT_FALSE(struck_heard->seen.empty());
    EXPECT_EQ(struck_heard->seen[0].other, "Hand.R");
    // The contact is between the fist and the struck part, ahead of the striker.
    Vec3 fist = striker.part("Hand.R")->transform().position();
    EXPECT_LT(distance(struck_heard->seen[0].point, fist), 0.15f);
    EXPECT_GT(hit.point.z, 0.2f);
    // Nothing of the striker's own: no part struck its own body or other parts.
    for (const Heard& h : fist_heard->seen) EXPECT_TRUE(dummy.part(h.other) != nullptr) << h.other;
    for (const Heard& h : striker_body_heard->seen) EXPECT_NE(h.other_parent, "Ragdoll") << h.other;
}

// "dead" turns the parts limp at once with the speed they had; "default"
// brings them back to the animated pose over the blend time.
TEST_F(RagdollTest, DeadKeepsVelocityAndDefaultBlendsBackToTheAnimation) {
    FighterBody f = spawn();
    Object* pelvis_bone = f.bone("Pelvis");
    run_steps(2);
    for (int i = 1; i <= 5; ++i) {  // the animation walks the body forward at 1 m/s
        pelvis_bone->transform().set_position(Vec3(0, 0.5f, 0.02f * float(i)));
        run_steps(1);
    }
    Rigidbody* root = f.mixer->root_bone_rigidbody();
    EXPECT_NEAR(root->velocity().z, 1.0f, 0.01f);
    f.mixer->begin_transition("dead");
    run_steps(1);
    EXPECT_FALSE(root->is_kinematic());
    EXPECT_GT(root->velocity().z, 0.8f);  // carried on, not stopped dead
    EXPECT_EQ(f.mixer->animation_weight(), 0.0f);
    run_steps(100);  // lying on the floor now
    const Vec3 lying = f.part("Head")->transform().position();
    EXPECT_LT(lying.y, 0.5f);
    // While limp the skeleton shows the physical pose.
    EXPECT_LT(distance(f.bone("Head")->transform().position(), lying), 1e-3f);

    pelvis_bone->transform().set_position(Vec3(0, 0.5f, 0.1f));  // the animation's pose
    f.mixer->begin_transition("default");
    EXPECT_EQ(f.mixer->state(), "default");
    std::vector<float> weights;
    std::vector<float> head_heights;
    for (int i = 0; i < 30; ++i) {
        run_steps(1);
        weights.push_back(f.mixer->animation_weight());
        head_heights.push_back(f.part("Head")->transform().position().y);
    }
    EXPECT_TRUE(f.part_body("Head")->is_kinematic());
    // Partway after 0.2 s (blend time 0.4 s), all the way by 0.6 s.
    EXPECT_GT(weights[9], 0.3f);
    EXPECT_LT(weights[9], 0.7f);
    EXPECT_EQ(weights[29], 1.0f);
    EXPECT_GT(head_heights[9], lying.y + 0.05f);
    EXPECT_LT(head_heights[9], 0.77f);
    EXPECT_NEAR(head_heights[29], 0.82f, 0.01f);  // the head part's origin, standing
    EXPECT_NEAR(f.part("Head")->transform().position().z, 0.1f, 0.01f);
    for (int i = 1; i < 30; ++i) EXPECT_GE(weights[i], weights[i - 1]);
}

TEST_F(RagdollTest, UnknownStateIsIgnored) {
    FighterBody f = spawn();
    run_steps(1);
    f.mixer->begin_transition("asleep");
    EXPECT_EQ(f.mixer->state(), "default");
    EXPECT_TRUE(f.mixer->root_bone_rigidbody()->is_kinematic());
}

// Time scale 0 holds the limp body in the air; 0.1 lets it fall a tenth as fast.
TEST_F(RagdollTest, TimeScaleSlowsAndFreezesTheLimpBody) {
    FighterBody f = spawn(Vec3(0, 3, 0));
    f.remove_main_body();
    f.mixer->begin_transition("dead");
    run_steps(1);
    Transform& root = *f.mixer->root_bone_transform();
    const float start = root.position().y;
    engine.set_time_scale(0);
    run_steps(50);
    EXPECT_EQ(root.position().y, start);
    engine.set_time_scale(0.1f);
    run_steps(100);  // 0.2 s of game time
    const float slow_drop = start - root.position().y;
    // Ten steps of 0.02 s, the body already falling for one: g dt^2 (2 + ... + 11).
    EXPECT_NEAR(slow_drop, 9.81f * 0.02f * 0.02f * 65, 0.01f);
    EXPECT_EQ(engine.time().physics_steps, 11u);
}

// ---- hard hits -------------------------------------------------------------

// Stood up for a moment, then "dead" as a knockout asks for it; struck hard.
struct LimpHitTest : RagdollTest {
    struct Limp {
        FighterBody f;
        std::vector<ConfigurableJoint*> joints;
        Object* part(std::string_view name) const { return f.part(name); }
        float worst_gap() const {
            float w = 0;
            for (auto* j : joints) w = std::max(w, distance(j->world_anchor(), j->connected_world_anchor()));
            return w;
        }
    };
    LimpHitTest() { engine.add_system<AnimationSystem>(); }  // the shipped animator plays its limp state

    Limp knocked_out() {
        Limp l{spawn(), {}};
        l.joints = l.f.ragdoll->get_components_in_children<ConfigurableJoint>();
        run_steps(10);
        l.f.mixer->begin_transition("dead");
        l.f.animator->set_bool("dead", true);
        return l;
    }
    static void strike(Object& part, float impulse) {
        auto* rb = part.get_component<Rigidbody>();
        rb->add_force_at_position({0, 0, impulse}, rb->world_center_of_mass(), ForceMode::Impulse);
    }
};

// 500 on a limp part, light or heavy: seen after every step, no joint is ever
// open by more than a few centimetres, the struck part flies off visibly, and
// the body lies still in one piece within 5 s (a body thrown by its shin
// tumbles longest: its last roll ends a little after 4 s).
TEST_F(LimpHitTest, HardHitThrowsThePartAndTheBodyStaysWhole) {
    for (const char* name : {"Hand.R", "Head", "LowerLeg.L", "Pelvis"}) {
        SCOPED_TRACE(name);
        Limp l = knocked_out();
        Object* struck = l.part(name);
        const Vec3 from = struck->transform().position();
        strike(*struck, 500);
        float worst = 0, thrown = 0;
        for (int step = 0; step < 250; ++step) {
            run_steps(1);
            worst = std::max(worst, l.worst_gap());
            if (step < 25) thrown = std::max(thrown, distance(struck->transform().position(), from));
        }
        EXPECT_LT(worst, 0.1f) << "a joint tore open in flight";
        EXPECT_GT(thrown, 1.0f) << "the struck part barely moved in 0.5 s";
        Rigidbody* root = l.f.mixer->root_bone_rigidbody();
        EXPECT_LE(length(root->velocity()), 0.4f);
        EXPECT_LE(length(root->angular_velocity()), 2.0f);
        EXPECT_LT(l.worst_gap(), 0.03f);
        const Vec3 pelvis = l.part("Pelvis")->transform().position();
        for (Object* p : l.f.mixer->parts()) EXPECT_LT(distance(p->transform().position(), pelvis), 1.0f) << p->name();
        destroy(l.f.root);
        run_steps(1);
    }
}

// With projection off the same hit on a hand opens its joints by far more
// than an arm's length for a step: the fault the projection is there for.
TEST_F(LimpHitTest, WithoutProjectionAHandHitTearsTheArm) {
    Limp l = knocked_out();
    for (auto* j : l.joints) j->projection_distance = 0;
    strike(*l.part("Hand.R"), 500);
    float worst = 0;
    for (int step = 0; step < 10; ++step) {
        run_steps(1);
        worst = std::max(worst, l.worst_gap());
    }
    EXPECT_GT(worst, 0.5f);
}

}  // namespace
