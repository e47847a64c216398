#pragma once
// The physics world: the engine system that owns the Bullet world and keeps it
// in step with the objects. Add it once, before creating bodies:
//
//   engine.add_system<eng::PhysicsWorld>();
//
// Every engine physics step (0.02 s of scaled time) it:
//   1. applies what changed since the last step, in creation order: bodies and
//      colliders that joined or left, settings, transforms moved by hand,
//      kinematic moves;
//   2. runs one Bullet step (single-threaded; same input, same result), then
//      puts back the bodies of joints pulled open past their projection
//      distance, from the root of each chain outwards (see ConfigurableJoint);
//   3. writes the poses of dynamic bodies back to their transforms;
//   4. gathers the contacts of the step.
// Then, in deliver_notices, it sends on_collision_enter / on_trigger_enter for
// every pair that started touching in that step, in creation order of the
// colliders, to the components of both colliders' objects and of their bodies'
// objects. Nothing a notice handler does can reach inside the Bullet step: it
// is already over.
//
// Pairs are tracked: a pair notifies once when it starts touching, and again
// only after it was apart for a step.
//
// Filtering: 32 layers (the object's layer) with a collision matrix, plus pairs
// of colliders told to ignore each other. Static colliders never meet static
// colliders; kinematic bodies meet kinematic bodies (reported, no push) but not
// static colliders, except triggers.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/system.h"
#include "platform/math/math.h"

namespace eng {

class Collider;
class Rigidbody;
class ConfigurableJoint;
class Engine;

namespace physics_detail {
struct WorldImpl;
}

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
};

// Which layers a query sees: bit n for layer n.
inline constexpr std::uint32_t kAllLayers = 0xffffffffu;

class PhysicsWorld : public System {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The current engine's world, or null when none was added.
    static PhysicsWorld* current();

    void set_gravity(Vec3 g);
    Vec3 gravity() const;

    // Layer collision matrix; every pair of layers collides at first.
    void set_layer_collision(int layer_a, int layer_b, bool collide);
    bool layers_collide(int layer_a, int layer_b) const;
    // A pair of colliders that pass through each other (no contacts, no notices).
    void ignore_collision(Collider& a, Collider& b, bool ignore = true);
    // Also true for two colliders of one collision group.
    bool is_ignoring(const Collider& a, const Collider& b) const;
    // A collision group: colliders in the same one pass through each other, as
    // if every pair of them were ignored, but asked for without a lookup (a
    // standing fighter's parts and its main body, which overlap all the time).
    // Group 0 is none; each collider is in one group at most.
    std::uint32_t new_collision_group();
    void set_collision_group(Collider& c, std::uint32_t group);
    std::uint32_t collision_group(const Collider& c) const;

    // Queries against the world as of the last step (and moves applied since).
    // Triggers are skipped unless asked for.
    bool raycast(Vec3 origin, Vec3 direction, float max_distance, RaycastHit* hit = nullptr,
                 std::uint32_t layer_mask = kAllLayers, bool hit_triggers = false);
    std::vector<Collider*> overlap_sphere(Vec3 center, float radius, std::uint32_t layer_mask = kAllLayers,
                                          bool hit_triggers = false);

    // Applies pending changes now (normally done at the start of each step).
    // Tests and tools call it to read a consistent world between steps.
    void sync();

    // Counts, for tests and the benchmark.
    std::size_t body_count() const;
    std::size_t collider_count() const;
    std::size_t joint_count() const;

    // System hooks.
    void physics_step(float dt) override;
    void deliver_notices() override;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class ConfigurableJoint;
    std::unique_ptr<physics_detail::WorldImpl> impl_;
};

// The current engine's physics world, for game code that has no handle on it.
// Each call needs a PhysicsWorld added to the current engine.
struct Physics {
    static void set_layer_collision(int layer_a, int layer_b, bool collide);
    static void ignore_collision(Collider& a, Collider& b, bool ignore = true);
    static bool raycast(Vec3 origin, Vec3 direction, float max_distance, RaycastHit* hit = nullptr,
                        std::uint32_t layer_mask = kAllLayers);
    static std::vector<Collider*> overlap_sphere(Vec3 center, float radius, std::uint32_t layer_mask = kAllLayers);
};

}  // namespace eng
