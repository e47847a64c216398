// Bodies and colliders enabled in an engine without a physics world: one
// warning says what to add, once per engine, not once per process, so a later
// engine (the next test, the next run in the same process) is told again.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/statics.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

using namespace eng;

namespace {

int no_world_warnings() {
    int n = 0;
    for (const std::string& line : log().texts(LogChannel::Warning))
        n += line.find("with no physics world") != std::string::npos;
    return n;
}

TEST(NoPhysicsWorld, EachEngineWarnsOnceAndResetStaticsArmsTheWarningAgain) {
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        Engine engine;  // starts with reset_statics() and a clear log
        engine.create_object("Body")->add_component<Rigidbody>();
        engine.create_object("Box")->add_component<BoxCollider>();
        engine.create_object("Ball")->add_component<SphereCollider>();
        EXPECT_EQ(no_world_warnings(), 1);
        // Within one engine, reset_statics() is what arms it again.
        reset_statics();
        log().clear();
        engine.create_object("Later")->add_component<Rigidbody>();
        EXPECT_EQ(no_world_warnings(), 1);
    }
}

}  // namespace
