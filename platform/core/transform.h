#pragma once
// The transform of an object: local position, rotation and scale against its
// parent, and the world pose derived from the chain of parents. Every change
// bumps a stamp, so physics can tell that something moved a body by hand.
#include <cstdint>
#include <string_view>

#include "platform/math/math.h"

namespace eng {

class Object;

class Transform {
public:
    explicit Transform(Object& owner) : owner_(&owner) {}

    Object& object() const { return *owner_; }

    Vec3 local_position() const { return local_position_; }
    Quat local_rotation() const { return local_rotation_; }
    Vec3 local_scale() const { return local_scale_; }
    Vec3 local_euler_angles() const { return eng::euler_angles(local_rotation_); }
    void set_local_position(Vec3 p);
    void set_local_rotation(Quat q);
    void set_local_scale(Vec3 s);
    void set_local_euler_angles(Vec3 degrees) { set_local_rotation(euler(degrees)); }

    // World position, rotation and scale in one walk of the parents.
    void world_pose(Vec3& position, Quat& rotation, Vec3& scale) const;
    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossy_scale() const;
    Vec3 euler_angles() const { return eng::euler_angles(rotation()); }
    void set_position(Vec3 p);
    void set_rotation(Quat q);
    void set_euler_angles(Vec3 degrees) { set_rotation(euler(degrees)); }
    void set_position_and_rotation(Vec3 p, Quat q);

    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }

    Vec3 transform_point(Vec3 local) const;
    Vec3 inverse_transform_point(Vec3 world) const;
    Vec3 transform_direction(Vec3 local) const { return rotation() * local; }
    Vec3 inverse_transform_direction(Vec3 world) const { return glm::inverse(rotation()) * world; }

    void translate(Vec3 world_delta) { set_position(position() + world_delta); }
    // Turns by Euler degrees about the object's own axes.
    void rotate(Vec3 degrees) { set_local_rotation(local_rotation_ * euler(degrees)); }
    void look_at(Vec3 world_target, Vec3 up = kUp);

    // Hierarchy helpers (the object holds the tree; these forward to it).
    Transform* parent() const;
    Object* find(std::string_view path) const;

    // Highest change stamp of this transform and its parents: compare two reads
    // to learn whether the world pose moved in between.
    std::uint64_t world_stamp() const;
    std::uint64_t local_stamp() const { return stamp_; }

private:
    friend class Object;
    void touch();

    Object* owner_;
    Vec3 local_position_{0};
    Quat local_rotation_{1, 0, 0, 0};
    Vec3 local_scale_{1};
    std::uint64_t stamp_ = 0;
};

}  // namespace eng
