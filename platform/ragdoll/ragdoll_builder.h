#pragma once
// A standard fighter body built in code: the shape every test and the physics
// benchmark share, about 1 m tall, standing on y = 0 at `position`.
//
//   <name>                  root (no components)
//     Body                  main Rigidbody (upright capsule, tilt locked), RagdollMixer
//       Skeleton            bones named like the parts, nested as a skeleton is
//       Ragdoll             the 13 parts, flat, each with Rigidbody + collider,
//                           all but Pelvis with a ConfigurableJoint to its parent part
//
// The layout table is plain data, so the benchmark can build the same body in a
// bare Bullet world.
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/math.h"
#include "platform/physics/collider.h"

namespace eng {

class Engine;
class Object;
class Rigidbody;
class RagdollMixer;

struct RagdollPartSpec {
    std::string name;
    std::string parent;     // part it is joined to; empty for the root (Pelvis)
    Vec3 position{0};       // joint point (the part's origin) above the feet, standing
    Collider::Shape shape = Collider::Shape::Capsule;
    float radius = 0.05f;   // sphere, capsule
    float height = 0.2f;    // capsule, tip to tip
    Axis direction = Axis::Y;
    Vec3 box_size{0.1f};    // box
    Vec3 center{0};         // collider centre in the part's space
    float mass = 1;
    Vec3 twist_axis{0, -1, 0};  // along the limb, away from the parent
    float twist_limit = 20, swing1_limit = 45, swing2_limit = 45;
    bool continuous = false;  // small fast part: swept collision
};

// Pelvis, Spine, Head, UpperArm.L/R, LowerArm.L/R, Hand.L/R, UpperLeg.L/R, LowerLeg.L/R.
const std::vector<RagdollPartSpec>& standard_ragdoll_layout();

struct FighterBuildOptions {
    std::string name = "Fighter";
    Vec3 position{0};
    bool main_body = true;        // the upright capsule body on "Body"
    float main_body_mass = 20;
    bool mixer = true;            // a RagdollMixer on "Body"; without it the parts stay dynamic
    int layer = 0;                // of the parts
    int main_body_layer = 0;
};

struct BuiltFighter {
    Object* root = nullptr;
    Object* body = nullptr;
    Object* skeleton = nullptr;
    Object* ragdoll = nullptr;
    Rigidbody* main_body = nullptr;  // null without options.main_body
    RagdollMixer* mixer = nullptr;   // null without options.mixer
    std::vector<Object*> parts;      // in layout order, Pelvis first

    Object* part(std::string_view name) const;
    Object* bone(std::string_view name) const;  // searched under Skeleton
};

BuiltFighter build_fighter(Engine& engine, const FighterBuildOptions& options = {});

}  // namespace eng
