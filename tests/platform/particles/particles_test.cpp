// Particle effects: emission over the duration, lifetimes, looping, play and
// stop, and "alive, counting children".
#include <gtest/gtest.h>

#include "platform/particles/particle_effect.h"
#include "tests/support/engine_fixture.h"

namespace {

struct ParticlesTest : ::testing::Test, rumble::test::EngineFixture {
    // 0.1 s frames: whole numbers of frames reach every time below.
    static constexpr float kDt = 0.1f;
    // Builds the object inactive so that the fields are already set when activation triggers
    // play_on_awake. Anything a test changes on the returned effect, such as looping, comes after
    // it has started.
    eng::ParticleEffect* effect(const char* name, float duration, float lifetime, float rate, int burst,
                                eng::Object* parent = nullptr, bool on_awake = true) {
        auto* o = object(name, parent);
        o->set_active(false);  // set up before it wakes, as content would be
        auto* e = o->add_component<eng::ParticleEffect>();
        e->duration = duration;
        e->lifetime = lifetime;
        e->rate = rate;
        e->burst = burst;
        e->play_on_awake = on_awake;
        o->set_active(true);
        return e;
    }
};

TEST_F(ParticlesTest, ABurstLivesAsLongAsItsParticles) {
    auto* e = effect("Hit", 0.2f, 0.5f, 0, 6);
    EXPECT_TRUE(e->is_playing());
    // No frame has run yet: the burst comes out during activation itself.
    EXPECT_EQ(e->particle_count(), 6);
    frames(3, kDt);  // 0.3 s: emission over, sparks still flying
    EXPECT_FALSE(e->is_emitting());
    EXPECT_TRUE(e->is_alive());
    frames(2, kDt);  // 0.5 s: the sparks are gone
    EXPECT_EQ(e->particle_count(), 0);
    EXPECT_FALSE(e->is_alive());
    EXPECT_FALSE(e->is_playing());
}

TEST_F(ParticlesTest, RateEmitsOverTheDurationAndParticlesExpire) {
    auto* e = effect("Smoke", 1.0f, 0.35f, 10, 0);
    frames(3, kDt);  // one particle per frame, each lives 3.5 frames
    EXPECT_EQ(e->particle_count(), 3);
    frames(7, kDt);
    EXPECT_FALSE(e->is_emitting());
    // A particle emitted as late as 1.0 s lives until 1.35 s, and the fourth frame ends at 1.4 s.
    frames(4, kDt);
    EXPECT_FALSE(e->is_alive());
}

TEST_F(ParticlesTest, AliveCountsChildrenOnActiveObjectsOnly) {
    auto* parent = effect("Firework", 0.1f, 0.1f, 0, 1);
    auto* sparks = effect("Sparks", 0.1f, 2.0f, 0, 4, &parent->object());
    auto* hidden = effect("Hidden", 5.0f, 5.0f, 10, 1, &parent->object());
    hidden->object().set_active(false);
    // At 0.5 s the parent's own particle, with a 0.1 s lifetime, is long gone while the sparks
    // last 2 s. The hidden effect would run for 5 s, so counting it would break the last check at
    // 2.5 s.
    frames(5, kDt);
    EXPECT_FALSE(parent->is_alive(false));
    EXPECT_TRUE(parent->is_alive()) << "the sparks child still lives";
    EXPECT_TRUE(sparks->is_alive());
    frames(20, kDt);
    EXPECT_FALSE(parent->is_alive()) << "an inactive child does not keep it alive";
}

TEST_F(ParticlesTest, LoopingKeepsItAliveUntilStopped) {
    auto* e = effect("Fountain", 0.5f, 0.3f, 0, 2);
    e->looping = true;
    // This is 10 s, or 20 cycles of 0.5 s, so the count is taken as a new burst comes out.
    // Particles live 0.3 s, so a frame count ending later in a cycle could find none.
    frames(100, kDt);
    EXPECT_TRUE(e->is_alive());
    EXPECT_EQ(e->particle_count(), 2) << "one burst per cycle, each gone before the next";
    e->stop();
    EXPECT_TRUE(e->is_alive()) << "stopping lets the particles out finish";
    frames(3, kDt);
    EXPECT_FALSE(e->is_alive());
}

TEST_F(ParticlesTest, PlayAndStopReachChildren) {
    auto* root = effect("Root", 1, 1, 0, 1, nullptr, false);
    auto* child = effect("Child", 1, 1, 0, 1, &root->object(), false);
    EXPECT_FALSE(root->is_alive());
    root->play();
    EXPECT_TRUE(child->is_playing());
    // Both effects die at once although their particles had a full second left, unlike the plain
    // stop() above, which lets them finish.
    root->stop(true, true);
    EXPECT_FALSE(root->is_alive());
    EXPECT_FALSE(child->is_alive());
    root->play(false);
    EXPECT_FALSE(child->is_playing());
}

TEST_F(ParticlesTest, ReactivatingRestartsAnEffectThatPlaysOnAwake) {
    auto* e = effect("Graffiti", 0.2f, 0.2f, 0, 3);
    frames(10, kDt);
    EXPECT_FALSE(e->is_alive());
    e->object().set_active(false);
    // The effect ran out long ago, so these three particles can only come from a new burst.
    e->object().set_active(true);
    EXPECT_TRUE(e->is_alive());
    EXPECT_EQ(e->particle_count(), 3);
}

TEST_F(ParticlesTest, TimeScaleHoldsAndSlowsIt) {
    auto* e = effect("Dust", 0.1f, 1.0f, 0, 1);
    // At scale 0 these 5 s of frames add nothing to the particle's age. At 0.1 each frame adds
    // 0.01 s, so 95 frames stay under the 1 s lifetime and 6 more reach 1.01 s.
    engine.set_time_scale(0);
    frames(50, kDt);
    EXPECT_TRUE(e->is_alive());
    engine.set_time_scale(0.1f);
    frames(95, kDt);  // 0.95 s of game time
    EXPECT_TRUE(e->is_alive());
    frames(6, kDt);
    EXPECT_FALSE(e->is_alive());
}

}  // namespace
