// The world's hashes see every object but what is only looked at: a Cosmetic
// subtree, shown or hidden, moved or turned, adds nothing, while the same
// objects without the mark, a moved body or a moved plain child do change them.
#include <functional>
#include <string>

#include "platform/core/cosmetic.h"
#include "platform/physics/world_hash.h"
#include "tests/platform/physics/physics_fixture.h"

namespace {

using physics_test::PhysicsTest;

struct HashCase {
    const char* what;
    std::function<void(eng::Engine&, eng::Object& body)> change;
    bool changes_hash;
};

// A falling ball with a plain child (a part of it) and a look: a cosmetic
// object with a shape of its own below it.
eng::Object* look_on(eng::Engine& e, eng::Object& body, bool cosmetic) {
    eng::Object* look = e.create_object("Look", &body);
    if (cosmetic) look->add_component<eng::Cosmetic>();
    e.create_object("Ear", look)->transform().set_local_position({0.3f, 0.4f, 0});
    return look;
}

class HashOfLooks : public PhysicsTest, public ::testing::WithParamInterface<HashCase> {};

TEST_P(HashOfLooks, OnlyWhatTheFightCanSeeCounts) {
    floor();
    eng::Rigidbody* ball = sphere_body("Ball", {0, 2, 0});
    engine.create_object("Part", &ball->object());
    run_steps(5);
    const std::uint64_t world = eng::world_hash(engine), scene = eng::scene_hash(engine);
    GetParam().change(engine, ball->object());
    EXPECT_EQ(eng::world_hash(engine) != world, GetParam().changes_hash) << GetParam().what;
    EXPECT_EQ(eng::scene_hash(engine) != scene, GetParam().changes_hash) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HashOfLooks,
    ::testing::Values(
        HashCase{"CosmeticLookAdded", [](eng::Engine& e, eng::Object& b) { look_on(e, b, true); }, false},
        HashCase{"CosmeticLookHiddenMovedTurned",
                 [](eng::Engine& e, eng::Object& b) {
                     eng::Object* look = look_on(e, b, true);
                     look->set_active(false);
                     look->child(0)->transform().set_local_position({1, 1, 1});
                     look->transform().set_local_rotation(eng::angle_axis(90, eng::Vec3(0, 1, 0)));
                 },
                 false},
        HashCase{"CosmeticRootObject", [](eng::Engine& e, eng::Object&) {
                     e.create_object("Banner")->add_component<eng::Cosmetic>();
                 }, false},
        HashCase{"SameLookUnmarked", [](eng::Engine& e, eng::Object& b) { look_on(e, b, false); }, true},
        HashCase{"PlainRootObject", [](eng::Engine& e, eng::Object&) { e.create_object("Banner"); }, true},
        HashCase{"PlainChildMoved",
                 [](eng::Engine&, eng::Object& b) { b.child(0)->transform().set_local_position({0, 0.1f, 0}); },
                 true},
        HashCase{"BodyMoved",
                 [](eng::Engine&, eng::Object& b) { b.get_component<eng::Rigidbody>()->set_position({0, 3, 0}); },
                 true}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
