#pragma once
// The transform of an object: local position, rotation and scale against its
// parent, and the world pose derived from the chain of parents. Every change
// bumps a stamp, so physics can tell that something moved a body by hand.
//
// The world pose is kept once worked out: a change to a transform forgets the
// kept pose of it and of everything below it (the object's children, as the
// object holds them), and the next read composes it again from the nearest
// parent still known. Reparenting touches the transform, so it forgets too.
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
    // Both at once: one change, as setting them one after the other would give.
    void set_local_pose(Vec3 p, Quat q) {
        local_position_ = p;
        local_rotation_ = unit_rotation(q);
        touch();
    }
    void set_local_euler_angles(Vec3 degrees) { set_local_rotation(euler(degrees)); }
    // The same, for a writer that holds the parent's known world pose (of
    // scale 1) and the world pose this local pose makes under it: that pose is
    // kept as it is, so the next read does not compose it again. Physics
    // writes every moving body this way, and the ragdoll reads them at once.
    void set_local_pose_at(Vec3 p, Quat q, Vec3 world_position, Quat world_rotation) {
        set_local_pose(p, q);
        world_position_ = world_position;
        world_rotation_ = unit_rotation(world_rotation);
        world_scale_ = local_scale_;
        world_stamp_ = stamp_;  // the newest stamp there is
        world_known_ = true;
    }

    // World position, rotation and scale in one walk of the parents.
    void world_pose(Vec3& position, Quat& rotation, Vec3& scale) const {
        ensure_world();
        position = world_position_;
        rotation = world_rotation_;
        scale = world_scale_;
    }
    Vec3 position() const {
        ensure_world();
        return world_position_;
    }
    Quat rotation() const {
        ensure_world();
        return world_rotation_;
    }
    Vec3 lossy_scale() const {
        ensure_world();
        return world_scale_;
    }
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
    std::uint64_t world_stamp() const { return world_known_ ? world_stamp_ : stamp_from_parents(); }
    std::uint64_t local_stamp() const { return stamp_; }
    // The newest stamp of any transform: unchanged means nothing moved anywhere.
    static std::uint64_t latest_stamp() { return latest_; }

private:
    friend class Object;
    // Physics and the ragdoll write and read dozens of poses a step: the
    // common paths (a pose already known, nothing below to forget) stay inline.
    void touch() {
        stamp_ = ++latest_;
        if (world_known_) forget_world();
    }
    void forget_world() const;   // this one and everything below
    void ensure_world() const {  // the kept world pose is current after this
        if (!world_known_) compose_chain();
    }
    void compose_chain() const;  // up to the nearest known parent, then down
    void compose_world() const;  // from the parent's kept pose
    std::uint64_t stamp_from_parents() const;  // world_stamp while the pose is not known

    static inline std::uint64_t latest_ = 0;  // the newest stamp handed out

    Object* owner_;
    Vec3 local_position_{0};
    Quat local_rotation_{1, 0, 0, 0};
    Vec3 local_scale_{1};
    std::uint64_t stamp_ = 0;
    // The world pose and stamp as last worked out; valid while world_known_.
    mutable Vec3 world_position_{0};
    mutable Quat world_rotation_{1, 0, 0, 0};
    mutable Vec3 world_scale_{1};
    mutable std::uint64_t world_stamp_ = 0;
    mutable bool world_known_ = false;
};

}  // namespace eng
