// Queries between steps: what they bring up to date, and what they leave.
#include "tests/platform/physics/physics_fixture.h"

namespace {

using namespace eng;
using physics_test::PhysicsTest;

class QueriesTest : public PhysicsTest {};

// A kinematic body carried by a parent the game moves by hand: a query whose
// mask leaves the body's layer out neither meets it nor brings it up to date,
// and a later query that can meet it still finds it where it now is.
TEST_F(QueriesTest, AMaskedQueryLeavesOtherLayersForALaterOne) {
    floor();
    Object* carrier = engine.create_object("Carrier");
    Rigidbody* part = sphere_body("Part", {0, 3, 0}, 0.5f);
    part->object().set_parent(carrier);
    part->object().set_layer(5);
    part->set_is_kinematic(true);
    run_steps(1);

    carrier->transform().set_position({2, 0, 0});
    const std::uint32_t without_part = kAllLayers & ~(1u << 5);
    RaycastHit hit;
    ASSERT_TRUE(world.raycast({2, 10, 0}, {0, -1, 0}, 20, &hit, without_part));
    EXPECT_EQ(hit.collider->object().name(), "Floor");
    EXPECT_TRUE(world.overlap_sphere({2, 3, 0}, 0.2f, without_part).empty());

    ASSERT_TRUE(world.raycast({2, 10, 0}, {0, -1, 0}, 20, &hit));
    EXPECT_EQ(hit.rigidbody, part);
    EXPECT_NEAR(hit.point.y, 3.5f, 1e-3f);
    auto found = world.overlap_sphere({2, 3, 0}, 0.2f);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->object().name(), "Part");
    // Where it was before the carrier moved there is nothing left to meet.
    ASSERT_TRUE(world.raycast({0, 10, 0}, {0, -1, 0}, 20, &hit));
    EXPECT_EQ(hit.collider->object().name(), "Floor");
}

}  // namespace
