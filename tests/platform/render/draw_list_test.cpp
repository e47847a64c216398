// The 3D draw list: what each object is drawn as, in which colour, and where a
// body is drawn between two physics steps.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/particles/particle_effect.h"
#include "platform/render/draw_list.h"
#include "platform/render/pose_history.h"
#include "platform/render/renderer.h"
#include "platform/render/view.h"
#include "platform/camera/camera.h"
#include "platform/camera/sky.h"
#include "tests/platform/physics/physics_fixture.h"

namespace {

using eng::Primitive;
using eng::Vec3;

// Keeps the bodies' poses after every step, as the window does.
class Keeper : public eng::System {
public:
    eng::PoseHistory history;
    void physics_step(float) override { history.record(eng::Engine::current()); }
};

Vec3 origin_of(const eng::DrawItem& it) { return Vec3(it.model[3]); }
Vec3 axis_length(const eng::DrawItem& it, int axis) { return Vec3(glm::length(Vec3(it.model[axis]))); }

class DrawListTest : public physics_test::PhysicsTest {
protected:
    Keeper& keeper = engine.add_system<Keeper>();
    eng::DrawList list;
    void build(float fraction = 0) { eng::build_draw_list(engine, &keeper.history, fraction, list); }
};

TEST_F(DrawListTest, ARendererIsDrawnInItsOwnColourAndItsObjectsCollidersAreNot) {
    eng::Object* o = engine.create_object("Crate");
    o->transform().set_position({1, 2, 3});
    o->add_component<eng::BoxCollider>()->size = Vec3(1);
    auto* r = o->add_component<eng::Renderer>();
    r->shape = eng::RenderShape::Sphere;
    r->radius = 0.75f;
    r->color = {0.1f, 0.2f, 0.3f, 1};
    build();
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0].primitive, Primitive::Sphere);
    EXPECT_EQ(list.items[0].color, r->color);
    EXPECT_NEAR(glm::length(origin_of(list.items[0]) - Vec3(1, 2, 3)), 0, 1e-5f);
    EXPECT_NEAR(axis_length(list.items[0], 0).x, 0.75f, 1e-5f);

    // Switched off, the renderer gives way to the collider's default look.
    r->set_enabled(false);
    build();
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0].primitive, Primitive::Box);
    EXPECT_EQ(list.items[0].color, eng::default_collider_color("Untagged", 0, false));
}

TEST_F(DrawListTest, CollidersWithoutRendererShowTheirShapeInTheColourOfTheirKind) {
    floor();  // static: the arena's colour
    eng::Object* fighter = engine.create_object("Fighter");
    fighter->set_tag("Enemy");
    eng::Object* arm = engine.create_object("Arm", fighter);
    arm->set_tag("BodyPart");
    arm->add_component<eng::Rigidbody>();
    arm->add_component<eng::SphereCollider>();
    eng::Object* loose = engine.create_object("Ball");
    loose->set_tag("BodyPart");
    loose->add_component<eng::Rigidbody>();
    loose->add_component<eng::SphereCollider>();
    eng::Object* fall = engine.create_object("FallZone");
    fall->add_component<eng::BoxCollider>()->is_trigger = true;  // never seen
    eng::Object* off = engine.create_object("Hidden");
    off->add_component<eng::BoxCollider>();
    off->set_active(false);
    build();
    ASSERT_EQ(list.items.size(), 3u);
    EXPECT_EQ(list.items[0].color, eng::default_collider_color("", 0, false));
    EXPECT_EQ(list.items[1].color, eng::default_collider_color("Enemy", 0, true));
    EXPECT_EQ(list.items[2].color, eng::default_collider_color("BodyPart", 0, true));
    EXPECT_NE(list.items[1].color, list.items[2].color);
    EXPECT_NE(list.items[0].color, list.items[2].color);
}

TEST_F(DrawListTest, AHullRoundBodiesIsNotDrawnAndTheGamesPaintColoursWhatIsUnderIt) {
    // A fighter: a main capsule on its own body wrapped round two parts.
    eng::Object* root = engine.create_object("Fighter");
    eng::Object* hull = engine.create_object("Body", root);
    hull->add_component<eng::Rigidbody>()->set_is_kinematic(true);
    hull->add_component<eng::CapsuleCollider>();
    eng::Object* ragdoll = engine.create_object("Ragdoll", hull);
    for (const char* name : {"Head", "Fist"}) {
        eng::Object* part = engine.create_object(name, ragdoll);
        part->set_tag("BodyPart");
        part->add_component<eng::Rigidbody>()->set_is_kinematic(true);
        part->add_component<eng::SphereCollider>()->radius = 0.1f;
    }
    auto* glove = ragdoll->find("Fist")->add_component<eng::Renderer>();
    glove->shape = eng::RenderShape::Sphere;
    glove->color = {1, 1, 1, 1};
    const eng::Color skin{0.2f, 0.9f, 0.4f, 1};
    eng::PaintLookup paint = [&](const eng::Object& o) -> std::optional<eng::Color> {
        if (&o == root) return skin;
        return std::nullopt;
    };
    eng::build_draw_list(engine, nullptr, 0, list, paint);
    ASSERT_EQ(list.items.size(), 2u);  // the glove, the head; no capsule
    EXPECT_EQ(list.items[0].color, glove->color);  // a Renderer's own colour wins
    EXPECT_EQ(list.items[1].primitive, Primitive::Sphere);
    EXPECT_EQ(list.items[1].color, skin);
    // Unpainted, the head takes its kind's colour.
    eng::build_draw_list(engine, nullptr, 0, list);
    EXPECT_EQ(list.items[1].color, eng::default_collider_color("BodyPart", 0, true));
}

TEST_F(DrawListTest, ACapsuleIsAShaftAndTwoEndsAlongItsAxis) {
    struct Case {
        eng::Axis axis;
        Vec3 along;
    };
    for (Case c : {Case{eng::Axis::X, {1, 0, 0}}, Case{eng::Axis::Y, {0, 1, 0}}, Case{eng::Axis::Z, {0, 0, 1}}}) {
        SCOPED_TRACE(static_cast<int>(c.axis));
        eng::Object* o = engine.create_object("Limb");
        o->transform().set_position({0, 5, 0});
        auto* cap = o->add_component<eng::CapsuleCollider>();
        cap->radius = 0.25f;
        cap->height = 1.5f;
        cap->direction = c.axis;
        cap->center = {0, 0.1f, 0};
        build();
        ASSERT_EQ(list.items.size(), 3u);
        EXPECT_EQ(list.items[0].primitive, Primitive::Cylinder);
        Vec3 mid{0, 5.1f, 0};
        EXPECT_NEAR(glm::length(origin_of(list.items[0]) - mid), 0, 1e-5f);
        // The shaft's own Y axis lies along the capsule, tip to tip less the two ends.
        EXPECT_NEAR(glm::length(Vec3(list.items[0].model[1]) - c.along * 1.0f), 0, 1e-5f);
        for (int end = 1; end <= 2; ++end) {
            EXPECT_EQ(list.items[end].primitive, Primitive::Sphere);
            EXPECT_NEAR(glm::length(origin_of(list.items[end]) - mid) , 0.5f, 1e-5f);
            EXPECT_NEAR(glm::dot(origin_of(list.items[end]) - mid, c.along), end == 1 ? -0.5f : 0.5f, 1e-5f);
        }
        eng::destroy(o);
        run_steps(1);
    }
}

TEST_F(DrawListTest, ABodyIsDrawnBetweenItsLastTwoStepsAndWhereItIsOnceMovedByHand) {
    floor();
    eng::Rigidbody* ball = sphere_body("Ball", {0, 10, 0});
    eng::Object* hat = engine.create_object("Hat", &ball->object());
    hat->transform().set_local_position({0, 1, 0});
    hat->add_component<eng::Renderer>()->shape = eng::RenderShape::Box;
    run_steps(10);
    // The ball falls: after the last step it stands lower than after the one before.
    eng::Pose before_step, after_step;
    ASSERT_TRUE(keeper.history.drawn_pose(ball->object(), 0, before_step));
    ASSERT_TRUE(keeper.history.drawn_pose(ball->object(), 1, after_step));
    ASSERT_LT(after_step.position.y, before_step.position.y - 1e-3f);
    EXPECT_NEAR(after_step.position.y, ball->object().transform().position().y, 1e-5f);

    build(0.5f);
    ASSERT_EQ(list.items.size(), 3u);  // renderers first: the hat; then the floor and the ball's sphere
    const eng::DrawItem& hat_drawn = list.items[0];
    const eng::DrawItem& ball_drawn = list.items[2];
    ASSERT_EQ(ball_drawn.primitive, Primitive::Sphere);
    const float half = (before_step.position.y + after_step.position.y) / 2;
    EXPECT_NEAR(origin_of(ball_drawn).y, half, 1e-4f);
    EXPECT_NEAR(origin_of(hat_drawn).y, half + 1, 1e-4f);  // a child rides with its body

    // A hand on the ball after the step: drawn where it was put.
    ball->object().transform().set_position({3, 4, 5});
    build(0.5f);
    EXPECT_NEAR(glm::length(origin_of(list.items[2]) - Vec3(3, 4, 5)), 0, 1e-5f);
    EXPECT_NEAR(glm::length(origin_of(list.items[0]) - Vec3(3, 5, 5)), 0, 1e-5f);
}

TEST_F(DrawListTest, ParticlesKeepTheirPathsFromFrameToFrameAndFade) {
    eng::Object* o = engine.create_object("Sparks");
    o->set_active(false);
    o->transform().set_position({0, 1, 0});
    auto* fx = o->add_component<eng::ParticleEffect>();
    fx->burst = 8;
    fx->rate = 0;
    fx->lifetime = 1;
    fx->duration = 1;
    o->set_active(true);  // a burst as the effect comes on
    run_steps(2);
    build();
    ASSERT_EQ(list.particles.size(), 8u);
    std::vector<eng::DrawParticle> first = list.particles;
    run_steps(5);
    build();
    ASSERT_EQ(list.particles.size(), 8u);
    for (std::size_t i = 0; i < first.size(); ++i) {
        SCOPED_TRACE(i);
        Vec3 moved = list.particles[i].position - first[i].position;
        Vec3 out = first[i].position - Vec3(0, 1, 0);
        // Further along the same way it was going (not a fresh random spot).
        EXPECT_GT(glm::dot(glm::normalize(Vec3(moved.x, 0, moved.z)), glm::normalize(Vec3(out.x, 0, out.z))), 0.99f);
        EXPECT_LT(list.particles[i].color.a, first[i].color.a);
    }
    // The sparks do not all fly the same way.
    EXPECT_GT(glm::length(first[0].position - first[1].position), 1e-3f);
}

TEST_F(DrawListTest, TheViewLooksThroughTheMainCameraUnderTheScenesSky) {
    eng::Object* cam = engine.create_object("Camera");
    cam->set_tag("MainCamera");
    cam->add_component<eng::Camera>()->field_of_view = 40;
    cam->transform().set_position({0, 2, -10});
    // A point straight ahead lands in the middle; one to the camera's right, right of it.
    eng::SceneView v = eng::scene_view(engine, 16.0f / 9);
    auto ndc = [&](Vec3 p) {
        glm::vec4 c = v.projection * v.view * glm::vec4(p, 1);
        return Vec3(c) / c.w;
    };
    EXPECT_NEAR(glm::length(glm::vec2(ndc({0, 2, 0}))), 0, 1e-5f);
    EXPECT_GT(ndc({1, 2, 0}).x, 0.05f);
    EXPECT_GT(ndc({0, 3, 0}).y, 0.05f);
    EXPECT_EQ(v.sky.zenith, eng::SkyColors{}.zenith);  // no sky set: the default

    auto sky = std::make_shared<eng::SkyMaterial>();
    sky->zenith = {0.1f, 0.2f, 0.3f, 1};
    sky->horizon = {0.4f, 0.5f, 0.6f, 1};
    eng::RenderSettings::skybox = sky;
    v = eng::scene_view(engine, 1);
    eng::RenderSettings::skybox = nullptr;
    EXPECT_EQ(v.sky.zenith, sky->zenith);
    EXPECT_EQ(v.sky.horizon, sky->horizon);
}

}  // namespace
