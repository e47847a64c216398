#pragma once
// The fighter body as the game ships it (content/templates/fighter_body.json),
// for tests and benchmarks of physics and the ragdoll: loads the template and
// places copies of it, with handy ways into each copy.
//
//   rumble::test::FighterBodies bodies;      // needs Content::current(), see below
//   auto f = bodies.spawn(engine, {0, 0, 0});
//   f.mixer->begin_transition("dead");
//
// The template names the animator's controller, whose states carry the game's
// behaviours: register_fighter_body_types() registers every type it needs.
// An Animator only moves the bones when an AnimationSystem is added; without
// one the bones stay where a test puts them.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/math.h"

namespace eng {
class Animator;
class Content;
class Object;
class RagdollMixer;
class Registry;
class Rigidbody;
class Template;
}  // namespace eng

namespace rumble::test {

inline constexpr const char* kFighterBodyTemplate = "templates/fighter_body.json";

// Physics, the ragdoll mixer, animation and the game's state behaviours.
void register_fighter_body_types(eng::Registry& registry);

struct FighterBody {
    eng::Object* root = nullptr;      // "FighterBody"
    eng::Object* body = nullptr;      // "Body": main Rigidbody, Animator, RagdollMixer
    eng::Object* skeleton = nullptr;  // "Body/Skeleton"
    eng::Object* ragdoll = nullptr;   // "Body/Ragdoll"
    eng::Rigidbody* main_body = nullptr;
    eng::RagdollMixer* mixer = nullptr;
    eng::Animator* animator = nullptr;
    std::vector<eng::Object*> parts;  // the ragdoll's children, in template order (Pelvis first)

    eng::Object* part(std::string_view name) const;  // a child of Ragdoll
    eng::Object* bone(std::string_view name) const;  // searched under Skeleton
    eng::Rigidbody* part_body(std::string_view name) const;
    // Finds the parts of a fighter placed from the body or a template derived
    // from it, under its root object.
    static FighterBody bind(eng::Object* root);
    // Takes the main capsule (its Rigidbody and collider) off, for a lone ragdoll.
    void remove_main_body();
};

// The template, loaded once from the content that is current at construction.
class FighterBodies {
public:
    FighterBodies();
    explicit FighterBodies(eng::Content& content);
    // A copy at `position`, turned `yaw` degrees about up, at the active scene's root.
    FighterBody spawn(eng::Vec3 position = eng::Vec3(0), float yaw = 0) const;
    const eng::Template& body_template() const { return *template_; }

private:
    std::shared_ptr<const eng::Template> template_;
};

// The content folder tests run against: $RUMBLE_CONTENT_DIR, else "content".
std::string fighter_content_root();

}  // namespace rumble::test
