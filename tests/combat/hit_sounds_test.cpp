// The sounds of a hit through the game's audio manager: "Pits" on the struck
// fighter, "Hits" for the striker. Outside a match (no match controller) the
// match is never decided, so both play.
#include "frontend/audio_manager.h"
#include "frontend/register_frontend.h"
#include "platform/animation/animation_system.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/physics_world.h"
#include "tests/combat/hit_fixture.h"
#include "tests/support/game_fixture.h"

namespace rumble::test {
namespace {

// The four other sound lists are empty, so Pits and Hits are the only sounds this scene can add to
// playing().
const std::string kLaunch = R"({"name": "Launch", "objects": [
  {"name": "Audio", "components": [{"type": "AudioManager", "mixer": "audio/mixer/GameMixer.json",
    "sounds": [{"name": "Pits", "clip": "audio/Pits.json", "mixer": "audio/mixer/Sfx.json"},
               {"name": "Hits", "clip": "audio/Hits.json", "mixer": "audio/mixer/Sfx.json"}],
    "_randomSoundsOnhit": [], "_onWinSounds": [], "_onGameStartSounds": [], "_randomBulletSound": []}]}]})";

struct HitSoundsTest : ::testing::Test, GameFixture {
    HitFighters fighters{content};
    // The types are registered before a test boots the scene, because its JSON names its
    // components by type.
    HitSoundsTest() {
        register_frontend_types(eng::Registry::global());
        register_hit_fighter_types(eng::Registry::global());
        engine.add_system<eng::PhysicsWorld>();
        engine.add_system<eng::AnimationSystem>();
    }
    // Names of the objects whose sources are sounding now, in the audio manager's order. The test
    // compares the whole list, so an extra or repeated sound fails it too.
    std::vector<std::string> playing() {
        std::vector<std::string> out;
        for (auto* s : audio->playing()) out.push_back(s->object().name());
        return out;
    }
};

TEST_F(HitSoundsTest, TheStruckFighterSoundsPitsAndTheStrikerHits) {
    ASSERT_TRUE(boot({kLaunch}));
    frames(1);
    HitFighter striker = fighters.spawn(0, true, {0, 0, 0});
    HitFighter target = fighters.spawn(1, false, {0, 0, 1}, 180);
    frames(2);
    EXPECT_TRUE(playing().empty());
    // Only the target's side is called here, so Pits must sound alone; the striker's sound waits
    // for its own GiveHit below.
    ASSERT_TRUE(target.hit->TakeHit(target.part("Spine"), target.part("Spine")->transform().position(), {0, 0, 1}, 1));
    frames(1);
    EXPECT_EQ(playing(), std::vector<std::string>{"Sound_0_Pits"});
    striker.hit->GiveHit(target.hit);
    frames(1);
    // Pits is still playing one frame later, so Hits joins it as the second entry and does not
    // replace it.
    EXPECT_EQ(playing(), (std::vector<std::string>{"Sound_0_Pits", "Sound_1_Hits"}));
    // The first hit knocked the target out, and a fighter that is down refuses the next one.
    EXPECT_FALSE(target.hit->TakeHit(target.part("Head"), target.part("Head")->transform().position(), {0, 0, 1}, 1));
}

}  // namespace
}  // namespace rumble::test
