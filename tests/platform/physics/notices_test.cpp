// Collision and trigger notices: who hears them, how often, and what they say.
#include <cmath>
#include <functional>
#include <stdexcept>
#include <utility>

#include "physics_fixture.h"
#include "platform/core/object.h"

using namespace eng;
using namespace physics_test;

namespace {

// A ball dropped on the floor: one notice each side, on the surface, with the
// speed of the impact, and none while it rests there.
TEST_F(PhysicsTest, DroppedBallReportsOneCollisionWithContactOnTheSurface) {
    auto* ground = floor()->add_component<NoticeRecorder>();
    Rigidbody* ball = sphere_body("Ball", {0, 2, 0});
    auto* heard = ball->object().add_component<NoticeRecorder>();
    run_steps(150);

    ASSERT_EQ(heard->seen.size(), 1u);
    ASSERT_EQ(ground->seen.size(), 1u);
    const Noticed& n = heard->seen[0];
    EXPECT_EQ(n.other, "Floor");
    EXPECT_FALSE(n.trigger);
    ASSERT_GE(n.collision.contacts.size(), 1u);
    const ContactPoint& cp = n.collision.contacts[0];
    EXPECT_NEAR(cp.point.y, 0.0f, 0.02f);                 // on the floor's top
    EXPECT_NEAR(length(Vec3(cp.point.x, 0, cp.point.z)), 0.0f, 0.02f);
    EXPECT_NEAR(cp.normal.y, 1.0f, 1e-3f);                // from the floor towards the ball
    EXPECT_LT(cp.separation, 5.5f * Time::kFixedStep);  // at most one step of fall away
    // Fell 1.5 m: about 5.4 m/s downwards, relative to the floor.
    EXPECT_NEAR(n.collision.relative_velocity.y, -std::sqrt(2 * 9.81f * 1.5f), 0.3f);
    EXPECT_EQ(n.collision.rigidbody, nullptr);

    const Noticed& g = ground->seen[0];
    EXPECT_EQ(g.other, "Ball");
    EXPECT_NEAR(g.collision.contacts[0].normal.y, -1.0f, 1e-3f);
    EXPECT_NEAR(g.collision.contacts[0].point.y, -0.0f + 0.0f, 0.02f);  // on the ball's bottom
    EXPECT_GT(g.collision.relative_velocity.y, 5.0f);
    EXPECT_EQ(g.step, n.step);
    EXPECT_NEAR(ball->position().y, 0.5f, 0.02f);
}

// Each bounce leaves the floor and comes back: a new entry, a new notice.
TEST_F(PhysicsTest, BouncingBallIsReportedOncePerLanding) {
    floor()->get_component<BoxCollider>()->material.bounciness = 0.8f;
    Rigidbody* ball = sphere_body("Ball", {0, 2, 0}, 0.25f);
    ball->object().get_component<SphereCollider>()->material.bounciness = 0.8f;
    auto* heard = ball->object().add_component<NoticeRecorder>();
    int airborne_steps_between = 0;
    run_steps(60);  // the first landing and some of the first bounce
    ASSERT_EQ(heard->collisions(), 1);
    for (int i = 0; i < 100 && heard->collisions() < 2; ++i) {
        run_steps(1);
        airborne_steps_between += ball->position().y > 0.3f;
    }
    EXPECT_EQ(heard->collisions(), 2);
    EXPECT_GT(airborne_steps_between, 10);
}

// The collider sits on a child of the body: its own object and the body's
// object both hear the notice.
TEST_F(PhysicsTest, NoticeReachesTheColliderObjectAndTheBodyObject) {
    floor();
    Object* body = engine.create_object("Crate");
    body->transform().set_position({0, 1, 0});
    body->add_component<Rigidbody>();
    Object* shell = engine.create_object("Shell", body);
    shell->add_component<BoxCollider>()->size = Vec3(0.5f);
    auto* on_body = body->add_component<NoticeRecorder>();
    auto* on_shell = shell->add_component<NoticeRecorder>();
    run_steps(80);
    EXPECT_EQ(on_body->collisions(), 1);
    EXPECT_EQ(on_shell->collisions(), 1);
    ASSERT_EQ(on_body->seen.size(), 1u);
    EXPECT_NEAR(body->transform().position().y, 0.25f, 0.02f);
}

// A body falling through a trigger volume: both sides hear the trigger once,
// nothing stops the body; after it left, entering again is a new entry.
TEST_F(PhysicsTest, TriggerReportsBothSidesOncePerEntry) {
    Object* zone = engine.create_object("Zone");
    zone->transform().set_position({0, 0, 0});
    auto* box = zone->add_component<BoxCollider>();
    box->size = Vec3(2, 1, 2);
    box->is_trigger = true;
    auto* zone_heard = zone->add_component<NoticeRecorder>();
    Rigidbody* ball = sphere_body("Ball", {0, 2, 0}, 0.2f);
    auto* ball_heard = ball->object().add_component<NoticeRecorder>();
    run_steps(60);
    EXPECT_LT(ball->position().y, -2.0f);  // passed straight through
    ASSERT_EQ(zone_heard->seen.size(), 1u);
    EXPECT_TRUE(zone_heard->seen[0].trigger);
    EXPECT_EQ(zone_heard->seen[0].other, "Ball");
    ASSERT_EQ(ball_heard->seen.size(), 1u);
    EXPECT_EQ(ball_heard->seen[0].other, "Zone");

    ball->set_position({0, 2, 0});
    ball->set_velocity({0, 0, 0});
    run_steps(60);
    EXPECT_EQ(zone_heard->triggers(), 2);
    EXPECT_EQ(ball_heard->triggers(), 2);
}

// A disabled collider is out of the world: no contact, no notice, for solid
// floors and triggers alike, whether disabled before or during the touch.
TEST(PhysicsScenes, DisabledColliderGivesNoContactsAndNoNotices) {
    struct Case {
        bool trigger;
        int disable_after_steps;  // 0: before anything falls
    };
    for (Case c : {Case{false, 0}, Case{true, 0}, Case{false, 90}}) {
        SCOPED_TRACE(testing::Message() << "trigger " << c.trigger << ", disabled after " << c.disable_after_steps);
        Engine e;
        e.add_system<PhysicsWorld>();
        Object* ground = e.create_object("Floor");
        auto* box = ground->add_component<BoxCollider>();
        box->size = Vec3(10, 1, 10);
        box->center = Vec3(0, -0.5f, 0);
        box->is_trigger = c.trigger;
        auto* ground_heard = ground->add_component<NoticeRecorder>();
        Object* o = e.create_object("Ball");
        o->transform().set_position({0, 1, 0});
        o->add_component<Rigidbody>();
        o->add_component<SphereCollider>()->radius = 0.25f;
        auto* ball_heard = o->add_component<NoticeRecorder>();
        if (c.disable_after_steps == 0) box->set_enabled(false);
        e.run_frames(c.disable_after_steps, Time::kFixedStep);
        const std::size_t heard_before = ball_heard->seen.size();
        if (c.disable_after_steps > 0) {
            EXPECT_EQ(heard_before, 1u);  // it did land
            box->set_enabled(false);
        }
        e.run_frames(60, Time::kFixedStep);
        EXPECT_EQ(ball_heard->seen.size(), heard_before);
        EXPECT_EQ(ground_heard->seen.size(), heard_before);
        EXPECT_LT(o->transform().position().y, -1.0f);  // fell through
    }
}

// A handler that disables the other collider stops the other side's notice.
TEST_F(PhysicsTest, ColliderDisabledByANoticeHandlerHearsNothingMore) {
    struct Disabler : Component {
        void on_collision_enter(const Collision& c) override { c.collider->set_enabled(false); }
    };
    Rigidbody* ball = sphere_body("Ball", {0, 1, 0}, 0.25f);  // older: hears first
    ball->object().add_component<Disabler>();  // disables the floor's collider on landing
    Object* ground = floor();
    auto* ground_heard = ground->add_component<NoticeRecorder>();
    run_steps(60);
    EXPECT_FALSE(ground->get_component<BoxCollider>()->enabled());
    EXPECT_EQ(ground_heard->seen.size(), 0u);
}

// While the world steps Bullet holds its bodies, so another system's step may
// not add or take any away; the same change in fixed_update, or in a notice
// handler as above, is fine. The engine stays usable after the refusal.
TEST_F(PhysicsTest, BodiesAndCollidersCannotJoinOrLeaveWhileTheWorldSteps) {
    struct Meddler : System {
        std::function<void()> change;
        void physics_step(float) override {
            if (auto c = std::exchange(change, nullptr)) c();
        }
    };
    auto& meddler = engine.add_system<Meddler>();
    Rigidbody* ball = sphere_body("Ball", {0, 1, 0}, 0.25f);
    floor();
    const std::function<void()> changes[] = {
        [&] { engine.create_object("Late")->add_component<Rigidbody>(); },
        [&] { ball->object().get_component<SphereCollider>()->set_enabled(false); },
        [&] { ball->object().set_active(false); },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(i);
        meddler.change = changes[i];
        try {
            run_steps(1);
            ADD_FAILURE() << "the change went through while the world stepped";
        } catch (const std::logic_error& e) {
            EXPECT_NE(std::string(e.what()).find("during the physics step"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("fixed_update"), std::string::npos) << e.what();
        }
        EXPECT_EQ(engine.phase(), Phase::Idle);
    }
    run_steps(60);  // still steps, and the ball still lands
    EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.05f);
}

// Layers that do not collide and ignored pairs pass through each other; other
// pairs still land. A body moved to a layer that does not collide at run time
// drops through at the next step.
TEST_F(PhysicsTest, LayerMatrixAndIgnoredPairsLetBodiesPassThrough) {
    Object* ground = floor();
    ground->set_layer(9);
    world.set_layer_collision(8, 9, false);
    Rigidbody* ghost = sphere_body("Ghost", {0, 1, 0}, 0.25f);
    ghost->object().set_layer(8);
    Rigidbody* ignored = sphere_body("Ignored", {3, 1, 0}, 0.25f);
    world.ignore_collision(*ignored->object().get_component<Collider>(), *ground->get_component<Collider>());
    Rigidbody* solid = sphere_body("Solid", {-3, 1, 0}, 0.25f);
    auto* heard = ground->add_component<NoticeRecorder>();
    run_steps(60);
    EXPECT_LT(ghost->position().y, -1.0f);
    EXPECT_LT(ignored->position().y, -1.0f);
    EXPECT_NEAR(solid->position().y, 0.25f, 0.02f);
    ASSERT_EQ(heard->seen.size(), 1u);
    EXPECT_EQ(heard->seen[0].other, "Solid");
    EXPECT_FALSE(world.layers_collide(9, 8));
    EXPECT_TRUE(world.layers_collide(8, 8));

    solid->object().set_layer(8);
    run_steps(30);
    EXPECT_LT(solid->position().y, -0.5f);

    // Turned back on, the layer collides again (a body placed above lands).
    world.set_layer_collision(8, 9, true);
    ghost->set_position({0, 1, 0});
    ghost->set_velocity({0, 0, 0});
    run_steps(60);
    EXPECT_NEAR(ghost->position().y, 0.25f, 0.02f);

    // An ignored pair holds while its colliders leave the world and come
    // back, and ends when it is lifted.
    Collider& ball = *ignored->object().get_component<Collider>();
    Collider& floor_box = *ground->get_component<Collider>();
    auto drop = [&] {
        ignored->set_position({3, 1, 0});
        ignored->set_velocity({0, 0, 0});
        run_steps(60);
        return ignored->position().y;
    };
    for (bool on : {false, true}) {
        ball.set_enabled(on);
        floor_box.set_enabled(on);
        run_steps(1);
    }
    EXPECT_LT(drop(), -1.0f);
    world.ignore_collision(ball, floor_box, false);
    EXPECT_NEAR(drop(), 0.25f, 0.02f);
}

// A body of two colliders is one Bullet shape, so the broadphase cannot turn
// one of them away: an ignored pair of one of its colliders is still never
// reported, while its other collider's contact is.
TEST_F(PhysicsTest, AnIgnoredColliderOfABodyOfSeveralIsNotReported) {
    Object* ground = floor();
    auto* heard = ground->add_component<NoticeRecorder>();
    Object* body = engine.create_object("Dumbbell");
    body->transform().set_position({0, 0.6f, 0});
    body->add_component<Rigidbody>();
    Collider* ends[2];
    for (int i = 0; i < 2; ++i) {
        Object* end = engine.create_object(i == 0 ? "Left" : "Right", body);
        end->transform().set_local_position({i == 0 ? -0.5f : 0.5f, 0, 0});
        auto* ball = end->add_component<SphereCollider>();
        ball->radius = 0.25f;
        ends[i] = ball;
    }
    world.ignore_collision(*ends[0], *ground->get_component<Collider>());
    run_steps(60);
    std::vector<std::string> others;
    for (const Noticed& n : heard->seen) others.push_back(n.other);
    EXPECT_EQ(others, std::vector<std::string>{"Right"});
}

// Colliders of one collision group pass through each other, as ignored pairs
// do: a ball in the floor's group drops through it, balls in another group or
// in none land. Two overlapping kinematic bodies of one group are never
// reported; taken out of it, they are at the next step.
TEST_F(PhysicsTest, CollisionGroupsPassThroughTheirOwnOnly) {
    auto collider = [](Rigidbody* rb) -> Collider& { return *rb->object().get_component<Collider>(); };
    Collider& ground = *floor()->get_component<Collider>();
    const std::uint32_t g = world.new_collision_group(), h = world.new_collision_group();
    ASSERT_NE(g, 0u);
    ASSERT_NE(g, h);
    world.set_collision_group(ground, g);
    Rigidbody* same = sphere_body("Same", {0, 1, 0}, 0.25f);
    world.set_collision_group(collider(same), g);
    Rigidbody* other = sphere_body("Other", {3, 1, 0}, 0.25f);
    world.set_collision_group(collider(other), h);
    Rigidbody* none = sphere_body("None", {-3, 1, 0}, 0.25f);
    run_steps(60);
    EXPECT_LT(same->position().y, -1.0f);
    EXPECT_NEAR(other->position().y, 0.25f, 0.02f);
    EXPECT_NEAR(none->position().y, 0.25f, 0.02f);
    EXPECT_TRUE(world.is_ignoring(ground, collider(same)));
    EXPECT_FALSE(world.is_ignoring(ground, collider(other)));
    EXPECT_FALSE(world.is_ignoring(ground, collider(none)));

    Rigidbody* a = box_body("A", {0, 3, 6}, Vec3(0.4f));
    Rigidbody* b = box_body("B", {0.3f, 3, 6}, Vec3(0.4f));
    for (Rigidbody* rb : {a, b}) {
        rb->set_is_kinematic(true);
        world.set_collision_group(collider(rb), h);
    }
    auto* heard = a->object().add_component<NoticeRecorder>();
    run_steps(5);
    EXPECT_EQ(heard->collisions(), 0);
    world.set_collision_group(collider(b), 0);
    EXPECT_EQ(world.collision_group(collider(b)), 0u);
    run_steps(1);
    ASSERT_EQ(heard->collisions(), 1);
    EXPECT_EQ(heard->seen[0].other, "B");
}

// Two kinematic bodies (a swung fist and a standing part): the moving one is
// swept into the other with move_position, and both hear a collision with a
// contact point between them and the speed of the swing.
TEST_F(PhysicsTest, KinematicFistSweptIntoKinematicPartIsReported) {
    Rigidbody* fist = sphere_body("Fist", {-1, 1, 0}, 0.05f);
    fist->set_is_kinematic(true);
    Rigidbody* part = box_body("Part", {0, 1, 0}, Vec3(0.3f));
    part->set_is_kinematic(true);
    auto* fist_heard = fist->object().add_component<NoticeRecorder>();
    auto* part_heard = part->object().add_component<NoticeRecorder>();
    const float speed = 3;  // m/s, 6 cm a step
    for (int i = 1; i <= 30 && part_heard->seen.empty(); ++i) {
        fist->move_position({-1 + speed * Time::kFixedStep * float(i), 1, 0});
        run_steps(1);
    }
    ASSERT_EQ(part_heard->collisions(), 1);
    ASSERT_EQ(fist_heard->collisions(), 1);
    const Collision& c = part_heard->seen[0].collision;
    ASSERT_FALSE(c.contacts.empty());
    // The fist's surface, at the face of the part (x = -0.15), within a step.
    EXPECT_NEAR(c.contacts[0].point.x, -0.15f, 0.07f);
    EXPECT_NEAR(c.contacts[0].point.y, 1.0f, 0.02f);
    EXPECT_NEAR(c.contacts[0].normal.x, 1.0f, 0.05f);  // from the fist towards the part
    EXPECT_NEAR(c.relative_velocity.x, -speed, 0.05f);  // the part, relative to the fist
    EXPECT_NEAR(fist->velocity().x, speed, 0.05f);
    EXPECT_NEAR(part->position().x, 0.0f, 1e-5f);  // kinematic: not pushed
}

// A kinematic body moved into a resting dynamic one pushes it.
TEST_F(PhysicsTest, KinematicMovePushesDynamicBodies) {
    floor();
    Rigidbody* ball = sphere_body("Ball", {0, 0.25f, 0}, 0.25f);
    Rigidbody* paddle = box_body("Paddle", {-1, 0.25f, 0}, Vec3(0.2f, 0.5f, 1));
    paddle->set_is_kinematic(true);
    auto* heard = ball->object().add_component<NoticeRecorder>();
    for (int i = 1; i <= 50; ++i) {
        paddle->move_position({-1 + 0.04f * float(i), 0.25f, 0});
        run_steps(1);
    }
    EXPECT_GT(ball->position().x, 0.5f);
    int from_paddle = 0;
    for (auto& n : heard->seen) from_paddle += n.other == "Paddle";
    EXPECT_EQ(from_paddle, 1);
}

}  // namespace
