#pragma once
// The ragdoll mixer: blends a fighter's animated skeleton with its physical body.
//
// Layout it expects (the fighter template):
//   <mixer's object>            main Rigidbody, animator, RagdollMixer
//     <skeleton>                animated bones, moved by the animator
//     Ragdoll                   (or anywhere under the mixer's root object)
//       Pelvis, Spine, Head ... body parts: each its own object with a Rigidbody,
//                               a collider and (all but the root) a
//                               ConfigurableJoint to the part it hangs from
//
// Each part follows the bone of the same name (or the bone `bone_map` names for
// it). The root bone is `root_part` (the pelvis). A part's place on its bone is
// the one the template gives it (the bind pose), read when the mixer wakes,
// before any animation moved a bone: a fighter made in the middle of a frame
// (inside a sequence, after the animator posed it, before the mixer's first
// step) carries its parts where the template put them, not where that first
// pose left the bones.
//
// States, asked for with begin_transition(name):
//   "default"  standing: parts are kinematic and move to the animated bone poses
//              every physics step (move_position / move_rotation), so they push
//              what they touch and report collisions with speed and contact
//              points; coming from "dead" the parts blend from where they lie to
//              the animated pose over `blend_time` seconds.
//   "dead"     limp: parts are dynamic at once, keeping their current velocity,
//              and the skeleton shows the physical pose.
//
// Collisions: the parts never collide with the mixer's own main body; joined
// parts never collide with each other; while standing, no two parts of the same
// fighter collide (they are all animated; a limp body does fold onto itself).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/math/math.h"

namespace eng {

class Object;
class Rigidbody;
class Transform;
class Collider;
class Registry;

// A part and the bone it follows, by name.
struct RagdollBoneLink {
    using IsRecord = std::true_type;
    std::string part;
    std::string bone;
};

class RagdollMixer : public Component {
public:
    // Set by content; all optional.
    Ref<Object> ragdoll;        // the "Ragdoll" object; empty: found by name under the root object
    Ref<Object> skeleton;       // root of the animated bones; empty: the mixer's object
    std::string root_part = "Pelvis";
    std::vector<RagdollBoneLink> bone_map;  // parts whose bone has another name
    float blend_time = 0.4f;    // seconds from the limp pose back to the animation
    std::string state_name = "default";  // state at start: "default" or "dead"

    // Asks for the state "dead" or "default". Unknown names are logged and ignored.
    void begin_transition(std::string_view state);
    // "default" or "dead" (the one last asked for).
    const std::string& state() const { return state_; }
    bool is_limp() const { return limp_; }
    // 0..1: how much of the animated pose the parts show (1 standing, 0 limp;
    // rising over blend_time after "default").
    float animation_weight() const { return weight_; }

    // The physical root bone (the pelvis part).
    Object* root_bone() const;
    Transform* root_bone_transform() const;
    Rigidbody* root_bone_rigidbody() const;

    // The parts, root first, in the order of the "Ragdoll" object's children.
    std::vector<Object*> parts() const;

protected:
    void awake() override;
    void start() override;
    void on_enable() override;
    void on_disable() override;
    void fixed_update() override;
    void update() override;
    void late_update() override;

private:
    struct Part {
        // What a standing step reads and writes, together at the front.
        // What `bone`, `body` and `object` named at the last look (see resolve_links).
        Object* bone_now = nullptr;
        Rigidbody* body_now = nullptr;
        Object* object_now = nullptr;
        int parent_slot = -1;  // bone_order_ slot of the part whose bone is this bone's parent
        bool has_target = false;
        std::uint64_t target_stamp = 0;  // the bone's world stamp the target was read at
        Quat offset_rotation{1, 0, 0, 0};  // part pose in the bone's frame
        Vec3 offset_position{0};
        // Animated target (bone pose x offset) seen in the last read.
        Vec3 target_position{0};
        Quat target_rotation{1, 0, 0, 0};
        // The bone's local pose as the animation left it, put back each frame
        // before the animator runs (the mixer overwrites the bones while limp).
        Vec3 animated_local_position{0};
        Quat animated_local_rotation{1, 0, 0, 0};

        Ref<Object> object;
        Ref<Rigidbody> body;
        Ref<Object> bone;
        Quat offset_inverse{1, 0, 0, 0};   // undoes offset_rotation
        // Pose the parts had when the blend back to the animation began.
        Vec3 from_position{0};
        Quat from_rotation{1, 0, 0, 0};
        int depth = 0;  // bone depth below the skeleton root, parents first
        bool bone_overwritten = false;
    };

    // A part's pose in its bone's frame, as the template laid both out.
    struct BindOffset {
        Ref<Object> part;
        Ref<Object> bone;
        Quat rotation{1, 0, 0, 0};
        Vec3 position{0};
    };

    // The ragdoll object, or null (`quiet`: nothing logged, the field left as it is).
    Object* find_ragdoll(bool quiet);
    Object* bone_of(Object& part, Object& ragdoll);
    void record_bind_pose();
    void collect_parts();
    void resolve_links();
    // Reads the animated targets; `drive`: and sends each part to its target
    // at once (standing at full weight), in the same pass.
    void capture_targets(bool drive = false);
    void apply_collision_rules(bool on);
    void set_parts_kinematic(bool kinematic);
    void drive_parts();
    void pose_skeleton_from_parts();

    std::vector<BindOffset> bind_;  // read at awake, taken by collect_parts
    std::vector<Part> parts_;  // root first, then in the "Ragdoll" children's order
    std::vector<std::size_t> bone_order_;  // parts_ indices, shallower bones first
    // The bones' world poses as capture_targets works them out, one per
    // bone_order_ slot: a bone under another part's bone composes from it.
    struct BonePose {
        const Object* bone = nullptr;  // null: not worked out this pass
        Vec3 position{0};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1};
        std::uint64_t stamp = 0;
    };
    std::vector<BonePose> bone_poses_;
    const HandleTable* links_table_ = nullptr;  // the table and its removals at the last resolve_links
    std::uint64_t links_removals_ = 0;
    std::string state_ = "default";
    bool limp_ = false;  // state_ is "dead": asked on every step, so kept apart from the name
    float weight_ = 1;
    bool started_ = false;
    bool rules_applied_ = false;
    bool rules_standing_ = false;  // which set of ignore pairs is applied
    bool bones_overwritten_ = false;  // some part's bone_overwritten is set
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> ignored_;  // pairs this mixer set
    std::uint32_t group_ = 0;             // collision group of the standing body, from the world
    std::vector<Ref<Collider>> grouped_;  // colliders this mixer put in it
};

// Registers "RagdollMixer" and its record "RagdollBoneLink" for content.
void register_ragdoll_types(Registry& registry);

}  // namespace eng
