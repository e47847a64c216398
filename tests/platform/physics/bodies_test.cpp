// Rigid bodies: impulses and forces, kinematic and teleported bodies, time,
// swept collision, joints and queries.
#include <cmath>
#include <functional>

#include "physics_fixture.h"
#include "platform/core/object.h"
#include "platform/physics/joint.h"

using namespace eng;
using namespace physics_test;

namespace {

class BodiesTest : public PhysicsTest {
protected:
    Rigidbody* floating_box(Vec3 at, float mass) {
        Rigidbody* rb = box_body("Box", at, Vec3(1), mass);
        rb->set_use_gravity(false);
        rb->set_angular_drag(0);
        return rb;
    }
};

// An impulse J on mass m: velocity J/m at once. Through the centre it does
// not turn the body; off centre it turns it by I^-1 (r x J) (unit cube: I = m/6).
TEST_F(BodiesTest, ImpulseChangesVelocityByJOverMAndOffCentreAlsoTurns) {
    struct Case {
        float mass;
        Vec3 impulse;
        Vec3 offset;  // from the centre, where it is applied
    };
    for (Case c : {Case{2, {10, 0, 0}, {0, 0, 0}}, Case{0.5f, {0, 3, -1}, {0, 0, 0}},
                   Case{4, {8, 0, 0}, {0, 0.5f, 0}}, Case{1, {0, 0, 2}, {0.5f, 0, 0}}}) {
        SCOPED_TRACE(testing::Message() << "mass " << c.mass << " offset y " << c.offset.y << " x " << c.offset.x);
        Rigidbody* rb = floating_box({0, 5, 0}, c.mass);
        world.sync();
        rb->add_force_at_position(c.impulse, rb->position() + c.offset, ForceMode::Impulse);
        Vec3 v = rb->velocity();
        Vec3 expected_v = c.impulse / c.mass;
        EXPECT_NEAR(v.x, expected_v.x, 1e-4f);
        EXPECT_NEAR(v.y, expected_v.y, 1e-4f);
        EXPECT_NEAR(v.z, expected_v.z, 1e-4f);
        Vec3 expected_w = cross(c.offset, c.impulse) / (c.mass / 6.0f);
        Vec3 w = rb->angular_velocity();
        EXPECT_NEAR(w.x, expected_w.x, 0.02f * (1 + length(expected_w)));
        EXPECT_NEAR(w.y, expected_w.y, 0.02f * (1 + length(expected_w)));
        EXPECT_NEAR(w.z, expected_w.z, 0.02f * (1 + length(expected_w)));
        destroy(&rb->object());
        run_steps(1);
    }
}

// Force modes against one step of 0.02 s.
TEST_F(BodiesTest, ForceModesScaleByMassAndTimeAsNamed) {
    struct Case {
        ForceMode mode;
        float expected_dv;  // for 10 units on a 2 kg body
    };
    for (Case c : {Case{ForceMode::Force, 10 / 2.0f * 0.02f}, Case{ForceMode::Acceleration, 10 * 0.02f},
                   Case{ForceMode::Impulse, 10 / 2.0f}, Case{ForceMode::VelocityChange, 10}}) {
        SCOPED_TRACE(int(c.mode));
        Rigidbody* rb = floating_box({0, 5, 0}, 2);
        run_steps(1);
        rb->add_force({10, 0, 0}, c.mode);
        run_steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expected_dv, 1e-3f);
        run_steps(1);  // forces last one step only
        EXPECT_NEAR(rb->velocity().x, c.expected_dv, 1e-3f);
        destroy(&rb->object());
        run_steps(1);
    }
}

TEST_F(BodiesTest, TorqueImpulseTurnsAndKinematicBodiesIgnoreForces) {
    Rigidbody* rb = floating_box({0, 5, 0}, 3);
    world.sync();
    rb->add_torque({0, 1, 0}, ForceMode::Impulse);
    EXPECT_NEAR(rb->angular_velocity().y, 1 / (3 / 6.0f), 0.02f);

    Rigidbody* k = floating_box({3, 5, 0}, 3);
    k->set_is_kinematic(true);
    run_steps(1);
    k->add_force({100, 0, 0}, ForceMode::Impulse);
    run_steps(5);
    EXPECT_EQ(k->velocity(), Vec3(0));
    EXPECT_EQ(k->position(), Vec3(3, 5, 0));
}


// A kinematic body sent somewhere moves at that move's velocity for the step:
// its shift over the step, and its turn's axis times its angle (the short way
// round) over the step. So for the first move, for the moves after it, from
// where a teleport put it and with its collider turned on a child object (the
// body's frame then turns against the object's).
TEST_F(BodiesTest, KinematicMovesGiveTheStepsVelocity) {
    constexpr float dt = Time::kFixedStep;
    for (bool turned_collider : {false, true}) {
        SCOPED_TRACE(turned_collider ? "collider turned on a child" : "collider on the body");
        Object* o = engine.create_object("Paddle");
        o->transform().set_position({0, 5, 0});
        auto* rb = o->add_component<Rigidbody>();
        rb->set_is_kinematic(true);
        Object* holder = o;
        if (turned_collider) {
            holder = engine.create_object("Blade");
            holder->set_parent(o, false);
            holder->transform().set_local_rotation(angle_axis(90, {1, 0, 0}));
        }
        holder->add_component<BoxCollider>()->size = Vec3(0.2f, 1, 0.5f);
        run_steps(1);

        struct Move {
            const char* what;
            Vec3 shift;
            float degrees;
            Vec3 axis;
            float expected_degrees;  // the turn taken the short way
            bool teleport_first = false;
        };
        const Vec3 tilted = normalized(Vec3(1, 2, -1));
        for (Move m : {Move{"first move", {0.1f, 0, 0}, 3, {0, 1, 0}, 3},
                       Move{"the next", {0, -0.05f, 0.02f}, -7, tilted, -7},
                       Move{"and the next", {0, 0, 0}, 40, {0, 0, 1}, 40},
                       Move{"past a half turn", {0.02f, 0, 0}, 200, {0, 1, 0}, -160},
                       Move{"after a teleport", {0, 0.03f, 0}, 5, tilted, 5, true}}) {
            SCOPED_TRACE(m.what);
            if (m.teleport_first) {  // put by hand, and a query takes it there before the move
                rb->set_position(rb->position() + Vec3(2, 0, 0));
                rb->set_rotation(angle_axis(30, {0, 0, 1}) * rb->rotation());
                (void)rb->point_velocity(rb->position());
            }
            const Vec3 from = rb->position();
            const Quat turn = angle_axis(m.degrees, m.axis);
            rb->move_pose(from + m.shift, turn * rb->rotation());
            run_steps(1);
            const Vec3 v = rb->velocity(), w = rb->angular_velocity();
            const Vec3 expected_w = m.axis * (m.expected_degrees * kDeg2Rad / dt);
            for (int i = 0; i < 3; ++i) {
                EXPECT_NEAR(v[i], m.shift[i] / dt, 1e-3f) << "axis " << i;
                EXPECT_NEAR(w[i], expected_w[i], 2e-3f * (1 + length(expected_w))) << "axis " << i;
            }
        }
        // Not sent anywhere this step: still.
        run_steps(1);
        EXPECT_NEAR(length(rb->velocity()), 0, 1e-4f);
        EXPECT_NEAR(length(rb->angular_velocity()), 0, 0.05f);
        destroy(o);
        run_steps(1);
    }
}
// Settings take effect whenever they change: gravity off, drag, frozen axes.
TEST_F(BodiesTest, SettingsChangedAtRunTimeApply) {
    Rigidbody* rb = floating_box({0, 5, 0}, 1);
    rb->set_use_gravity(true);
    run_steps(50);
    EXPECT_NEAR(rb->velocity().y, -9.81f, 0.05f);  // one second of free fall
    rb->set_use_gravity(false);
    rb->set_velocity({0, 0, 0});
    run_steps(10);
    EXPECT_NEAR(rb->velocity().y, 0, 1e-5f);

    rb->set_velocity({4, 0, 0});
    rb->set_drag(5);
    run_steps(1);
    EXPECT_NEAR(rb->velocity().x, 4 / (1 + 5 * 0.02f), 0.02f);

    rb->set_drag(0);
    for (int axis = 0; axis < 3; ++axis) rb->set_freeze_rotation(axis, true);
    rb->add_force_at_position({0, 0, 5}, rb->position() + Vec3(0.5f, 0, 0), ForceMode::Impulse);
    run_steps(5);
    EXPECT_NEAR(length(rb->angular_velocity()), 0, 1e-5f);
}

// Moving the transform by hand teleports a dynamic body and keeps its
// velocity; a parent body moving does not drag a dynamic child body along,
// while a plain parent object does.
TEST_F(BodiesTest, HandMovesTeleportButParentBodiesDoNotDragChildren) {
    Rigidbody* rb = floating_box({0, 5, 0}, 1);
    rb->set_velocity({1, 0, 0});
    run_steps(1);
    rb->transform().set_position({10, 5, 0});
    run_steps(1);
    EXPECT_NEAR(rb->position().x, 10 + 0.02f, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 1, 1e-4f);

    Object* holder = engine.create_object("Holder");
    Object* parent = engine.create_object("ParentBody", holder);
    parent->add_component<Rigidbody>()->set_use_gravity(false);
    parent->add_component<SphereCollider>()->radius = 0.1f;
    Object* child = engine.create_object("ChildBody", parent);
    child->transform().set_position({0, 0, 5});
    auto* child_rb = child->add_component<Rigidbody>();
    child_rb->set_use_gravity(false);
    child->add_component<SphereCollider>()->radius = 0.1f;
    run_steps(1);
    parent->transform().set_position({3, 0, 0});  // moving the parent body
    run_steps(2);
    EXPECT_NEAR(child->transform().position().x, 0, 1e-4f);
    EXPECT_NEAR(child->transform().position().z, 5, 1e-4f);
    holder->transform().set_position({0, 7, 0});  // moving a plain object above both
    run_steps(2);
    EXPECT_NEAR(child->transform().position().y, 7, 1e-4f);
    EXPECT_NEAR(parent->transform().position().y, 7, 1e-4f);
}

// A body moved by hand (Rigidbody::set_position) takes the kinematic bodies
// below it along and leaves the dynamic ones where physics has them, and it
// still knows which bodies are below it after the tree under it changed: a
// dynamic body made there, moved there or given a body there after the first
// move stays put at the next; one destroyed there is simply gone.
TEST_F(BodiesTest, BodyMovedByHandKnowsTheBodiesBelowItAfterTheTreeChanges) {
    auto sphere = [](Object& o, bool kinematic) {
        auto* rb = o.add_component<Rigidbody>();
        rb->set_use_gravity(false);
        rb->set_is_kinematic(kinematic);
        o.add_component<SphereCollider>()->radius = 0.1f;
        return rb;
    };
    struct Case {
        const char* change;
        // Puts a dynamic body below `middle` (a plain object under the moved body).
        std::function<Object*(Engine&, Object& middle)> put_below;
    };
    const Case cases[] = {
        {"a new child with a body",
         [&](Engine& e, Object& middle) {
             Object* o = e.create_object("New", &middle);
             o->transform().set_position({0, 2, 3});
             sphere(*o, false);
             return o;
         }},
        {"a body from elsewhere moved under it",
         [&](Engine& e, Object& middle) {
             Object* o = e.create_object("Elsewhere");
             o->transform().set_position({0, 2, 3});
             sphere(*o, false);
             o->set_parent(&middle);
             return o;
         }},
        {"a body given to an object already under it",
         [&](Engine&, Object& middle) {
             Object* o = middle.find("Plain");
             sphere(*o, false);
             return o;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Object* moved = engine.create_object("Moved");
        moved->transform().set_position({0, 2, 0});
        Rigidbody* rb = sphere(*moved, false);
        Object* rider = engine.create_object("Rider", moved);
        rider->transform().set_position({1, 2, 0});
        sphere(*rider, true);
        Object* middle = engine.create_object("Middle", moved);
        engine.create_object("Plain", middle)->transform().set_position({0, 2, 3});
        run_steps(1);
        rb->set_position({1, 2, 0});  // the bodies below are listed here
        EXPECT_NEAR(rider->transform().position().x, 2, 1e-5f);

        Object* put = c.put_below(engine, *middle);
        run_steps(1);
        const Vec3 before = put->transform().position();
        rb->set_position({4, 2, 0});
        EXPECT_NEAR(distance(put->transform().position(), before), 0, 1e-5f);
        EXPECT_NEAR(rider->transform().position().x, 5, 1e-5f);
        run_steps(1);
        EXPECT_NEAR(distance(put->transform().position(), before), 0, 1e-4f);

        destroy(put);
        run_steps(1);
        rb->set_position({6, 2, 0});
        EXPECT_NEAR(rider->transform().position().x, 7, 1e-5f);
        destroy(moved);
        run_steps(1);
    }
}

// Time scale 0.1 gives a tenth of the physics steps for the same frames; 0
// gives none and the bodies stay where they are.
TEST(PhysicsScenes, TimeScaleSlowsAndFreezesPhysics) {
    struct Case {
        float scale;
        int frames;
        double expected_sim_seconds;
    };
    for (Case c : {Case{1, 30, 0.5}, Case{0.1f, 300, 0.5}, Case{0, 300, 0}}) {
        SCOPED_TRACE(c.scale);
        Engine e;
        e.add_system<PhysicsWorld>();
        Object* o = e.create_object("Ball");
        o->transform().set_position({0, 100, 0});
        auto* rb = o->add_component<Rigidbody>();
        o->add_component<SphereCollider>();
        e.set_time_scale(c.scale);
        e.run_frames(c.frames, 1 / 60.0f);
        const double t = c.expected_sim_seconds;
        EXPECT_NEAR(o->transform().position().y, 100 - 0.5 * 9.81 * t * t, 0.15);
        EXPECT_NEAR(rb->velocity().y, -9.81 * t, 0.25);
        EXPECT_EQ(e.time().physics_steps, std::uint64_t(std::lround(t / 0.02)));
    }
}

// Same scene, same steps: the same poses, bit for bit.
TEST(PhysicsScenes, SameSceneGivesTheSamePoses) {
    auto run = [] {
        Engine e;
        e.add_system<PhysicsWorld>();
        Object* ground = e.create_object("Floor");
        auto* box = ground->add_component<BoxCollider>();
        box->size = Vec3(20, 1, 20);
        box->center = Vec3(0, -0.5f, 0);
        std::vector<Object*> pile;
        for (int i = 0; i < 12; ++i) {
            Object* o = e.create_object("Crate");
            o->transform().set_position({0.3f * float(i % 3), 0.6f + 1.1f * float(i), 0.2f * float(i % 2)});
            o->transform().set_euler_angles({float(i) * 7, float(i) * 11, 0});
            o->add_component<Rigidbody>();
            o->add_component<BoxCollider>();
            pile.push_back(o);
        }
        e.run_frames(200, Time::kFixedStep);
        std::vector<float> pose;
        for (Object* o : pile) {
            Vec3 p = o->transform().position();
            Quat q = o->transform().rotation();
            pose.insert(pose.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        return pose;
    };
    EXPECT_EQ(run(), run());
}

// A small fast part goes through a thin wall without swept collision and is
// stopped by it with.
TEST(PhysicsScenes, ContinuousCollisionStopsSmallFastParts) {
    for (CollisionDetection mode : {CollisionDetection::Discrete, CollisionDetection::Continuous}) {
        SCOPED_TRACE(int(mode));
        Engine e;
        e.add_system<PhysicsWorld>();
        Object* wall = e.create_object("Wall");
        wall->add_component<BoxCollider>()->size = Vec3(0.05f, 4, 4);
        Object* o = e.create_object("Fist");
        o->transform().set_position({-2, 0, 0});
        auto* rb = o->add_component<Rigidbody>();
        rb->set_use_gravity(false);
        rb->set_collision_detection(mode);
        o->add_component<SphereCollider>()->radius = 0.05f;
        rb->set_velocity({120, 0, 0});  // 2.4 m a step
        e.run_frames(10, Time::kFixedStep);
        if (mode == CollisionDetection::Continuous) EXPECT_LT(o->transform().position().x, 0);
        else EXPECT_GT(o->transform().position().x, 1);
    }
}

// Two bodies hung on a joint stay together at the anchor under gravity and a push.
TEST_F(BodiesTest, JointHoldsTheAnchorTogether) {
    Object* top = engine.create_object("Top");
    top->transform().set_position({0, 3, 0});
    auto* top_rb = top->add_component<Rigidbody>();
    top_rb->set_is_kinematic(true);
    top->add_component<SphereCollider>()->radius = 0.1f;
    Object* arm = engine.create_object("Arm");
    arm->transform().set_position({0, 2.9f, 0});
    auto* arm_rb = arm->add_component<Rigidbody>();
    auto* cap = arm->add_component<CapsuleCollider>();
    cap->radius = 0.05f;
    cap->height = 0.5f;
    cap->center = Vec3(0, -0.25f, 0);
    auto* joint = arm->add_component<ConfigurableJoint>();
    joint->connected_body = top_rb;
    joint->axis = Vec3(0, -1, 0);
    joint->swing1_limit = joint->swing2_limit = 60;
    run_steps(1);
    EXPECT_EQ(world.joint_count(), 1u);
    arm_rb->add_force_at_position({3, 0, 0}, arm->transform().position() + Vec3(0, -0.5f, 0), ForceMode::Impulse);
    float worst = 0;
    for (int i = 0; i < 150; ++i) {
        run_steps(1);
        worst = std::max(worst, distance(joint->world_anchor(), joint->connected_world_anchor()));
    }
    EXPECT_LT(worst, 0.05f);
    EXPECT_LT(arm->transform().position().y, 3.0f);  // it hangs, it does not fall away
    // The swing limit holds: the arm's axis stays within about 60 degrees of down.
    Vec3 along = arm->transform().rotation() * Vec3(0, -1, 0);
    EXPECT_LT(angle(along, Vec3(0, -1, 0)), 70.0f);
}

// A hard pull on the light tip of a chain (heavy root, two links, a tip),
// built tip first so creation order is the wrong way round: after every step
// each joint is closed to within its projection distance, the pull's momentum
// is all still there, and no energy came in.
TEST_F(BodiesTest, ProjectionClosesAPulledChainAndKeepsItsMomentum) {
    world.set_gravity(Vec3(0));
    struct Link {
        const char* name;
        float x, mass;
    };
    const Link links[] = {{"Tip", 0.75f, 0.3f}, {"Lower", 0.45f, 1}, {"Upper", 0.15f, 1}, {"Root", 0, 10}};
    std::vector<Rigidbody*> bodies;
    for (const Link& l : links) {
        Object* o = engine.create_object(l.name);
        o->transform().set_position({l.x, 2, 0});
        auto* rb = o->add_component<Rigidbody>();
        rb->set_mass(l.mass);
        auto* cap = o->add_component<CapsuleCollider>();
        cap->radius = 0.04f;
        cap->height = 0.3f;
        cap->direction = Axis::X;
        cap->center = Vec3(0.15f, 0, 0);
        bodies.push_back(rb);
    }
    std::vector<ConfigurableJoint*> joints;
    for (std::size_t i = 0; i + 1 < bodies.size(); ++i) {
        auto* j = bodies[i]->object().add_component<ConfigurableJoint>();
        j->connected_body = bodies[i + 1];
        j->swing1_limit = j->swing2_limit = 60;
        joints.push_back(j);
    }
    run_steps(1);
    const Vec3 pull(300, 0, 100);
    bodies[0]->add_force(pull, ForceMode::Impulse);
    const float start_energy = dot(pull, pull) / (2 * 0.3f);
    for (int step = 0; step < 20; ++step) {
        run_steps(1);
        Vec3 momentum(0);
        float energy = 0;
        for (Rigidbody* rb : bodies) {
            momentum += rb->mass() * rb->velocity();
            energy += 0.5f * rb->mass() * dot(rb->velocity(), rb->velocity());
        }
        for (auto* j : joints)
            EXPECT_LE(distance(j->world_anchor(), j->connected_world_anchor()), j->projection_distance + 1e-3f)
                << "step " << step << ", " << j->object().name();
        EXPECT_LT(distance(momentum, pull), 0.01f * length(pull)) << "step " << step;
        EXPECT_LE(energy, start_energy) << "step " << step;
    }
}

TEST_F(BodiesTest, RaycastAndOverlapSphereFindCollidersAndSkipTriggers) {
    floor();
    Rigidbody* ball = sphere_body("Ball", {0, 3, 0}, 0.5f);
    ball->set_use_gravity(false);
    Object* zone = engine.create_object("Zone");
    zone->transform().set_position({0, 6, 0});
    auto* trig = zone->add_component<BoxCollider>();
    trig->is_trigger = true;

    RaycastHit hit;
    ASSERT_TRUE(world.raycast({0, 10, 0}, {0, -1, 0}, 20, &hit));
    EXPECT_EQ(hit.collider, ball->object().get_component<Collider>());
    EXPECT_EQ(hit.rigidbody, ball);
    EXPECT_NEAR(hit.point.y, 3.5f, 1e-3f);
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-3f);
    ASSERT_TRUE(world.raycast({2, 10, 0}, {0, -1, 0}, 20, &hit));
    EXPECT_EQ(hit.collider->object().name(), "Floor");
    EXPECT_FALSE(world.raycast({2, 10, 0}, {0, -1, 0}, 5));  // too short
    ASSERT_TRUE(world.raycast({0, 10, 0}, {0, -1, 0}, 20, &hit, kAllLayers, true));
    EXPECT_EQ(hit.collider, trig);

    auto near_ball = world.overlap_sphere({0.8f, 3, 0}, 0.4f);
    ASSERT_EQ(near_ball.size(), 1u);
    EXPECT_EQ(near_ball[0]->object().name(), "Ball");
    EXPECT_TRUE(world.overlap_sphere({5, 3, 0}, 0.4f).empty());
}

// Between steps, a query sees what was changed before it, with no step in
// between: a setting of the body asked about, a move by hand, a layer.
TEST_F(BodiesTest, QueriesBetweenStepsSeeChangesMadeBeforeThem) {
    floor();
    Rigidbody* ball = sphere_body("Ball", {0, 3, 0}, 0.5f, 2);
    ball->set_use_gravity(false);
    Rigidbody* other = sphere_body("Other", {5, 3, 0}, 0.5f);
    other->set_use_gravity(false);
    Object* crate = engine.create_object("Crate");  // static: a Bullet object of its own
    crate->transform().set_position({-5, 3, 0});
    crate->add_component<BoxCollider>()->size = Vec3(1);
    run_steps(1);
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<void()> check;
    } cases[] = {
        {"dynamic again, then pushed",
         [&] {
             ball->set_is_kinematic(true);
             run_steps(1);
             ball->set_is_kinematic(false);
             ball->add_force({4, 0, 0}, ForceMode::Impulse);
         },
         [&] { EXPECT_NEAR(ball->velocity().x, 2, 1e-4f); }},
        {"heavier, then pushed",
         [&] {
             ball->set_velocity({0, 0, 0});
             ball->set_mass(4);
             ball->add_force_at_position({4, 0, 0}, ball->world_center_of_mass(), ForceMode::Impulse);
         },
         [&] { EXPECT_NEAR(ball->velocity().x, 1, 1e-4f); }},
        {"moved by hand, then its centre",
         [&] { ball->transform().set_position({0, 4, 1}); },
         [&] { EXPECT_LT(distance(ball->world_center_of_mass(), Vec3(0, 4, 1)), 1e-4f); }},
        {"another body moved by hand, then a ray at it",
         [&] { other->transform().set_position({2, 3, 0}); },
         [&] {
             RaycastHit hit;
             ASSERT_TRUE(world.raycast({2, 10, 0}, {0, -1, 0}, 20, &hit));
             EXPECT_EQ(hit.rigidbody, other);
         }},
        {"a static collider moved by hand, then a ray at it",
         [&] { crate->transform().set_position({-2, 3, 0}); },
         [&] {
             RaycastHit hit;
             ASSERT_TRUE(world.raycast({-2, 10, 0}, {0, -1, 0}, 20, &hit));
             EXPECT_EQ(hit.collider->object().name(), "Crate");
             EXPECT_NEAR(hit.point.y, 3.5f, 1e-3f);
         }},
        {"its layer left out of the ray's mask",
         [&] { other->object().set_layer(5); },
         [&] {
             RaycastHit hit;
             ASSERT_TRUE(world.raycast({2, 10, 0}, {0, -1, 0}, 20, &hit, kAllLayers & ~(1u << 5)));
             EXPECT_EQ(hit.collider->object().name(), "Floor");
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        c.check();
    }
}

// With no body at all nothing moves: the world keeps stepping its colliders
// alone, and a body that joins later falls and lands as ever.
TEST_F(BodiesTest, AWorldWithoutBodiesStepsOnAndTakesBodiesLater) {
    floor();
    run_steps(20);
    Rigidbody* ball = sphere_body("Ball", {0, 0.6f, 0}, 0.5f);
    run_steps(50);
    EXPECT_NEAR(ball->position().y, 0.5f, 0.02f);
    EXPECT_LT(length(ball->velocity()), 0.05f);
}

}  // namespace
