#pragma once
// The fight's test world: a fresh engine with physics and animation, the
// game's content, a floor, and fighters of the shipped characters with their
// hit logic (tests/support/hit_fighters.h).
#include <gtest/gtest.h>

#include <cmath>

#include "combat/hand.h"
#include "combat/hit_controller.h"
#include "combat/match_stats.h"
#include "combat/redirector.h"
#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"
#include "platform/content/content.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/ragdoll/ragdoll_mixer.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/hit_fighters.h"

namespace rumble::test {

inline bool finite(eng::Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

struct HitFixture : ::testing::Test, EngineFixture {
    eng::Content content{fighter_content_root()};
    eng::Installed<eng::Content> content_in_use{content};
    HitFighters fighters{content};

    explicit HitFixture(std::uint64_t seed = 1) : EngineFixture(seed) {
        register_hit_fighter_types(eng::Registry::global());
        engine.add_system<eng::PhysicsWorld>();
        engine.add_system<eng::AnimationSystem>();
        eng::Object* floor = object("Floor");
        floor->transform().set_position({0, -0.5f, 0});
        floor->add_component<eng::BoxCollider>()->size = {80, 1, 80};
        eng::log().clear();
    }

    // Every body of the scene at a finite place, speed and turn.
    bool all_finite() const {
        for (auto* b : engine.find_objects_of_type<eng::Rigidbody>(true))
            if (!finite(b->position()) || !finite(b->velocity()) || !finite(b->angular_velocity())) return false;
        return true;
    }
    static bool upright(const HitFighter& f) {
        return eng::dot(f.body->transform().up(), eng::kUp) > 0.99f &&
               eng::dot(f.part("Spine")->transform().up(), eng::kUp) > 0.8f;
    }
};

}  // namespace rumble::test
