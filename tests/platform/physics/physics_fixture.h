/*
 * Scene setup shared by the physics tests. The builders put objects into the fixture's own engine,
 * run_steps advances it, and a recorder added to an object collects what the engine's callbacks
 * deliver. Tests attach the recorder before stepping and read its entries afterwards. Nothing here
 * clears those entries, so counts run over the whole test.
 */
#pragma once
// A fresh engine with a physics world, a floor whose top is y = 0, and a
// component that writes down every notice its object gets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace physics_test {

struct Noticed {
    std::string other;  // the other collider's object name
    bool trigger = false;
    eng::Collision collision;  // pointers inside are stale after the notice
    // Physics step count at the notice; equal values show that both sides heard it in the same
    // step.
    std::uint64_t step = 0;
};

class NoticeRecorder : public eng::Component {
public:
    std::vector<Noticed> seen;
    int collisions() const {
        int n = 0;
        for (auto& s : seen) n += !s.trigger;
        return n;
    }
    // Each entry is one kind or the other: 3 entries with 2 collisions leave 1 trigger.
    int triggers() const { return int(seen.size()) - collisions(); }

protected:
    void on_collision_enter(const eng::Collision& c) override {
        seen.push_back({c.object->name(), false, c, engine().time().physics_steps});
    }
    void on_trigger_enter(eng::Collider& other) override {
        // A trigger brings no contact data, so the collision stays default-made.
        seen.push_back({other.object().name(), true, {}, engine().time().physics_steps});
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    eng::Engine engine;
    // Must stay declared after engine, whose add_system supplies the reference.
    eng::PhysicsWorld& world = engine.add_system<eng::PhysicsWorld>();

    eng::Object* floor(std::string name = "Floor") {
        eng::Object* o = engine.create_object(std::move(name));
        auto* box = o->add_component<eng::BoxCollider>();
        box->size = eng::Vec3(40, 1, 40);
        // Half the height of 1 below the origin: -0.5 + 0.5 puts the top at 0.
        box->center = eng::Vec3(0, -0.5f, 0);
        return o;
    }
    // The position is the centre: from y = 2 with radius 0.5 the ball falls 1.5 to the floor.
    eng::Rigidbody* sphere_body(std::string name, eng::Vec3 at, float radius = 0.5f, float mass = 1) {
        eng::Object* o = engine.create_object(std::move(name));
        o->transform().set_position(at);
        auto* rb = o->add_component<eng::Rigidbody>();
        rb->set_mass(mass);
        o->add_component<eng::SphereCollider>()->radius = radius;
        return rb;
    }
    eng::Rigidbody* box_body(std::string name, eng::Vec3 at, eng::Vec3 size = eng::Vec3(1), float mass = 1) {
        eng::Object* o = engine.create_object(std::move(name));
        o->transform().set_position(at);
        auto* rb = o->add_component<eng::Rigidbody>();
        rb->set_mass(mass);
        o->add_component<eng::BoxCollider>()->size = size;
        return rb;
    }
    // Frames of one physics step each.
    void run_steps(int n) { engine.run_frames(n, eng::Time::kFixedStep); }
};

}  // namespace physics_test
