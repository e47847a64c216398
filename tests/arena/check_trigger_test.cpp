// The fall trigger with real physics: small bodies drop from above into a
// trigger box, each tagged as a player's or a computer fighter's body part, a
// cannon ball, or something else, and the test listens to the match events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arena/register_arena.h"
#include "combat/enemy_controller.h"
#include "combat/match_stats.h"
#include "combat/redirector.h"
#include "combat/register_combat.h"
#include "frontend/audio_manager.h"
#include "frontend/register_frontend.h"
#include "match/game_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_physics.h"
#include "tests/support/game_fixture.h"

using namespace rumble;

namespace {

// A body part `name` tagged `tag`, dropped from `height` above the trigger's top.
std::string part(const std::string& name, const std::string& tag, float height, float x = 0) {
    // The height is a local y. It equals the world height only because the parents used in this
    // suite's scenes have no position of their own.
    return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": [)" + std::to_string(x) + ", " +
           std::to_string(height) + R"(, 0], "components": [{"type": "Rigidbody", "mass": 1},
             {"type": "SphereCollider", "radius": 0.1}]})";
}

// The trigger box's top is at y = 0.
std::string scene(bool with_audio, const std::string& objects) {
    // The order of the sounds matters: the tests look for sources named Sound_0_Falling and
    // Sound_1_YouLose, where the number is the place in this list. The closing comma belongs to
    // the fragment, so leaving the audio out still gives valid JSON.
    std::string audio = with_audio ? R"({"name": "Audio", "components": [{"type": "AudioManager",
        "sounds": [{"name": "Falling", "clip": "audio/Falling.json", "mixer": "audio/mixer/Sfx.json"},
                   {"name": "YouLose", "clip": "audio/YouLose.json", "mixer": "audio/mixer/Sfx.json"}]}]},)"
                                   : "";
    // Centred at y = -1 and 2 m high, the box spans -2 to 0. There is no solid floor, so whatever
    // the trigger does not put away keeps falling.
    return R"({"name": "Arena", "objects": [)" + audio + R"(
      {"name": "FallTrigger", "position": [0, -1, 0],
       "components": [{"type": "BoxCollider", "is_trigger": true, "size": [40, 2, 40]}, {"type": "CheckTrigger"}]},
      )" + objects + "]}";
}

// A computer fighter: the Redirector on its root, two body parts under
// Body/Ragdoll one above the other.
const std::string kFighter = R"({"name": "Fighter", "components": [{"type": "Redirector", "enemyController": "Fighter/Body"}],
   "children": [{"name": "Body", "components": [{"type": "EnemyController"}],
     "children": [{"name": "Ragdoll", "children": [)" +
                             part("Pelvis", "Enemy", 1) + ", " + part("Head", "Enemy", 2) + "]}]}]}";
// The player's fighter has no EnemyController, so its parts can be told apart only by their tag.
const std::string kPlayer = R"({"name": "Player", "components": [{"type": "Redirector"}],
   "children": [{"name": "Body", "children": [{"name": "Ragdoll", "children": [)" +
                            part("Pelvis", "Player", 1, 3) + ", " + part("Head", "Player", 2, 3) + "]}]}]}";

struct FallTest : ::testing::Test, test::GameFixture {
    GameManager* gm = nullptr;
    std::vector<EnemyController*> died;
    // Filled in the same callback as `died`, so entry i of both lists belongs to the same report.
    // True shows that the sound starts before the event is raised.
    std::vector<bool> falling_heard;  // "Falling" already playing when OnDie came
    int game_ends = 0;
    eng::Connection die_watch, end_watch;

    void start(const std::string& objects, bool with_audio = true) {
        auto& r = eng::Registry::global();
        // The scene names its components by type, so the types have to be registered before boot
        // reads it.
        eng::register_physics_types(r);
        register_frontend_types(r);
        register_combat_types(r);
        register_arena_types(r);
        engine.add_system<eng::PhysicsWorld>();
        ASSERT_TRUE(boot({scene(with_audio, objects)})) << test::Trace::join(errors());
        eng::Object* gmo = object("GameManager");
        // The object is switched off before it gets the component, so GameManager is not active at
        // any moment.
        gmo->set_active(false);  // only its flag and its two calls are wanted here
        gm = gmo->add_component<GameManager>();
        GameManager::Instance = gm;
        die_watch = GameManager::OnDie.connect([this](EnemyController* ec) {
            died.push_back(ec);
            falling_heard.push_back(playing("Sound_0_Falling"));
        });
        end_watch = GameManager::gameEnd.connect([this] { ++game_ends; });
    }
    // A missing source counts as silent. The scene without audio depends on this, because the
    // OnDie callback asks here on every report.
    bool playing(const std::string& source) {
        eng::Object* o = engine.find("Audio/" + source);
        return o && o->get_component<eng::AudioSource>()->is_playing();
    }
    eng::Collider* collider(const std::string& path) {
        return engine.find(path)->get_component<eng::Collider>();
    }
    EnemyController* controller(const std::string& fighter) {
        return engine.find(fighter + "/Body")->get_component<EnemyController>();
    }
};

TEST_F(FallTest, EachBodyPartOfAComputerFighterReportsItsFallOnceAndIsSwitchedOff) {
    start(kFighter);
    // At 9.81 m/s² the spheres' undersides, 0.9 and 1.9 m up, meet the box after about 0.43 and
    // 0.62 s, so both parts have landed well within the run.
    run_seconds(1.5);
    // Two parts give two reports that carry the same controller; the event counts parts, not
    // fighters.
    EXPECT_EQ(died, (std::vector<EnemyController*>{controller("Fighter"), controller("Fighter")}));
    EXPECT_EQ(falling_heard, (std::vector<bool>{true, true}));
    EXPECT_FALSE(collider("Fighter/Body/Ragdoll/Pelvis")->enabled());
    EXPECT_FALSE(collider("Fighter/Body/Ragdoll/Head")->enabled());
    // Reports alone do not win the match: this scene has no team coordinator to notice that the
    // last opponent is gone.
    EXPECT_EQ(game_ends, 0);
    EXPECT_FALSE(gm->_isGamecEnded);
}

TEST_F(FallTest, AStandingFightersPartCarriedInByItsBonesCountsToo) {
    // Standing, the parts are kinematic and follow the bones: moved, not falling.
    start(R"({"name": "Carried", "tag": "Enemy", "position": [0, 1, 0], "components": [
      {"type": "Rigidbody", "is_kinematic": true}, {"type": "SphereCollider", "radius": 0.1}]})");
    // At y = 1 the sphere's underside is 0.9 m above the box and a kinematic body does not fall,
    // so any report here would be a false one.
    frames(2);
    EXPECT_TRUE(died.empty());
    // One jump puts the part in the middle of the box, with no falling speed to rely on.
    engine.find("Carried")->transform().set_local_position({0, -1, 0});
    frames(2);
    // The part has no Redirector above it, so the event still comes but carries a null controller.
    // Listeners have to accept that.
    EXPECT_EQ(died, (std::vector<EnemyController*>{nullptr}));
}

TEST_F(FallTest, APartWithoutAFighterReportsNobodyAndNoSoundPlayerIsNeeded) {
    start(part("Stray", "Enemy", 1), /*with_audio=*/false);
    run_seconds(1.5);
    EXPECT_EQ(died, (std::vector<EnemyController*>{nullptr}));
    EXPECT_FALSE(collider("Stray")->enabled());
}

TEST_F(FallTest, ThePlayersFallFailsTheLevelOnceAndEndsTheMatchAtEveryPart) {
    start(kPlayer);
    run_seconds(1.5);
    EXPECT_TRUE(gm->_isGamecEnded);
    EXPECT_TRUE(playing("Sound_1_YouLose"));
    // The event comes once for each part, while the fall counter below stays at 1, so listeners to
    // gameEnd must cope with repeats.
    EXPECT_EQ(game_ends, 2);  // one per body part
    // Unlike a computer fighter's part, the player's keeps its collider on after the report.
    EXPECT_TRUE(collider("Player/Body/Ragdoll/Pelvis")->enabled());
    EXPECT_EQ(MatchStats::falls, 1);  // one fighter, however many parts
    EXPECT_TRUE(died.empty());
}

TEST_F(FallTest, ThePlayersFallAfterVictoryStartsNoDefeatButStillEndsTheMatch) {
    start(kPlayer);
    // Set after start() and before the first part lands, so the trigger meets a match that is
    // already decided.
    gm->_isGamecEnded = true;  // won already
    run_seconds(1.5);
    // This scene does have the sound, so silence means that no defeat was started.
    EXPECT_FALSE(playing("Sound_1_YouLose"));
    EXPECT_EQ(game_ends, 2);
}

TEST_F(FallTest, OnlyTheExactTagBallPutsABallAwayAndOtherTagsFallThrough) {
    // The three bodies fall 3 m apart on x, so they cannot knock each other off course.
    start(part("Ball", "Ball", 1, -3) + ", " + part("LowerBall", "ball", 1, 0) + ", " + part("Crate", "Untagged", 1, 3));
    run_seconds(1.5);
    EXPECT_FALSE(engine.find("Ball")->active_self());
    EXPECT_TRUE(engine.find("LowerBall")->active_self());
    EXPECT_TRUE(collider("LowerBall")->enabled());
    // The box's underside is at -2, a 3 m drop that takes about 0.8 s at 9.81 m/s², so the run is
    // long enough to pass right through.
    EXPECT_LT(engine.find("LowerBall")->transform().position().y, -2.0f);  // right through the box
    EXPECT_TRUE(engine.find("Crate")->active_self());
    EXPECT_TRUE(died.empty());
    EXPECT_EQ(game_ends, 0);
}

}  // namespace
