// The transform keeps world poses once worked out: after any change anywhere
// in a tree, every object's world pose and world stamp must equal what a fresh
// walk of its parents gives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"

using namespace eng;

namespace {

// The defaults are what a root inherits: no offset, no turn (the quaternion lists w first) and
// unit scale. Stamp 0 loses to any larger local stamp in the maximum.
struct Fresh {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};
    std::uint64_t stamp = 0;
};

// The world pose from the local poses, root first, nothing kept.
Fresh fresh(const Object& o) {
    // Parents are collected leaf first, then walked in reverse, because each step needs the
    // finished pose of the parent.
    std::vector<const Object*> chain;
    for (const Object* p = &o; p; p = p->parent()) chain.push_back(p);
    Fresh f;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Transform& t = (*it)->transform();
        // Position comes first, while rotation and scale still hold the parent's values. After
        // "scaling the root", A is at (5,0,0) with scale (2,1,3), so B's local (0,1,0) lands at
        // (5,1,0) and C's local (0,0,2) becomes (0,0,6), giving (5,1,6).
        f.position = f.position + f.rotation * (f.scale * t.local_position());
        f.rotation = glm::normalize(f.rotation * t.local_rotation());
        f.scale = f.scale * t.local_scale();
        // The newest local stamp on the path to the root is the expected world stamp.
        f.stamp = std::max(f.stamp, t.local_stamp());
    }
    return f;
}

void expect_fresh(const std::vector<Object*>& all, const std::string& after) {
    for (const Object* o : all) {
        const Transform& t = o->transform();
        Fresh f = fresh(*o);
        // A pose read first could refresh what is kept and hide a stale stamp.
        EXPECT_EQ(t.world_stamp(), f.stamp) << o->name() << " after " << after;  // asked before the pose
        EXPECT_LT(distance(t.position(), f.position), 1e-4f) << o->name() << " after " << after;
        // A quaternion and its negative are the same rotation, hence the absolute value. The dot
        // is the cosine of half the angle between them, so the bound allows about half a degree.
        EXPECT_GT(std::fabs(glm::dot(t.rotation(), f.rotation)), 1 - 1e-5f) << o->name() << " after " << after;
        EXPECT_LT(distance(t.lossy_scale(), f.scale), 1e-5f) << o->name() << " after " << after;
    }
}

TEST(TransformTest, KeptWorldPosesFollowEveryChangeAboveThem) {
    Engine engine;
    Object* a = engine.create_object("A");
    Object* b = engine.create_object("B", a);
    Object* c = engine.create_object("C", b);
    Object* d = engine.create_object("D", a);
    Object* e = engine.create_object("E");
    // A chain deeper than the walk's buffer of 32.
    std::vector<Object*> all{a, b, c, d, e};
    Object* deep = e;
    // Deep0 to Deep39 take indices 5 to 44 in the list, each the child of the one before; the last
    // has 40 parents above it.
    for (int i = 0; i < 40; ++i) {
        deep = engine.create_object("Deep" + std::to_string(i), deep);
        deep->transform().set_local_position({0.1f, 0, 0});
        deep->transform().set_local_rotation(angle_axis(9, Vec3(0, 1, 0)));
        all.push_back(deep);
    }
    b->transform().set_local_position({0, 1, 0});
    c->transform().set_local_position({0, 0, 2});
    d->transform().set_local_position({3, 0, 0});
    expect_fresh(all, "building");  // every pose kept from here on

    // The changes build on each other, so their order matters: C moves under D before D becomes a
    // root, and B hangs under E when E is turned.
    struct Change {
        const char* what;
        std::function<void()> act;
    } changes[] = {
        {"moving the root", [&] { a->transform().set_local_position({5, 0, 0}); }},
        {"turning the middle", [&] { b->transform().set_local_rotation(angle_axis(90, Vec3(0, 0, 1))); }},
        {"scaling the root", [&] { a->transform().set_local_scale({2, 1, 3}); }},
        {"a world move of a leaf", [&] { c->transform().set_position({1, 2, 3}); }},
        {"both local at once", [&] { b->transform().set_local_pose({0, 2, 0}, angle_axis(30, Vec3(1, 0, 0))); }},
        {"reparenting, keeping the world pose", [&] { c->set_parent(d, true); }},
        {"reparenting, keeping the local pose", [&] { b->set_parent(e, false); }},
        {"to the root", [&] { d->set_parent(nullptr, true); }},
        {"a local pose written with the world pose it makes (physics writing a body back)",
         [&] {
             // Index 10 is Deep5 and index 9 its direct parent Deep4. Nothing above them is
             // scaled, so the inverse rotation alone turns the world pose into the local one.
             Transform& t = all[10]->transform();
             const Transform& up = all[9]->transform();
             const Vec3 to{1, 2, 3};
             const Quat turn = angle_axis(20, normalized(Vec3(1, 1, 0)));
             const Quat inv = glm::inverse(up.rotation());
             t.set_local_pose_at(inv * (to - up.position()), inv * turn, to, turn);
         }},
        {"moving the deep chain's top", [&] { e->transform().set_local_rotation(angle_axis(45, Vec3(0, 0, 1))); }},
        {"moving the deep chain's middle", [&] { all[25]->transform().set_local_position({0, 0.5f, 0}); }},
    };
    // Checking after each change names the culprit and reads every pose again, so the next change
    // also starts from kept poses.
    for (auto& ch : changes) {
        ch.act();
        expect_fresh(all, ch.what);
    }
}

// A world stamp moves when the object or any parent changes, and only then.
TEST(TransformTest, WorldStampRisesWithParentsOnly) {
    Engine engine;
    Object* root = engine.create_object("Root");
    Object* left = engine.create_object("Left", root);
    Object* right = engine.create_object("Right", root);
    Object* leaf = engine.create_object("Leaf", left);
    (void)leaf->transform().position();
    // The pose was read just before, so the leaf has one kept when its sibling branch moves.
    const std::uint64_t before = leaf->transform().world_stamp();
    right->transform().set_local_position({1, 0, 0});
    EXPECT_EQ(leaf->transform().world_stamp(), before) << "a sibling's branch moved";
    root->transform().set_local_position({0, 1, 0});
    EXPECT_GT(leaf->transform().world_stamp(), before) << "the root moved";
    // The root's move was the last change, so its stamp is both the newest on the leaf's path and
    // the latest handed out.
    EXPECT_EQ(leaf->transform().world_stamp(), Transform::latest_stamp());
}

}  // namespace
