/*
 * Builds a jointed physics body and a matching tree of bones from one table of part specs. Bones
 * nest under their parents inside Skeleton, while the physics parts lie flat under Ragdoll and are
 * tied together only by joints. Each spec's parent is looked up by name among the objects that
 * earlier specs created, so a parent has to come before its children in the table. An optional
 * main body adds one capsule around the whole figure, and its collisions with the parts are turned
 * off here only when no mixer is added.
 */
#include "platform/ragdoll/ragdoll_builder.h"

#include <functional>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/joint.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/ragdoll/ragdoll_mixer.h"

namespace eng {

namespace {

RagdollPartSpec capsule(std::string name, std::string parent, Vec3 pos, float r, float h, Axis dir, Vec3 center,
                        float mass, Vec3 twist_axis, float twist, float swing1, float swing2) {
    RagdollPartSpec s;
    s.name = std::move(name);
    s.parent = std::move(parent);
    s.position = pos;
    s.shape = Collider::Shape::Capsule;
    s.radius = r;
    s.height = h;
    s.direction = dir;
    s.center = center;
    s.mass = mass;
    s.twist_axis = twist_axis;
    s.twist_limit = twist;
    s.swing1_limit = swing1;
    s.swing2_limit = swing2;
    return s;
}

// Reuses the capsule helper with the diameter as height and the single swing limit for both
// swings, then overwrites the shape.
RagdollPartSpec sphere(std::string name, std::string parent, Vec3 pos, float r, Vec3 center, float mass,
                       Vec3 twist_axis, float twist, float swing, bool continuous) {
    RagdollPartSpec s = capsule(std::move(name), std::move(parent), pos, r, 2 * r, Axis::Y, center, mass, twist_axis,
                                twist, swing, swing);
    s.shape = Collider::Shape::Sphere;
    s.continuous = continuous;
    return s;
}

// Positions are measured from the fighter's origin, not from the parent part; center then shifts
// the collider away from that pivot. For example, UpperArm.L has side -1, so its x is -0.19, its
// pivot sits at y 0.78 and its collider centre at 0.78 - 0.09 = 0.69. A child pushed ahead of its
// parent would find no parent to attach to in build_fighter.
std::vector<RagdollPartSpec> make_layout() {
    const Vec3 up{0, 1, 0}, down{0, -1, 0};
    std::vector<RagdollPartSpec> l;
    // The empty parent marks the root: it gets no joint, so its twist axis and zero limits are
    // never read and do not lock it.
    l.push_back(capsule("Pelvis", "", {0, 0.50f, 0}, 0.09f, 0.26f, Axis::X, {0, 0, 0}, 3.0f, up, 0, 0, 0));
    l.push_back(capsule("Spine", "Pelvis", {0, 0.58f, 0}, 0.10f, 0.30f, Axis::Y, {0, 0.13f, 0}, 3.0f, up, 15, 25, 25));
    l.push_back(sphere("Head", "Spine", {0, 0.82f, 0}, 0.10f, {0, 0.10f, 0}, 1.0f, up, 40, 35, false));
    for (int side : {-1, 1}) {
        const std::string s = side < 0 ? ".L" : ".R";
        const float x = 0.19f * float(side);
        l.push_back(capsule("UpperArm" + s, "Spine", {x, 0.78f, 0}, 0.04f, 0.20f, Axis::Y, {0, -0.09f, 0}, 0.6f,
                            down, 40, 80, 60));
        l.push_back(capsule("LowerArm" + s, "UpperArm" + s, {x, 0.60f, 0}, 0.035f, 0.18f, Axis::Y, {0, -0.08f, 0},
                            0.5f, down, 20, 70, 15));
        l.push_back(sphere("Hand" + s, "LowerArm" + s, {x, 0.43f, 0}, 0.045f, {0, -0.04f, 0}, 0.3f, down, 10, 30,
                           true));
    }
    for (int side : {-1, 1}) {
        const std::string s = side < 0 ? ".L" : ".R";
        const float x = 0.08f * float(side);
        l.push_back(capsule("UpperLeg" + s, "Pelvis", {x, 0.46f, 0}, 0.055f, 0.23f, Axis::Y, {0, -0.105f, 0}, 1.2f,
                            down, 20, 60, 30));
        l.push_back(capsule("LowerLeg" + s, "UpperLeg" + s, {x, 0.25f, 0}, 0.05f, 0.25f, Axis::Y, {0, -0.125f, 0},
                            0.8f, down, 5, 70, 10));
    }
    return l;
}

// Searches depth first and returns the first match, or null; from itself is not tested. Names must
// be unique below it, or the earlier branch wins.
Object* find_below(Object& from, std::string_view name) {
    for (auto& ch : from.children()) {
        if (ch->name() == name) return ch.get();
        if (Object* o = find_below(*ch, name)) return o;
    }
    return nullptr;
}

Collider* add_collider(Object& o, const RagdollPartSpec& s) {
    switch (s.shape) {
    case Collider::Shape::Sphere: {
        auto* c = o.add_component<SphereCollider>();
        c->radius = s.radius;
        c->center = s.center;
        return c;
    }
    case Collider::Shape::Box: {
        auto* c = o.add_component<BoxCollider>();
        c->size = s.box_size;
        c->center = s.center;
        return c;
    }
    case Collider::Shape::Cylinder: {
        auto* c = o.add_component<CylinderCollider>();
        c->radius = s.radius;
        c->height = s.height;
        c->direction = s.direction;
        c->center = s.center;
        return c;
    }
    // Breaks out to the capsule code after the switch, so the function returns a collider on every
    // path.
    case Collider::Shape::Capsule: break;
    }
    auto* c = o.add_component<CapsuleCollider>();
    c->radius = s.radius;
    c->height = s.height;
    c->direction = s.direction;
    c->center = s.center;
    return c;
}

}  // namespace

// Built on the first call and shared afterwards, so the returned reference stays valid for callers
// to keep.
const std::vector<RagdollPartSpec>& standard_ragdoll_layout() {
    static const std::vector<RagdollPartSpec> layout = make_layout();
    return layout;
}

Object* BuiltFighter::part(std::string_view name) const { return ragdoll ? ragdoll->find(name) : nullptr; }
// Needs the recursive search because bones are nested several levels deep, unlike the parts. Null
// before a build or for an unknown name.
Object* BuiltFighter::bone(std::string_view name) const { return skeleton ? find_below(*skeleton, name) : nullptr; }

BuiltFighter build_fighter(Engine& engine, const FighterBuildOptions& opt) {
    BuiltFighter f;
    // Built in one go so every component wakes with the whole body in place.
    engine.begin_build();
    f.root = engine.create_object(opt.name);
    f.root->transform().set_position(opt.position);
    f.body = engine.create_object("Body", f.root);
    f.skeleton = engine.create_object("Skeleton", f.body);
    f.ragdoll = engine.create_object("Ragdoll", f.body);
    // Stays null without a main body, which also skips the collision pass at the end.
    CapsuleCollider* main_collider = nullptr;
    if (opt.main_body) {
        f.body->set_layer(opt.main_body_layer);
        f.main_body = f.body->add_component<Rigidbody>();
        f.main_body->mass = opt.main_body_mass;
        // With x and z frozen the main body cannot tip over; it can still turn about y.
        f.main_body->freeze_rotation_x = true;
        f.main_body->freeze_rotation_z = true;
        main_collider = f.body->add_component<CapsuleCollider>();
        main_collider->radius = 0.2f;
        main_collider->height = 1.0f;
        main_collider->center = Vec3(0, 0.5f, 0);
    }
    for (const RagdollPartSpec& s : standard_ragdoll_layout()) {
        Object* bone_parent = s.parent.empty() ? f.skeleton : find_below(*f.skeleton, s.parent);
        Object* bone = engine.create_object(s.name, bone_parent);
        // The nested bone and the flat part are given the same sum, so the two start out together.
        // With opt.position (2, 0, 0), UpperArm.L goes to (1.81, 0.78, 0) in both trees.
        bone->transform().set_position(opt.position + s.position);

        Object* part = engine.create_object(s.name, f.ragdoll);
        part->set_layer(opt.layer);
        part->transform().set_position(opt.position + s.position);
        auto* rb = part->add_component<Rigidbody>();
        rb->mass = s.mass;
        rb->angular_drag = 0.3f;
        rb->drag = 0.05f;
        if (s.continuous) rb->collision_detection = CollisionDetection::Continuous;
        Collider* c = add_collider(*part, s);
        c->material.friction = 0.8f;
        if (!s.parent.empty()) {
            auto* j = part->add_component<ConfigurableJoint>();
            // The result of find is used unchecked: the parent part and its Rigidbody must exist
            // by now, which the table's order ensures.
            j->connected_body = f.ragdoll->find(s.parent)->get_component<Rigidbody>();
            j->axis = s.twist_axis;
            j->secondary_axis = Vec3(0, 0, 1);
            j->twist_limit = s.twist_limit;
            j->swing1_limit = s.swing1_limit;
            j->swing2_limit = s.swing2_limit;
        }
        f.parts.push_back(part);
    }
    if (opt.mixer) f.mixer = f.body->add_component<RagdollMixer>();
    engine.end_build();
    // Without a mixer nobody keeps the parts off the main body: do it here.
    if (!opt.mixer && main_collider)
        if (auto* world = engine.system<PhysicsWorld>())
            for (Object* p : f.parts)
                for (Collider* c : p->get_components<Collider>()) world->ignore_collision(*c, *main_collider);
    return f;
}

}  // namespace eng
