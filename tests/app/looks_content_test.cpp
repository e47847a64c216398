// The shipped characters' looks as content: every character template, on the
// stand and in the match, holds the thirty wearables at the same paths, hidden
// until worn; every cap sits on its head, every pair of glasses in front of its
// face, every glove round its fist, whatever the character's proportions; what
// is only looked at carries shapes and nothing a fight could meet; and the left
// glove follows the right one.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/registration.h"
#include "frontend/wear_pair.h"
#include "platform/content/content.h"
#include "platform/content/proto.h"
#include "platform/content/template.h"
#include "platform/core/cosmetic.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/model_draw_list.h"
#include "platform/render/renderer.h"

namespace fs = std::filesystem;

namespace {

// Where each kind of template holds its wearables (the shop names the same
// paths), and the head and the fist they are fitted to.
struct Kind {
    const char* folder;
    const char* head;
    const char* hand;
    const char* other_hand;
    bool faces_plus_z;  // the fighters face +Z; the stand's models face the camera, -Z
};
const Kind kKinds[] = {
    {"templates/fighters", "Body/Ragdoll/Head", "Body/Ragdoll/Hand.R", "Body/Ragdoll/Hand.L", true},
    {"templates/menu_models", "Head", "FistR", "FistL", false},
};
constexpr int kItems = 10;

struct Ball {
    eng::Vec3 centre{0};
    float radius = 0;
};

// A head or a fist as drawn: its collider's sphere, else its Renderer's.
Ball ball_of(eng::Object& o) {
    const eng::Vec3 at = o.transform().position();
    if (auto* s = o.get_component<eng::SphereCollider>()) return {at + o.transform().rotation() * s->center, s->radius};
    if (auto* r = o.get_component<eng::Renderer>()) return {at + r->center, r->radius};
    ADD_FAILURE() << o.path() << " has no sphere to fit to";
    return {};
}

// Only shapes below a cosmetic mark: nothing there the physics or a fighter reads.
void only_looks_below(const eng::ObjectProto& o, bool inside, const std::string& path, int& marks) {
    bool here = inside;
    for (const eng::ComponentProto& c : o.components) {
        if (c.type->name == "Cosmetic") {
            here = true;
            ++marks;
        }
    }
    if (here) {
        for (const eng::ComponentProto& c : o.components) {
            EXPECT_TRUE(c.type->name == "Renderer" || c.type->name == "Cosmetic" || c.type->name == "WearPair")
                << path << " carries a " << c.type->name << " inside a look";
        }
    }
    for (const eng::ObjectProto& ch : o.children) only_looks_below(ch, here, path + "/" + ch.name, marks);
}

struct LooksContent : ::testing::Test {
    eng::Engine engine;
    fs::path root = rumble::content_folder({});
    eng::Content content{root};
    eng::Installed<eng::Content> content_in_use{content};
    LooksContent() {
        engine.add_system<eng::PhysicsWorld>();
        rumble::register_all_types(eng::Registry::global());
    }
    eng::ModelShapes shapes(const eng::Template& t, const std::string& part) {
        eng::ModelShapes s;
        EXPECT_TRUE(eng::build_model_shapes(t, part, "", 0, s)) << part;
        EXPECT_FALSE(s.empty()) << part << " draws nothing";
        return s;
    }
};

TEST_F(LooksContent, EveryCharacterWearsEveryItemWhereItFits) {
    int templates = 0;
    for (const Kind& kind : kKinds) {
        for (auto& e : fs::directory_iterator(root / kind.folder)) {
            const std::string file = std::string(kind.folder) + "/" + e.path().filename().string();
            SCOPED_TRACE(file);
            auto t = content.load_template(file);
            ++templates;
            int marks = 0;
            only_looks_below(t->root(), false, t->root().name, marks);
            EXPECT_GE(marks, 4) << "a look on the head and both hands, and the wearables";

            eng::Object* made = eng::instantiate(*t);
            const Ball head = ball_of(*made->find(kind.head));
            const Ball fist = ball_of(*made->find(kind.hand));
            const float r = head.radius, face = kind.faces_plus_z ? 1.0f : -1.0f;
            for (const char* category : {"Caps", "Glasses", "Gloves"}) {
                const std::string holder =
                    std::string(category == std::string("Gloves") ? kind.hand : kind.head) + "/Wear/" + category;
                for (int i = 0; i < kItems; ++i) {
                    const std::string path = holder + "/" + std::to_string(i);
                    const eng::ObjectProto* item = t->root().find(path);
                    ASSERT_NE(item, nullptr) << path;
                    EXPECT_FALSE(item->active) << path << " is worn before anyone chose it";
                    const eng::ModelShapes s = shapes(*t, path);
                    const eng::Vec3 mid = (s.min + s.max) * 0.5f;
                    if (category == std::string("Caps")) {
                        EXPECT_GE(s.max.y, head.centre.y + r) << path << " leaves the top of the head bare";
                        EXPECT_LE(s.min.y, head.centre.y + r) << path << " floats over the head";
                        EXPECT_GE(s.min.y, head.centre.y - 0.2f * r) << path << " hangs over the face";
                        EXPECT_LT(glm::length(eng::Vec2(mid.x - head.centre.x, mid.z - head.centre.z)), 0.3f * r)
                            << path << " sits off the middle of the head";
                    } else if (category == std::string("Glasses")) {
                        const float front = kind.faces_plus_z ? s.max.z : -s.min.z;
                        EXPECT_GE(front, face * head.centre.z + 1.15f * r) << path << " is inside the face";
                        EXPECT_GT(mid.y, head.centre.y - 0.2f * r) << path;
                        EXPECT_LT(mid.y, head.centre.y + 0.6f * r) << path << " is not at the eyes";
                    } else {
                        for (int a = 0; a < 3; ++a) {
                            EXPECT_LE(s.min[a], fist.centre[a] - fist.radius) << path << " leaves the fist out";
                            EXPECT_GE(s.max[a], fist.centre[a] + fist.radius) << path << " leaves the fist out";
                        }
                    }
                }
            }
            // One object switches the pair: the left hand's gloves follow the right's.
            eng::Object* left = made->find(std::string(kind.other_hand) + "/Wear/Gloves");
            ASSERT_NE(left, nullptr);
            auto* pair = left->get_component<rumble::WearPair>();
            ASSERT_NE(pair, nullptr);
            EXPECT_EQ(pair->leader.get(), made->find(std::string(kind.hand) + "/Wear/Gloves"));
            EXPECT_EQ(left->children().size(), static_cast<std::size_t>(kItems));
            eng::destroy(made);
            engine.run_frames(1, eng::Time::kFixedStep);
        }
    }
    EXPECT_EQ(templates, 13 * 3) << "a stand model and two fighters for each of the thirteen characters";
}

}  // namespace
