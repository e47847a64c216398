#pragma once
// What a collision notice carries. The physics world gathers contacts during a
// step and hands each component one of these after the step, from the point of
// view of the object it is delivered to: `collider` is the OTHER collider,
// `this_collider` the one on the receiving side.
//
// The pointers are valid for the duration of the notice only: keep a Ref if you
// need the other collider later.
#include <vector>

#include "platform/math/math.h"

namespace eng {

class Collider;
class Rigidbody;
class Object;

struct ContactPoint {
    Vec3 point{0};       // on the other collider's surface, world space
    Vec3 normal{0};      // unit, pointing from the other collider towards this one
    float separation = 0;  // metres; negative while the two overlap
    Collider* this_collider = nullptr;
    Collider* other_collider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // the other collider's body; null for a static collider
    Object* object = nullptr;          // the other collider's object
    Collider* this_collider = nullptr;
    std::vector<ContactPoint> contacts;  // at least one
    // Velocity of this side relative to the other at the first contact point,
    // taken before the step resolved the contact (so an impact reads its speed).
    Vec3 relative_velocity{0};

    const ContactPoint& contact(std::size_t i = 0) const { return contacts.at(i); }
    std::size_t contact_count() const { return contacts.size(); }
};

}  // namespace eng
