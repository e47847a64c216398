#pragma once
// A fight's world for tests and benchmarks: a fresh engine with input and
// animation, the game's content and every type the character templates name. Physics is optional: without it a fighter's main body
// stays exactly where a test puts it (root motion has no world to move it
// in), which is what a test of a controller's decisions at exact distances
// wants; with it there is a floor to stand and walk on.
//
//   struct MyTest : ::testing::Test, rumble::test::FightFixture {};
//   TEST_F(MyTest, X) {
//       auto f = fighter(Side::Computer, {0, 0, 0});
//       frames(1);
//   }
#include "platform/animation/animation_system.h"
#include "platform/content/content.h"
#include "platform/core/registry.h"
#include "platform/input/input_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/fighter_body.h"
#include "tests/support/fighters.h"
#include "tests/support/hit_fighters.h"
#include "tests/support/services.h"

namespace rumble::test {

struct FightContent {
    eng::Content content{fighter_content_root()};
    eng::Installed<eng::Content> content_in_use{content};
    FightContent() { register_hit_fighter_types(eng::Registry::global()); }
};

struct FightFixture : ServiceFixture, FightContent, EngineFixture {
    explicit FightFixture(bool physics = false) {
        engine.add_system<eng::InputSystem>();
        if (physics) engine.add_system<eng::PhysicsWorld>();
        engine.add_system<eng::AnimationSystem>();
        eng::log().clear();
    }

    Fighter fighter(Side side, eng::Vec3 position, float yaw = 0) { return make_fighter(side, position, yaw); }
    // A box of floor whose top is at `top`, centred at (x, z).
    eng::Object* floor(eng::Vec3 centre_top, eng::Vec2 size, const std::string& name = "Floor") {
        eng::Object* o = object(name);
        o->transform().set_position(centre_top - eng::Vec3(0, 0.5f, 0));
        o->add_component<eng::BoxCollider>()->size = {size.x, 1, size.y};
        return o;
    }
    eng::TouchControls& touch() { return eng::touch_controls(); }
    float seconds(int n) const { return static_cast<float>(n) * kFrame; }
    int frames_for(float s) const { return static_cast<int>(s / kFrame + 0.5f); }
};

}  // namespace rumble::test
