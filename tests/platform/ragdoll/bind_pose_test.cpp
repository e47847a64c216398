// Every standing part sits on its bone where the template put it, however the
// fighter came to be: loaded with its scene, made inside a sequence after the
// animator had already posed it in that frame, made in a first-frame hook, and
// all of these again after a scene switch. Checked on every frame from the
// mixer's first step, in the guard and through a punch, with the real
// animation running (the punch swings the arm parts far from the bind pose, so
// a part baked against the wrong bone pose is off by tenths of a metre).
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"
#include "platform/content/reflect.h"
#include "platform/content/template.h"
#include "platform/core/registry.h"
#include "platform/core/sequence.h"
#include "platform/physics/physics_world.h"
#include "platform/ragdoll/ragdoll_mixer.h"
#include "tests/support/fighter_body.h"
#include "tests/support/game_fixture.h"

namespace {

using eng::Object;
using eng::Quat;
using eng::Vec3;

struct Offset {
    Quat rotation{1, 0, 0, 0};
    Vec3 position{0};
};
using BindPose = std::map<std::string, Offset>;  // part name: its pose in its bone's frame

Object* find_below(Object& from, std::string_view name) {
    for (auto& ch : from.children()) {
        if (ch->name() == name) return ch.get();
        if (Object* o = find_below(*ch, name)) return o;
    }
    return nullptr;
}

// The template's own layout, read off a copy no frame has touched.
BindPose bind_pose_of(Object& body) {
    BindPose out;
    Object* skeleton = body.find("Skeleton");
    for (auto& part : body.find("Ragdoll")->children()) {
        Object* bone = find_below(*skeleton, part->name());
        if (!bone) continue;
        Quat inv = glm::inverse(bone->transform().rotation());
        out[part->name()] = {inv * part->transform().rotation(),
                             inv * (part->transform().position() - bone->transform().position())};
    }
    return out;
}

struct Seen {
    int standing = 0, punching = 0;
    float worst_metres = 0, worst_degrees = 0;
    std::string worst_part;
};
struct Record {
    BindPose bind;
    std::map<std::string, Seen> fighters;  // by fighter name
};
Record* g_record = nullptr;

// Makes a fighter in its first-frame hook ("start") or from a sequence a few
// frames on ("sequence": after the timed waits, so the animator poses the new
// bones in that same frame and the mixer starts on the next).
class BindSpawner : public eng::Component {
public:
    std::string when = "start";
    std::string fighter_name;
    Vec3 at{0};

protected:
    void start() override {
        if (when == "start") spawn();
        else start_sequence(later());
    }

private:
    eng::Sequence later() {
        co_await eng::seconds(0.1f);
        spawn();
    }
    void spawn() {
        auto t = eng::Content::current().load_template(rumble::test::kFighterBodyTemplate);
        Object* f = eng::instantiate(*t, at, Quat(1, 0, 0, 0));
        f->set_name(fighter_name);
    }
};

// Between the physics steps and the animation pass of each frame, compares
// every started mixer's parts with its bones; sends each fighter into a punch
// once it has stood a while.
class BindProbe : public eng::Component {
protected:
    void update() override {
        engine().track<eng::RagdollMixer>().for_each_active([&](eng::RagdollMixer& mixer) {
            Object& body = mixer.object();
            if (body.destroy_pending() || !mixer.root_bone()) return;  // not started yet
            Seen& seen = g_record->fighters[body.root().name()];
            auto* animator = body.get_component<eng::Animator>();
            const bool punching = animator->current_state_info().is_tag("attack");
            (punching ? seen.punching : seen.standing)++;
            if (seen.standing == 10 && !punching && seen.punching == 0) animator->set_trigger("attack");
            Object* skeleton = body.find("Skeleton");
            for (auto& part : body.find("Ragdoll")->children()) {
                auto at = g_record->bind.find(part->name());
                if (at == g_record->bind.end()) continue;
                const eng::Transform& bone = find_below(*skeleton, part->name())->transform();
                Vec3 want = bone.position() + bone.rotation() * at->second.position;
                Quat want_rotation = bone.rotation() * at->second.rotation;
                float metres = eng::distance(part->transform().position(), want);
                float degrees = eng::angle(part->transform().rotation(), want_rotation);
                if (metres > seen.worst_metres) seen.worst_part = part->name();
                seen.worst_metres = std::max(seen.worst_metres, metres);
                seen.worst_degrees = std::max(seen.worst_degrees, degrees);
            }
        });
    }
};

std::string scene(const std::string& name, const std::string& tag) {
    return R"({"name": ")" + name + R"(", "objects": [
      {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]},
      {"name": "Probe", "components": [{"type": "BindProbe"}]},
      {"template": "templates/fighter_body.json", "name": ")" + tag + R"(AtLoad", "position": [0, 0, 0]},
      {"name": "SpawnInStart", "components": [{"type": "BindSpawner", "when": "start", "fighter_name": ")" + tag +
           R"(InStart", "at": [3, 0, 0]}]},
      {"name": "SpawnInSequence", "components": [{"type": "BindSpawner", "when": "sequence", "fighter_name": ")" +
           tag + R"(InSequence", "at": [-3, 0, 0]}]}
    ]})";
}

struct BindPoseTest : ::testing::Test, rumble::test::GameFixture {
    Record seen;

    BindPoseTest() {
        rumble::test::register_fighter_body_types(eng::Registry::global());
        eng::reflect<BindSpawner>(eng::Registry::global(), "BindSpawner")
            .field("when", &BindSpawner::when)
            .field("fighter_name", &BindSpawner::fighter_name)
            .field("at", &BindSpawner::at);
        eng::reflect<BindProbe>(eng::Registry::global(), "BindProbe");
        engine.add_system<eng::PhysicsWorld>();
        engine.add_system<eng::AnimationSystem>();
        auto t = content.load_template(rumble::test::kFighterBodyTemplate);
        Object* reference = eng::instantiate(*t);
        seen.bind = bind_pose_of(*reference->find("Body"));
        eng::destroy(reference);
        g_record = &seen;
    }
    ~BindPoseTest() override { g_record = nullptr; }
};

TEST_F(BindPoseTest, EveryPartSitsOnItsBoneFromTheFirstStepStandingAndPunching) {
    ASSERT_EQ(seen.bind.size(), 13u) << "the template's thirteen parts";
    ASSERT_TRUE(boot({scene("First", "First"), scene("Second", "Second")}));
    run_seconds(1.5);
    scenes->load_scene(1);
    run_seconds(1.5);
    const char* names[] = {"FirstAtLoad",  "FirstInStart",  "FirstInSequence",
                           "SecondAtLoad", "SecondInStart", "SecondInSequence"};
    for (const char* name : names) {
        ASSERT_TRUE(seen.fighters.count(name)) << name << " never started";
        const Seen& s = seen.fighters[name];
        EXPECT_GE(s.standing, 10) << name;
        EXPECT_GE(s.punching, 20) << name << " punched";
        EXPECT_LT(s.worst_metres, 0.01f) << name << ": " << s.worst_part << " off its bone";
        EXPECT_LT(s.worst_degrees, 2.0f) << name;
    }
}

}  // namespace
