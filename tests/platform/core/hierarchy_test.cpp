// The object tree: find by path and by tag, components in parents and
// children, re-parenting with and without keeping the world pose, and objects
// kept across a scene switch.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "tests/support/engine_test.h"

using namespace eng;
using namespace rumble::test;

namespace {

class Marker : public Component {
public:
    explicit Marker(std::string n = "") : name(std::move(n)) {}
    std::string name;
};
class OtherMarker : public Marker {
public:
    using Marker::Marker;
};

// Root
//   Arm
//     Hand      (tag "Grab")
//     Hand      (a second of that name)
//   Leg         (inactive, tag "Grab")
//     Foot      (tag "Grab": inside an inactive object)
// Other         (tag "Grab")
class Tree : public EngineTest {
protected:
    void SetUp() override {
        root = object("Root");
        arm = object("Arm", root);
        hand = object("Hand", arm);
        hand2 = object("Hand", arm);
        leg = object("Leg", root);
        foot = object("Foot", leg);
        other = object("Other");
        for (Object* o : {hand, leg, foot, other}) o->set_tag("Grab");
        leg->set_active(false);
    }
    Object *root, *arm, *hand, *hand2, *leg, *foot, *other;
};

TEST_F(Tree, FindByPath) {
    struct Case {
        Object* from;  // nullptr: the engine, over all scenes
        const char* path;
        Object* expected;
    };
    const Case cases[] = {
        {nullptr, "Root", root},
        {nullptr, "Root/Arm/Hand", hand},  // the first of two of that name
        {nullptr, "Root/Leg/Foot", foot},  // inactive ones too
        {nullptr, "Other", other},
        {nullptr, "Arm", nullptr},  // not a root
        {nullptr, "Root/Nope", nullptr},
        {nullptr, "Root/Arm/Hand/Finger", nullptr},
        {nullptr, "", nullptr},
        {root, "Arm/Hand", hand},
        {root, "", root},
        {hand, "..", arm},
        {hand, "../../Leg/Foot", foot},
        {hand, "../../../..", nullptr},
        {arm, "./Hand", hand},
        {arm, "Root", nullptr},
    };
    for (const Case& c : cases) {
        Object* got = c.from ? c.from->find(c.path) : engine.find(c.path);
        EXPECT_EQ(got, c.expected) << (c.from ? c.from->path() : std::string("engine")) << " find \"" << c.path
                                   << "\" gave " << (got ? got->path() : "nothing");
    }
    EXPECT_EQ(hand->path(), "Root/Arm/Hand");
    EXPECT_EQ(&foot->root(), root);
}

// By tag: only active objects, in hierarchy order, scene roots in creation order.
TEST_F(Tree, FindByTagSeesActiveObjectsOnly) {
    EXPECT_EQ(engine.find_with_tag("Grab"), hand);
    auto all = engine.find_objects_with_tag("Grab");
    EXPECT_EQ(all, (std::vector<Object*>{hand, other}));
    EXPECT_EQ(engine.find_with_tag("Nothing"), nullptr);
    EXPECT_TRUE(engine.find_objects_with_tag("Nothing").empty());
    EXPECT_TRUE(hand->compare_tag("Grab"));
    EXPECT_TRUE(arm->compare_tag("Untagged"));

    leg->set_active(true);
    EXPECT_EQ(engine.find_objects_with_tag("Grab"), (std::vector<Object*>{hand, leg, foot, other}));
    arm->set_active(false);
    EXPECT_EQ(engine.find_with_tag("Grab"), leg);
}

TEST_F(Tree, ComponentsInParentsAndChildren) {
    Marker* on_root = root->add_component<Marker>("root");
    Marker* on_leg = leg->add_component<Marker>("leg");
    OtherMarker* on_foot = foot->add_component<OtherMarker>("foot");
    Marker* on_hand2 = hand2->add_component<Marker>("hand2");

    struct Case {
        const char* name;
        Marker* got;
        Marker* expected;
    };
    const Case cases[] = {
        {"parent of Hand: Root's", hand->get_component_in_parent<Marker>(), on_root},
        {"parent of Hand2: its own first", hand2->get_component_in_parent<Marker>(), on_hand2},
        {"parent of Foot, inactive skipped: Root's", foot->get_component_in_parent<Marker>(), on_root},
        {"parent of Foot, inactive included: its own", foot->get_component_in_parent<Marker>(true), on_foot},
        {"parent of Foot for a derived type, inactive skipped", foot->get_component_in_parent<OtherMarker>(),
         nullptr},
        {"children of Root: its own first", root->get_component_in_children<Marker>(), on_root},
        {"children of Arm: depth first", arm->get_component_in_children<Marker>(), on_hand2},
        {"children of Leg, inactive skipped", leg->get_component_in_children<Marker>(), nullptr},
        {"children of Leg, inactive included", leg->get_component_in_children<Marker>(true), on_leg},
        {"children of Root for a derived type, inactive included",
         root->get_component_in_children<OtherMarker>(true), on_foot},
        {"children of Root for a derived type, inactive skipped", root->get_component_in_children<OtherMarker>(),
         nullptr},
        {"on self", leg->get_component<Marker>(), on_leg},
        {"on self, none", arm->get_component<Marker>(), nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.name << ": got " << (c.got ? c.got->name : "nothing");

    auto active = root->get_components_in_children<Marker>();
    EXPECT_EQ(active, (std::vector<Marker*>{on_root, on_hand2}));
    auto every = root->get_components_in_children<Marker>(true);
    EXPECT_EQ(every, (std::vector<Marker*>{on_root, on_hand2, on_leg, on_foot}));
    EXPECT_EQ(engine.find_object_of_type<OtherMarker>(), nullptr);
    EXPECT_EQ(engine.find_object_of_type<OtherMarker>(true), on_foot);
}

// Re-parenting keeps the world pose when asked, else keeps the local one.
struct ParentCase {
    const char* name;
    bool keep_world;
};
void PrintTo(const ParentCase& c, std::ostream* os) { *os << c.name; }

class Reparent : public EngineTestWithParam<ParentCase> {};

TEST_P(Reparent, SetParentKeepsTheWorldPoseOnlyWhenAsked) {
    const bool keep = GetParam().keep_world;
    Object* parent = object("Parent");
    parent->transform().set_position({1, 2, 3});
    parent->transform().set_rotation(angle_axis(90, kUp));
    parent->transform().set_local_scale({2, 2, 2});
    Object* child = object("Child");
    child->transform().set_position({5, 0, 0});
    child->transform().set_rotation(angle_axis(30, kRight));
    const Vec3 world_before = child->transform().position();
    const Quat rot_before = child->transform().rotation();

    child->set_parent(parent, keep);
    ASSERT_EQ(child->parent(), parent);
    EXPECT_EQ(engine.find("Parent/Child"), child);
    EXPECT_EQ(engine.active_scene().find_root("Child"), nullptr);
    const Vec3 p = child->transform().position();
    const Quat r = child->transform().rotation();
    if (keep) {
        EXPECT_NEAR(distance(p, world_before), 0, 1e-5f) << p.x << " " << p.y << " " << p.z;
        EXPECT_NEAR(angle(r, rot_before), 0, 1e-2f);
        EXPECT_NEAR(child->transform().lossy_scale().x, 1, 1e-6f);
        // World (5,0,0) seen from a parent at (1,2,3) turned 90 degrees right, scale 2.
        const Vec3 lp = child->transform().local_position();
        EXPECT_NEAR(lp.x, 1.5f, 1e-5f);
        EXPECT_NEAR(lp.y, -1.0f, 1e-5f);
        EXPECT_NEAR(lp.z, 2.0f, 1e-5f);
    } else {
        EXPECT_EQ(child->transform().local_position(), Vec3(5, 0, 0));
        // Local (5,0,0) under the parent: scaled to 10, turned to -Z, moved by (1,2,3).
        EXPECT_NEAR(distance(p, Vec3(1, 2, -7)), 0, 1e-5f) << p.x << " " << p.y << " " << p.z;
        EXPECT_NEAR(child->transform().lossy_scale().x, 2, 1e-6f);
    }

    // Back to the root: the same rule.
    const Vec3 under = child->transform().position();
    child->set_parent(nullptr, keep);
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_EQ(engine.active_scene().find_root("Child"), child);
    if (keep) {
        EXPECT_NEAR(distance(child->transform().position(), under), 0, 1e-5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Reparent,
                         ::testing::Values(ParentCase{"KeepWorld", true}, ParentCase{"KeepLocal", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A parent that would make a loop is refused; moving under an inactive parent
// runs the disable hooks, and back out the enable hooks.
TEST_F(EngineTest, SetParentRefusesLoopsAndFollowsTheNewParentsActiveState) {
    Recorder* a = make("A");
    Recorder* b = make("B", &a->object());
    a->object().set_parent(&b->object());
    EXPECT_EQ(a->object().parent(), nullptr);
    a->object().set_parent(&a->object());
    EXPECT_EQ(a->object().parent(), nullptr);

    Recorder* off = make_inactive("Off");
    trace.clear();
    b->object().set_parent(&off->object());
    EXPECT_EQ(trace.joined(), "B:on_disable");
    b->object().set_parent(nullptr);
    EXPECT_EQ(trace.joined(), "B:on_disable B:on_enable");
}

// Replacing the active scene disables and destroys every object of the old one at
// once; roots kept across scenes stay, with their handles, hooks and sequences.
TEST_F(EngineTest, KeptRootsSurviveASceneSwitch) {
    Recorder* kept = make("Kept");
    Recorder* kept_child = make("KeptChild", &kept->object());
    Recorder* gone = make("Gone");
    Recorder* gone_child = make("GoneChild", &gone->object());
    engine.keep_across_scenes(kept->object());
    engine.keep_across_scenes(kept_child->object());  // kept with its root already
    engine.keep_across_scenes(gone_child->object());  // not a root: refused, with a warning
    EXPECT_EQ(log().texts(LogChannel::Warning),
              std::vector<std::string>{"'Gone/GoneChild' is not kept across scenes: only root objects can be; keep its root instead"});
    Ref<Object> ref_kept = &kept->object();
    Ref<Object> ref_gone = &gone->object();
    Ref<Recorder> ref_gone_child = gone_child;
    int ticks = 0;
    kept->start_sequence(after(seconds(0.1f), [&] { ++ticks; }));
    frames(1);
    std::string activated;
    engine.scene_activated.add(std::function<void(Scene&)>([&](Scene& s) { activated = s.name(); }));

    trace.clear();
    engine.replace_active_scene(std::make_unique<Scene>("Next", 1));
    EXPECT_EQ(trace.joined(), "Gone:on_disable GoneChild:on_disable Gone:on_destroy GoneChild:on_destroy");
    EXPECT_EQ(activated, "Next");
    EXPECT_EQ(engine.active_scene().name(), "Next");
    EXPECT_FALSE(ref_gone);
    EXPECT_FALSE(ref_gone_child);
    ASSERT_TRUE(ref_kept);
    EXPECT_EQ(ref_kept->scene(), &engine.survivors());
    EXPECT_EQ(kept_child->object().scene(), &engine.survivors());
    EXPECT_EQ(engine.find("Kept/KeptChild"), &kept_child->object());
    EXPECT_EQ(engine.find("Gone"), nullptr);

    // New objects go to the new scene; the kept ones go on with their frames.
    Object* fresh = object("Fresh");
    EXPECT_EQ(fresh->scene(), &engine.active_scene());
    trace.clear();
    frames(5);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(kept->count(Hook::Update), 6);
    EXPECT_EQ(trace.count("KeptChild:update"), 5);
    EXPECT_EQ(kept->count(Hook::OnDisable), 0);
}

// Whether an object is active in the hierarchy is kept, not walked: after each
// change (activation anywhere up the tree, moving between parents, making a
// child under an inactive parent) every object says what its parents say.
TEST_F(Tree, ActiveInHierarchyFollowsEveryChangeAboveIt) {
    auto walked = [](const Object* o) {
        for (; o; o = o->parent())
            if (!o->active_self()) return false;
        return true;
    };
    std::vector<Object*> all{root, arm, hand, hand2, leg, foot, other};
    auto check = [&](const char* after) {
        for (Object* o : all) EXPECT_EQ(o->active_in_hierarchy(), walked(o)) << o->path() << " after " << after;
    };
    check("building");
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"deactivating the root", [&] { root->set_active(false); }},
        {"a child made under it", [&] { all.push_back(object("New", arm)); }},
        {"reactivating the root", [&] { root->set_active(true); }},
        {"moving a hand under the inactive leg", [&] { hand->set_parent(leg); }},
        {"activating the leg", [&] { leg->set_active(true); }},
        {"deactivating the arm", [&] { arm->set_active(false); }},
        {"moving the arm to the root of the scene", [&] { arm->set_parent(nullptr); }},
        {"moving the leg under the inactive arm", [&] { leg->set_parent(arm); }},
        {"moving the leg to the active other", [&] { leg->set_parent(other); }},
        {"deactivating a hand then its new parent", [&] { hand->set_active(false); leg->set_active(false); hand->set_active(true); }},
    };
    for (auto& [what, step] : steps) {
        step();
        check(what);
    }
}

}  // namespace
