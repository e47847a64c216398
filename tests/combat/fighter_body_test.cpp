// The fighter body template with real physics: its layout, walking and turning
// by root motion, the six punches and their reach, a fist landing on a dummy,
// pushes on the main body and on a limp part, slow motion, the knock-down and
// the stand-up (whose state behaviour clears "dead").
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"
#include "platform/animation/register_animation.h"
#include "platform/content/content.h"
#include "platform/content/template.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/joint.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/ragdoll/ragdoll_mixer.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/fighter_body.h"

namespace {

// Records the notices a fist gets from another fighter's body parts.
class FistProbe : public eng::Component {
public:
    // The part's name is copied as a string, so a record stays readable after the notice itself is
    // gone.
    struct Hit {
        std::string part;
        eng::Vec3 point;
        double time;
    };
    std::vector<Hit> hits;

protected:
    // A contact is kept when the touched object's direct parent is called "Ragdoll" and its root
    // differs from the fist's own. That drops the floor, a fighter's main capsule on "Body", and
    // the striker's own parts, which share its root.
    void on_collision_enter(const eng::Collision& c) override {
        eng::Object* p = c.object->parent();
        if (p && p->name() == "Ragdoll" && &c.object->root() != &object().root())
            hits.push_back({c.object->name(), c.contact().point, eng::time().time});
    }
};

// Plain pointers into one spawned fighter; it owns nothing. They go stale once `root` is
// destroyed, so the loops below spawn a new fighter for each case.
struct Fighter {
    eng::Object* root = nullptr;
    eng::Object* body = nullptr;
    eng::Rigidbody* rb = nullptr;
    eng::Animator* anim = nullptr;
    eng::RagdollMixer* mixer = nullptr;
    eng::Object* part(std::string_view name) const { return body->find("Ragdoll/" + std::string(name)); }
    eng::Vec3 ahead(eng::Vec3 world) const {  // in the body's frame, from its origin
        return body->transform().inverse_transform_point(world);
    }
    // World position of the fist's centre: the sphere collider's centre, given in the hand's
    // frame, carried through the hand's transform. The collider is used unchecked, so `hand` must
    // name a part that has a sphere, such as "Hand.R".
    eng::Vec3 fist(std::string_view hand) const {
        eng::Object* h = part(hand);
        return h->transform().transform_point(h->get_component<eng::SphereCollider>()->center);
    }
};

// Member order matters. The engine base is built first, then `content`, which `content_in_use`
// refers to and must not outlive. The template pointer comes last, so it is released before either
// of them.
struct FighterBodyTest : ::testing::Test, rumble::test::EngineFixture {
    eng::Content content{rumble::test::fighter_content_root()};
    eng::Installed<eng::Content> content_in_use{content};
    std::shared_ptr<const eng::Template> body_template;

    // Types are registered and the systems added before the template is loaded. The log is emptied
    // last, so a test that checks it sees nothing written while setting up.
    FighterBodyTest() {
        rumble::test::register_fighter_body_types(eng::Registry::global());
        engine.add_system<eng::PhysicsWorld>();
        engine.add_system<eng::AnimationSystem>();
        eng::Object* floor = object("Floor");
        // The box is 1 m thick and centred on its object, so at y = -0.5 its top lies at y = 0,
        // the height the fighters are spawned at.
        floor->transform().set_position({0, -0.5f, 0});
        floor->add_component<eng::BoxCollider>()->size = {60, 1, 60};
        body_template = content.load_template(rumble::test::kFighterBodyTemplate);
        eng::log().clear();
    }

    Fighter spawn(eng::Vec3 at, float yaw = 0) {
        Fighter f;
        f.root = eng::instantiate(*body_template, at, eng::euler(0, yaw, 0));
        f.body = f.root->find("Body");
        f.rb = f.body->get_component<eng::Rigidbody>();
        f.anim = f.body->get_component<eng::Animator>();
        f.mixer = f.body->get_component<eng::RagdollMixer>();
        return f;
    }
    // Turns a frame count into seconds. The walking test compares the distance of 50 frames with a
    // speed per second, so 50 frames stand for one second and 45 for 0.9 s.
    float seconds(int n) const { return static_cast<float>(n) * rumble::test::kFrame; }
};

TEST_F(FighterBodyTest, TemplateHasTheBodyTheGameExpects) {
    Fighter f = spawn({0, 0, 0});
    ASSERT_NE(f.rb, nullptr);
    // Axes 0 and 2 are x and z, the two that would tip the fighter over; y is left out because
    // turning needs it.
    EXPECT_TRUE(f.rb->freeze_rotation(0) && f.rb->freeze_rotation(2)) << "upright, tilt locked";
    auto* capsule = f.body->get_component<eng::CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_EQ(capsule->direction, eng::Axis::Y);
    ASSERT_NE(f.anim, nullptr);
    ASSERT_NE(f.mixer, nullptr);
    ASSERT_NE(f.body->find("Skeleton/Pelvis/Spine/Head"), nullptr);

    // The skeleton is nested (Pelvis/Spine/Head), but the physics parts lie flat: `part()` looks
    // each one up directly under "Ragdoll", and FistProbe relies on that parent too.
    const char* parts[] = {"Pelvis",     "Spine",      "Head",       "UpperArm.L", "LowerArm.L", "Hand.L",     "UpperArm.R",
                           "LowerArm.R", "Hand.R",     "UpperLeg.L", "LowerLeg.L", "UpperLeg.R", "LowerLeg.R"};
    for (const char* name : parts) {
        eng::Object* p = f.part(name);
        ASSERT_NE(p, nullptr) << name;
        EXPECT_EQ(p->parent()->name(), "Ragdoll");
        EXPECT_EQ(p->tag(), "BodyPart") << name;
        EXPECT_NE(p->get_component<eng::Rigidbody>(), nullptr) << name;
        EXPECT_NE(p->get_component<eng::Collider>(), nullptr) << name;
    }
    frames(1);
    EXPECT_EQ(f.mixer->root_bone(), f.part("Pelvis"));
    eng::Object* head = f.part("Head");
    float top = head->transform().position().y + 0.2f;  // the head sphere's top
    EXPECT_NEAR(top, 1.0f, 0.1f) << "about one metre tall";
    EXPECT_TRUE(f.anim->current_state_info().is_name("Default"));
}

TEST_F(FighterBodyTest, WalkingMovesTheBodyAtTheClipsSpeedAndDirectionTurnsIt) {
    struct Case {
        float direction, velocity, yaw;
        bool run;
        eng::Vec3 world_per_second;
    } cases[] = {
        {0, 1, 0, false, {0, 0, 1.1f}},     // the walk clip's speed, straight ahead
        {0.5f, 1, 0, false, {0.9f, 0, 0}},  // "direction" 0.5: to the right
        {-0.5f, 1, 0, false, {-0.9f, 0, 0}},
        {0, 1, 90, false, {1.1f, 0, 0}},    // facing +x, ahead is +x
        {0, 1, 0, true, {0, 0, 2.6f}},      // running
        {0, 0, 0, false, {0, 0, 0}},        // standing
    };
    int i = 0;
    for (auto& c : cases) {
        Fighter f = spawn({6.0f * static_cast<float>(i++), 0, 0}, c.yaw);
        f.anim->set_float("direction", c.direction);
        f.anim->set_float("velocity", c.velocity);
        f.anim->set_bool("run", c.run);
        // These 25 frames are left out of the measurement, as the fighter is still starting or
        // turning. The next 50 make one second, so `moved` compares directly with
        // `world_per_second`: 1.1 m for the walk ahead.
        frames(25);  // under way
        eng::Vec3 from = f.rb->position();
        frames(50);
        eng::Vec3 moved = f.rb->position() - from;
        for (int k : {0, 2})
            EXPECT_NEAR(moved[k], c.world_per_second[k], 0.05f)
                << "direction " << c.direction << " velocity " << c.velocity << " yaw " << c.yaw << " axis " << k;
        EXPECT_NEAR(moved.y, 0, 0.01f) << "on the floor";
        eng::destroy(f.root);
        frames(1);
    }
}

TEST_F(FighterBodyTest, EachPunchIsTaggedReachesAheadInItsWindowAndReturns) {
    struct Case {
        int number;
        bool side;
        const char* state;
        const char* hand;
    } cases[] = {{0, false, "Punch0Right", "Hand.R"}, {0, true, "Punch0Left", "Hand.L"},
                 {1, false, "Punch1Right", "Hand.R"}, {1, true, "Punch1Left", "Hand.L"},
                 {2, false, "Punch2Right", "Hand.R"}, {2, true, "Punch2Left", "Hand.L"}};
    int i = 0;
    for (auto& c : cases) {
        Fighter f = spawn({6.0f * static_cast<float>(i++), 0, 0});
        frames(10);
        const float guard = f.ahead(f.fist(c.hand)).z;
        f.anim->set_int("number", c.number);
        f.anim->set_bool("side", c.side);
        f.anim->set_trigger("attack");
        // Both start outside the expected reach, so the first sample replaces them. With no frame
        // in the window they would stay at 10 and 0 and satisfy the reach checks; the check on the
        // punch's length covers that case.
        float last_time = 0, min_out = 10, max_out = 0;
        int n = 0;
        // Counts the frames spent in the punch: the loop leaves before ++n on the first frame
        // without the "attack" tag, so n = 45 means 0.9 s. A state that is never left stops at 100
        // and fails the length check.
        for (; n < 100; ++n) {
            frames(1);
            auto info = f.anim->current_state_info();
            if (!info.is_tag("attack")) break;
            EXPECT_TRUE(info.is_name(c.state)) << info.name;
            last_time = info.normalized_time;
            // n + 1 because this pass has already run its frame: the first pass is one frame in,
            // not zero. The window of 0.4 to 0.7 s then covers roughly the 20th to the 35th frame.
            float t = seconds(n + 1);
            if (t >= 0.4f && t <= 0.7f) {
                float z = f.ahead(f.fist(c.hand)).z;
                min_out = std::min(min_out, z);
                max_out = std::max(max_out, z);
            }
        }
        EXPECT_GE(last_time, 1.0f) << c.state;
        EXPECT_NEAR(seconds(n), 0.9f, 0.05f) << c.state << " lasts its clip";
        EXPECT_GT(min_out, 0.5f) << c.state << ": the fist is out from 0.4 s";
        // Far enough to meet a body 0.6 m away (where a computer fighter punches
        // from), not so far that it strikes past it.
        EXPECT_LT(max_out, 0.85f) << c.state;
        EXPECT_TRUE(f.anim->current_state_info().is_name("Default")) << c.state;
        frames(15);
        EXPECT_NEAR(f.ahead(f.fist(c.hand)).z, guard, 0.05f) << c.state << ": back in guard";
        EXPECT_TRUE(f.anim->current_state_info().is_name("Default")) << "the trigger was used up";
        eng::destroy(f.root);
        frames(1);
    }
}

TEST_F(FighterBodyTest, ANewAttackChainsTheNextPunchFromInsideAPunch) {
    Fighter f = spawn({0, 0, 0});
    frames(5);
    f.anim->set_int("number", 1);
    f.anim->set_bool("side", false);
    f.anim->set_trigger("attack");
    frames(25);  // past the middle of the first punch
    ASSERT_TRUE(f.anim->current_state_info().is_name("Punch1Right"));
    EXPECT_GT(f.anim->current_state_info().normalized_time, 0.5f);
    f.anim->set_int("number", 2);
    f.anim->set_bool("side", true);
    f.anim->set_trigger("attack");
    // One frame is enough for the change. It is about 0.02 of a 0.9 s clip, so the limit of 0.05
    // leaves room only for a fresh start.
    frames(1);
    auto info = f.anim->current_state_info();
    EXPECT_TRUE(info.is_name("Punch2Left"));
    EXPECT_TRUE(info.is_tag("attack"));
    EXPECT_LT(info.normalized_time, 0.05f) << "the next punch starts from its beginning";
}

TEST_F(FighterBodyTest, FistTouchesADummyHalfAMetreAheadWithACollisionNotice) {
    Fighter striker = spawn({0, 0, 0});
    Fighter dummy = spawn({0, 0, 0.5f}, 180);
    auto* probe = striker.part("Hand.R")->add_component<FistProbe>();
    frames(10);
    probe->hits.clear();  // guards may touch at this distance; the punch is what counts
    striker.anim->set_int("number", 0);
    striker.anim->set_bool("side", false);
    striker.anim->set_trigger("attack");
    const double start = eng::time().time;
    frames(45);
    // Takes the earliest contact whose part name does not begin with "Hand": `rfind` from position
    // 0 can match only at the start, so "Spine" is taken. The pointer refers into `hits`, so run
    // no frame while using it; a new contact could move the list.
    const FistProbe::Hit* found = nullptr;
    for (const auto& h : probe->hits)
        if (h.part.rfind("Hand", 0) != 0) {  // the body, not a fist in guard
            found = &h;
            break;
        }
    ASSERT_NE(found, nullptr) << "the right fist touched nothing of the dummy's body";
    const auto& hit = *found;
    EXPECT_GT(hit.time - start, 0.15) << "the fist needs the wind-up to get there";
    EXPECT_LT(hit.time - start, 0.7);
    EXPECT_NE(dummy.part(hit.part), nullptr);
    EXPECT_LT(eng::distance(hit.point, striker.fist("Hand.R")), 0.15f) << "the contact point is at the fist";
    EXPECT_TRUE(errors().empty());
}

TEST_F(FighterBodyTest, ImpulseOnTheMainBodyShovesTheFighterAMetreOrTwo) {
    Fighter f = spawn({0, 0, 0});
    frames(10);
    const eng::Vec3 from = f.rb->position();
    f.rb->add_force({350, 0, 0}, eng::ForceMode::Impulse);
    // Three seconds, long enough for the shove to die away, so the distance is the final one and
    // not a point on the way.
    frames(150);
    float moved = f.rb->position().x - from.x;
    EXPECT_GT(moved, 1.0f);
    EXPECT_LT(moved, 2.0f);
    EXPECT_LT(std::fabs(f.rb->velocity().x), 0.05f) << "the shove has faded";
    EXPECT_LT(eng::angle(f.body->transform().up(), eng::kUp), 0.5f) << "still upright";
}

TEST_F(FighterBodyTest, ImpulseOnALimpPartThrowsItAndTheBodyHoldsTogether) {
    struct Case {
        const char* part;
        float flight_limit;  // how far a joint may open while the body flies
    } cases[] = {{"Spine", 0.3f}, {"Pelvis", 0.3f}, {"UpperLeg.L", 1e9f}, {"Head", 1e9f}, {"Hand.R", 1e9f}};
    // A light part takes the whole impulse in one step before its joints pull
    // the rest along, so limbs and the head open a joint for a moment; the
    // torso, where hits land, must not.
    for (auto& c : cases) {
        Fighter f = spawn({0, 0, 0});
        frames(10);
        // A knock-down takes two calls: the mixer is sent to "dead" and the animator gets its
        // "dead" flag. Both come before the impulse, so that it meets a body already going limp.
        f.mixer->begin_transition("dead");
        f.anim->set_bool("dead", true);
        auto* prb = f.part(c.part)->get_component<eng::Rigidbody>();
        const eng::Vec3 from = f.part("Pelvis")->transform().position();
        // Pushing at the part's centre of mass gives it speed without a spin of its own.
        prb->add_force_at_position({0, 0, 500}, prb->world_center_of_mass(), eng::ForceMode::Impulse);
        auto joints = f.body->find("Ragdoll")->get_components_in_children<eng::ConfigurableJoint>();
        // How far the worst joint stands open: the distance between its anchor on one body and on
        // the other, 0 when it holds. It reads present positions, so the loop collects the peak in
        // flight and a last call checks the end against a tighter limit.
        auto worst_joint = [&] {
            float w = 0;
            for (auto* j : joints) w = std::max(w, eng::distance(j->world_anchor(), j->connected_world_anchor()));
            return w;
        };
        float flight = 0;
        for (int k = 0; k < 150; ++k) {
            frames(1);
            flight = std::max(flight, worst_joint());
        }
        float thrown = eng::distance(f.part("Pelvis")->transform().position(), from);
        // A clean blow on a body that stood still: far further than a blow
        // traded in a fight, but not out of sight.
        EXPECT_GT(thrown, 1.0f) << c.part << ": visibly thrown";
        EXPECT_LT(thrown, 20.0f) << c.part;
        EXPECT_LT(flight, c.flight_limit) << c.part;
        EXPECT_LT(worst_joint(), 0.03f) << c.part << ": back in one piece once it lies";
        for (eng::Object* p : f.mixer->parts())
            EXPECT_LT(eng::distance(p->transform().position(), f.part("Pelvis")->transform().position()), 1.0f)
                << c.part << " hit, " << p->name() << " strayed";
        eng::destroy(f.root);
        frames(1);
    }
}

TEST_F(FighterBodyTest, SlowMotionSlowsAnimationAndPhysicsTenfoldAndZeroFreezesBoth) {
    Fighter f = spawn({0, 0, 0});
    f.anim->set_float("velocity", 1);
    frames(25);
    // Leaves "Default" and enters it again so its clock restarts, then returns the clip time and
    // forward travel of 100 frames. The starting values are read one frame after the change. The
    // scale stays set on return.
    auto sample = [&](float scale) {
        engine.set_time_scale(scale);
        f.anim->play("Limp");  // a state of its own: its time counts from 0
        frames(1);
        float t0 = f.anim->current_state_info().normalized_time;
        f.anim->play("Default");
        frames(1);
        float z0 = f.rb->position().z;
        t0 = f.anim->current_state_info().normalized_time;
        frames(100);
        return std::pair<float, float>(f.anim->current_state_info().normalized_time - t0, f.rb->position().z - z0);
    };
    // The full-speed run comes first because its results are the yardstick: at a tenth of the
    // speed, ten times the result must match it within 5 percent.
    auto [t1, z1] = sample(1);
    auto [t2, z2] = sample(0.1f);
    EXPECT_NEAR(t2 * 10, t1, t1 * 0.05f);
    EXPECT_NEAR(z2 * 10, z1, z1 * 0.05f);
    auto [t3, z3] = sample(0);
    EXPECT_EQ(t3, 0);
    EXPECT_EQ(z3, 0);
}

TEST_F(FighterBodyTest, KnockedDownItGoesLimpAndStandsUpOnReviveUp) {
    Fighter f = spawn({0, 0, 0});
    frames(10);
    f.mixer->begin_transition("dead");
    f.anim->set_bool("dead", true);
    frames(1);
    EXPECT_TRUE(f.anim->current_state_info().is_name("Limp"));
    frames(100);
    EXPECT_TRUE(f.anim->current_state_info().is_name("Limp"));
    f.anim->set_trigger("reviveUp");  // "dead" still set: the stand-up state clears it
    f.mixer->begin_transition("default");
    frames(1);
    EXPECT_TRUE(f.anim->current_state_info().is_name("StandUp"));
    EXPECT_FALSE(f.anim->get_bool("dead")) << "the stand-up state's AnimationSetBool used it up";
    // 55 frames, 1.1 s, let the stand-up play to its end and pass into "Default" without another
    // call.
    frames(55);
    EXPECT_TRUE(f.anim->current_state_info().is_name("Default"));
    f.anim->set_bool("Win", true);
    frames(1);
    EXPECT_TRUE(f.anim->current_state_info().is_name("Victory"));
}

}  // namespace
