#pragma once
// A rigid body: makes its object move under physics. Its shape is the colliders
// on its object and in its children (see collider.h). Units: metres, kilograms,
// seconds; gravity 9.81 down.
//
// Its settings can change at any time; the physics world applies them before
// its next step.
//
// Who moves the object:
//   - a dynamic body writes its pose to its transform after every step;
//   - moving the transform by hand (or a parent that has no body of its own)
//     teleports the body there before the next step, keeping its velocity;
//     a parent BODY moving does not drag a dynamic child body along (a limp
//     ragdoll under a fighter's main body stays where physics puts it);
//   - a kinematic body is moved by move_position / move_rotation (it then has the
//     velocity of that move for one step, so what it hits is pushed and notices
//     report the speed) or by setting its transform (a teleport, no velocity).
#include <array>
#include <cstdint>
#include <vector>

#include "platform/content/codecs.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/math/math.h"

namespace eng {

class PhysicsWorld;
class Registry;
void register_physics_types(Registry&);
namespace physics_detail {
struct BodyState;
struct WorldImpl;
}

enum class ForceMode {
    Force,           // newtons, applied over the next step
    Acceleration,    // metres per second squared over the next step, mass ignored
    Impulse,         // newton seconds, an instant change of momentum
    VelocityChange,  // metres per second, an instant change of velocity, mass ignored
};
template <>
struct EnumNames<ForceMode> {
    static constexpr std::array names{"Force", "Acceleration", "Impulse", "VelocityChange"};
};

enum class CollisionDetection {
    Discrete,
    Continuous,  // swept against fast tunnelling: for small, fast parts (fists, hands)
};
template <>
struct EnumNames<CollisionDetection> {
    static constexpr std::array names{"Discrete", "Continuous"};
};

class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    // Settings. Each setter marks this body for the world to apply before its
    // next step (or before a query that reads it); nothing else is compared.
    float mass() const { return mass_; }  // kg, > 0
    void set_mass(float kg);
    float drag() const { return drag_; }  // linear damping per second
    void set_drag(float d);
    float angular_drag() const { return angular_drag_; }
    void set_angular_drag(float d);
    bool use_gravity() const { return use_gravity_; }
    void set_use_gravity(bool on);
    bool is_kinematic() const { return is_kinematic_; }
    void set_is_kinematic(bool on);
    // Axes 0..2 are x, y, z.
    bool freeze_position(int axis) const;
    bool freeze_rotation(int axis) const;
    void set_freeze_position(int axis, bool on);
    void set_freeze_rotation(int axis, bool on);
    CollisionDetection collision_detection() const { return collision_detection_; }
    void set_collision_detection(CollisionDetection mode);
    // Centre of mass in the object's space. Left automatic, it is the middle of
    // the colliders' shape (the shape's own centre when there is one collider).
    bool automatic_center_of_mass() const { return automatic_center_of_mass_; }
    void set_automatic_center_of_mass(bool on);
    Vec3 center_of_mass() const { return center_of_mass_; }
    void set_center_of_mass(Vec3 local);  // also turns the automatic centre off

    // Pose of the body (its object's world pose).
    Vec3 position() const;
    Quat rotation() const;
    // Teleports: no velocity from the move, contacts start fresh.
    void set_position(Vec3 p);
    void set_rotation(Quat q);
    // Kinematic bodies: move there during the next step, with the velocity that
    // takes. On a dynamic body these teleport like set_position.
    void move_position(Vec3 p);
    void move_rotation(Quat q);
    // Both at once, as move_position then move_rotation (a standing ragdoll
    // sends every part this way every step).
    void move_pose(const Vec3& p, const Quat& q);
    // A hint that move_pose comes soon: asks for the memory it writes (a
    // ragdoll calls it a few parts ahead). No effect on anything else.
    void prepare_move() const {
        if (state_) __builtin_prefetch(state_, 1);
    }

    Vec3 velocity() const;
    void set_velocity(Vec3 v);
    Vec3 angular_velocity() const;  // radians per second, world axes
    void set_angular_velocity(Vec3 w);
    // Velocity of the body at a world point (linear plus turning).
    Vec3 point_velocity(Vec3 world_point) const;
    Vec3 world_center_of_mass() const;

    // Forces and impulses act on dynamic bodies only; kinematic bodies ignore them.
    void add_force(Vec3 force, ForceMode mode = ForceMode::Force);
    void add_force_at_position(Vec3 force, Vec3 world_point, ForceMode mode = ForceMode::Force);
    void add_torque(Vec3 torque, ForceMode mode = ForceMode::Force);
    // Impulse-like: add_force_at_position(j, p, ForceMode::Impulse).

    bool is_sleeping() const;
    void wake_up();

    // Creation order among bodies; the world steps them in this order.
    std::uint64_t serial() const { return serial_; }

protected:
    void on_enable() override;
    void on_disable() override;

private:
    friend class PhysicsWorld;
    friend struct physics_detail::WorldImpl;
    friend void register_physics_types(Registry&);
    void settings_changed();
    physics_detail::BodyState* synced() const;
    physics_detail::BodyState* read_only() const;
    // set_position / set_rotation: moves the transform and teleports the
    // body, leaving the dynamic bodies below it where physics has them.
    void set_pose_by_hand(const Vec3* position, const Quat* rotation);
    void list_below();

    float mass_ = 1;
    float drag_ = 0;
    float angular_drag_ = 0.05f;
    bool use_gravity_ = true;
    bool is_kinematic_ = false;
    bool freeze_position_x_ = false, freeze_position_y_ = false, freeze_position_z_ = false;
    bool freeze_rotation_x_ = false, freeze_rotation_y_ = false, freeze_rotation_z_ = false;
    bool& freeze_flag(int axis, bool rotation);
    CollisionDetection collision_detection_ = CollisionDetection::Discrete;
    bool automatic_center_of_mass_ = true;
    Vec3 center_of_mass_{0};

    physics_detail::BodyState* state_ = nullptr;  // owned by the world while in it
    std::uint64_t serial_ = 0;
    // Kept while the body is out of the world (before its first enable, after disable).
    Vec3 velocity_{0};
    Vec3 angular_velocity_{0};

    // The first body of each object below this one, in pre-order: listed at
    // the first move by hand and again once the tree changed anywhere
    // (Object::tree_changes), never while it stands still.
    std::vector<Ref<Rigidbody>> below_;
    std::uint64_t below_listed_at_ = 0;
    bool below_listed_ = false;
    // The dynamic ones among them and their world poses, during one move by
    // hand (kept for its room).
    struct Held {
        Rigidbody* body;
        Vec3 position;
        Quat rotation;
    };
    std::vector<Held> held_;
};

}  // namespace eng
