// The same match played again in one process plays the same, frame for frame.
// Four fighters stand close together and are knocked out one after another
// (each knock-out changes which of their parts may touch), fall onto one
// another and lie still; the world's hash after every frame must match between
// plays. Between plays the heap is stirred, so every play puts its bodies at
// other addresses in another order.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/content/content.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/world_hash.h"
#include "platform/ragdoll/ragdoll_mixer.h"
#include "tests/support/fighter_body.h"

using namespace eng;

// AddressSanitizer holds freed memory back from reuse: every play would get
// fresh memory at rising addresses, in creation order, and an order by
// address would look like creation order. This binary lets it reuse at once,
// as the game's allocator does, so the stirred heap really reorders.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=0"; }

namespace {

// Blocks of many sizes held for the length of a play: `stir` shifts where in
// each size class of the allocator the play's own objects land.
std::vector<std::unique_ptr<char[]>> stir_heap(int stir) {
    std::vector<std::unique_ptr<char[]>> held, dropped;
    for (std::size_t size = 16; size <= 4096; size += 16) {
        const int n = int((size / 16 * 7 + std::size_t(stir) * 13) % 11);
        for (int i = 0; i < n; ++i) (i % 2 ? dropped : held).emplace_back(new char[size]);
    }
    return held;  // the dropped ones leave holes behind
}

std::vector<std::uint64_t> play(int stir) {
    auto held = stir_heap(stir);
    Engine engine(EngineConfig{7});
    engine.add_system<PhysicsWorld>();
    Content content{rumble::test::fighter_content_root()};
    Installed<Content> content_in_use(content);
    rumble::test::FighterBodies bodies(content);
    Object* floor = engine.create_object("Floor");
    floor->transform().set_position({0, -0.5f, 0});
    floor->add_component<BoxCollider>()->size = {20, 1, 20};
    std::vector<rumble::test::FighterBody> fighters;
    for (int i = 0; i < 4; ++i) {  // a tight ring, facing its middle
        float yaw = 90.0f * float(i);
        Vec3 at = euler(0, yaw, 0) * Vec3(0, 0, -0.35f);
        fighters.push_back(bodies.spawn(at, yaw));
    }
    std::vector<std::uint64_t> hashes;
    for (int frame = 0; frame < 180; ++frame) {
        for (int k = 0; k < 4; ++k)
            if (frame == 10 + 12 * k) {
                rumble::test::FighterBody& f = fighters[std::size_t(k)];
                f.mixer->begin_transition("dead");
                // Shoved into the middle, where the others stand or lie.
                f.part_body("Spine")->add_force(f.body->transform().forward() * 60.0f, ForceMode::Impulse);
            }
        engine.step(Time::kFixedStep);
        hashes.push_back(world_hash(engine));
    }
    return hashes;
}

TEST(DeterminismTest, KnockOutsPlayTheSameEveryTimeInOneProcess) {
    rumble::test::register_fighter_body_types(Registry::global());
    const std::vector<std::uint64_t> first = play(0);
    for (int stir : {1, 2, 5, 9}) {
        const std::vector<std::uint64_t> again = play(stir);
        ASSERT_EQ(again.size(), first.size());
        std::size_t differs = 0;
        while (differs < first.size() && again[differs] == first[differs]) ++differs;
        EXPECT_EQ(differs, first.size()) << "play " << stir << " left the first one at frame " << differs;
    }
}

}  // namespace
