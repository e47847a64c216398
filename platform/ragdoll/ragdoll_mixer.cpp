#include "platform/ragdoll/ragdoll_mixer.h"

#include <algorithm>

#include "platform/content/reflect.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/pose.h"
#include "platform/physics/rigidbody.h"

namespace eng {

namespace {

constexpr const char* kDefault = "default";
constexpr const char* kDead = "dead";

// Depth-first search by name, not entering `skip` (the ragdoll, whose parts
// carry the same names as the bones).
Object* find_named(Object& from, std::string_view name, const Object* skip) {
    for (auto& ch : from.children()) {
        if (ch.get() == skip) continue;
        if (ch->name() == name) return ch.get();
        if (Object* o = find_named(*ch, name, skip)) return o;
    }
    return nullptr;
}

int depth_below(const Object& o, const Object& top) {
    int d = 0;
    for (const Object* p = &o; p && p != &top; p = p->parent()) ++d;
    return d;
}

// The colliders that make up a body: those whose attached body it is.
std::vector<Collider*> colliders_of(Rigidbody& rb) {
    std::vector<Collider*> out;
    for (Collider* c : rb.object().get_components_in_children<Collider>(true))
        if (c->attached_rigidbody() == &rb) out.push_back(c);
    return out;
}

}  // namespace

Object* RagdollMixer::find_ragdoll(bool quiet) {
    Object* rag = ragdoll.get();
    if (!rag) {
        rag = find_named(object(), "Ragdoll", nullptr);
        if (!rag) rag = find_named(object().root(), "Ragdoll", nullptr);
        if (!quiet) ragdoll = rag;
    }
    if (!rag && !quiet)
        log().error("RagdollMixer on \"" + object().path() +
                    "\" found no object named \"Ragdoll\": put the body parts under one, or set its ragdoll field");
    return rag;
}

Object* RagdollMixer::bone_of(Object& part, Object& rag) {
    Object* bones_root = skeleton.get() ? skeleton.get() : &object();
    std::string bone_name = part.name();
    for (auto& link : bone_map)
        if (link.part == part.name()) bone_name = link.bone;
    return find_named(*bones_root, bone_name, &rag);
}

namespace {
void offset_between(const Transform& bone, const Transform& part, Quat& rotation, Vec3& position) {
    Quat inv = glm::inverse(bone.rotation());
    rotation = inv * part.rotation();
    position = inv * (part.position() - bone.position());
}
}  // namespace

// Awake comes with the object's creation, before any animation pass could pose
// the bones: what the parts and bones show now is the template's bind pose.
void RagdollMixer::awake() { record_bind_pose(); }

void RagdollMixer::record_bind_pose() {
    bind_.clear();
    Object* rag = find_ragdoll(true);
    if (!rag) return;
    for (auto& ch : rag->children()) {
        if (!ch->get_component<Rigidbody>()) continue;
        Object* bone = bone_of(*ch, *rag);
        if (!bone) continue;
        BindOffset b;
        b.part = ch.get();
        b.bone = bone;
        offset_between(bone->transform(), ch->transform(), b.rotation, b.position);
        bind_.push_back(std::move(b));
    }
}

void RagdollMixer::collect_parts() {
    parts_.clear();
    bones_overwritten_ = false;
    Object* rag = find_ragdoll(false);
    if (!rag) return;
    Object* bones_root = skeleton.get() ? skeleton.get() : &object();
    for (auto& ch : rag->children()) {
        auto* rb = ch->get_component<Rigidbody>();
        if (!rb) continue;
        Part p;
        p.object = ch.get();
        p.body = rb;
        Object* bone = bone_of(*ch, *rag);
        if (!bone) {
            std::string bone_name = ch->name();
            for (auto& link : bone_map)
                if (link.part == ch->name()) bone_name = link.bone;
            log().warning("RagdollMixer on \"" + object().path() + "\": part \"" + ch->name() +
                          "\" has no bone named \"" + bone_name + "\"; it stays where it is while standing");
        }
        p.bone = bone;
        if (bone) {
            // The bind pose read at awake; a part or bone that came since (or
            // a mixer whose fields were set after it woke) is read as it stands.
            auto bind = std::find_if(bind_.begin(), bind_.end(), [&](const BindOffset& b) {
                return b.part.get() == ch.get() && b.bone.get() == bone;
            });
            if (bind != bind_.end()) {
                p.offset_rotation = bind->rotation;
                p.offset_position = bind->position;
            } else {
                offset_between(bone->transform(), ch->transform(), p.offset_rotation, p.offset_position);
            }
            p.offset_inverse = glm::inverse(p.offset_rotation);
            p.depth = depth_below(*bone, *bones_root);
        }
        p.target_position = ch->transform().position();
        p.target_rotation = ch->transform().rotation();
        p.from_position = p.target_position;
        p.from_rotation = p.target_rotation;
        parts_.push_back(std::move(p));
    }
    auto root = std::find_if(parts_.begin(), parts_.end(), [&](const Part& p) { return p.object->name() == root_part; });
    if (root == parts_.end()) {
        if (!parts_.empty())
            log().warning("RagdollMixer on \"" + object().path() + "\": no part named \"" + root_part +
                          "\"; the first part is the root bone");
    } else {
        std::rotate(parts_.begin(), root, root + 1);
    }
    bone_order_.clear();
    for (std::size_t i = 0; i < parts_.size(); ++i)
        if (parts_[i].bone) bone_order_.push_back(i);
    std::stable_sort(bone_order_.begin(), bone_order_.end(),
                     [&](std::size_t a, std::size_t b) { return parts_[a].depth < parts_[b].depth; });
    for (std::size_t k = 0; k < bone_order_.size(); ++k) {
        Part& p = parts_[bone_order_[k]];
        const Object* up = p.bone->parent();
        for (std::size_t j = 0; j < k; ++j)
            if (parts_[bone_order_[j]].bone.get() == up) {
                p.parent_slot = int(j);
                break;
            }
    }
    bone_poses_.assign(bone_order_.size(), {});
    links_table_ = nullptr;
}

// A standing fighter reads every bone and drives every part on every step:
// the handles are looked up again only once something anywhere has gone.
void RagdollMixer::resolve_links() {
    const HandleTable& table = Installed<HandleTable>::current();
    if (&table == links_table_ && table.removals() == links_removals_) return;
    links_table_ = &table;
    links_removals_ = table.removals();
    for (Part& p : parts_) {
        p.bone_now = p.bone.get();
        p.body_now = p.body.get();
        p.object_now = p.object.get();
    }
}

void RagdollMixer::start() {
    collect_parts();
    started_ = true;
    for (Part& p : parts_)
        if (p.bone) {
            p.animated_local_position = p.bone->transform().local_position();
            p.animated_local_rotation = p.bone->transform().local_rotation();
        }
    if (state_name == kDead) {
        state_ = kDead;
        limp_ = true;
        weight_ = 0;
        set_parts_kinematic(false);
    } else {
        if (state_name != kDefault)
            log().warning("RagdollMixer on \"" + object().path() + "\": unknown state \"" + state_name +
                          "\"; the states are \"default\" and \"dead\"");
        state_ = kDefault;
        limp_ = false;
        weight_ = 1;
        set_parts_kinematic(true);
    }
    capture_targets();
    // Standing, the parts start on the bones as the animation has them now (a
    // teleport: the first step does not swing them there from the bind pose).
    if (!limp_)
        for (Part& p : parts_)
            if (Object* part = p.object.get(); part && p.has_target)
                part->transform().set_position_and_rotation(p.target_position, p.target_rotation);
    apply_collision_rules(true);
}

void RagdollMixer::on_enable() {
    if (started_) apply_collision_rules(true);
}

void RagdollMixer::on_disable() { apply_collision_rules(false); }

void RagdollMixer::set_parts_kinematic(bool kinematic) {
    for (Part& p : parts_)
        if (Rigidbody* rb = p.body.get()) rb->set_is_kinematic(kinematic);
}

// Parts never touch the fighter's own main body; joined parts never touch each
// other; standing, no two parts of this fighter touch (they follow the
// animation, and kinematic pairs would only cost time). The standing rule is
// one collision group of the parts and the main body: the broadphase meets
// those pairs every step, and a group answers without a lookup.
void RagdollMixer::apply_collision_rules(bool on) {
    PhysicsWorld* world = PhysicsWorld::current();
    if (!world) return;
    for (auto& [a, b] : ignored_)
        if (a && b) world->ignore_collision(*a, *b, false);
    ignored_.clear();
    for (auto& c : grouped_)
        if (c) world->set_collision_group(*c, 0);
    grouped_.clear();
    rules_applied_ = on;
    if (!on) return;
    rules_standing_ = !limp_;
    if (rules_standing_ && group_ == 0) group_ = world->new_collision_group();
    auto group = [&](Collider* c) {
        world->set_collision_group(*c, group_);
        grouped_.emplace_back(c);
    };
    auto ignore = [&](Collider* a, Collider* b) {
        world->ignore_collision(*a, *b, true);
        ignored_.emplace_back(a, b);
    };
    std::vector<std::vector<Collider*>> part_colliders;
    for (Part& p : parts_) part_colliders.push_back(p.body ? colliders_of(*p.body) : std::vector<Collider*>{});
    if (auto* main = get_component<Rigidbody>()) {
        std::vector<Collider*> main_colliders = colliders_of(*main);
        for (auto& list : part_colliders)
            for (Collider* a : list)
                for (Collider* b : main_colliders) ignore(a, b);
        if (rules_standing_)
            for (Collider* c : main_colliders) group(c);
    }
    auto joined = [&](std::size_t i, std::size_t j) {
        for (auto [x, y] : {std::pair{i, j}, std::pair{j, i}})
            if (Object* o = parts_[x].object.get())  // a part that went has no joints left
                for (auto* joint : o->get_components<ConfigurableJoint>())
                    if (joint->connected_body.get() == parts_[y].body.get()) return true;
        return false;
    };
    for (std::size_t i = 0; i < parts_.size(); ++i)
        for (std::size_t j = i + 1; j < parts_.size(); ++j)
            if (joined(i, j))
                for (Collider* a : part_colliders[i])
                    for (Collider* b : part_colliders[j]) ignore(a, b);
    if (rules_standing_)
        for (auto& list : part_colliders)
            for (Collider* c : list) group(c);
}

void RagdollMixer::begin_transition(std::string_view state) {
    if (state != kDead && state != kDefault) {
        log().warning("RagdollMixer on \"" + object().path() + "\": no state \"" + std::string(state) +
                      "\"; ask for \"default\" or \"dead\"");
        return;
    }
    if (!started_) {
        state_name = state_ = std::string(state);  // taken at start
        limp_ = state_ == kDead;
        return;
    }
    if (state == state_) return;
    state_ = std::string(state);
    limp_ = state_ == kDead;
    if (limp_) {
        // Limp at once: the parts keep the velocity their last animated move gave them.
        weight_ = 0;
        set_parts_kinematic(false);
    } else {
        weight_ = 0;
        for (Part& p : parts_) {
            Object* part = p.object.get();
            if (!part) continue;  // gone: nothing to blend
            WorldPose w = world_pose(part->transform());
            p.from_position = w.position;
            p.from_rotation = w.rotation;
        }
        set_parts_kinematic(true);
    }
    apply_collision_rules(true);
}

void RagdollMixer::fixed_update() {
    if (limp_) return;
    const float dt = engine().time().fixed_delta_time;
    if (weight_ < 1) weight_ = blend_time > 0 ? std::min(1.0f, weight_ + dt / blend_time) : 1.0f;
    // Bones the mixer has not written since the animation left them are read
    // fresh; otherwise the pose the animation gave them in late_update stands.
    resolve_links();
    if (!bones_overwritten_ && weight_ >= 1) {
        capture_targets(true);
        return;
    }
    if (!bones_overwritten_) capture_targets();
    drive_parts();
}

void RagdollMixer::drive_parts() {
    const float w = weight_;
    for (Part& p : parts_) {
        Rigidbody* rb = p.body_now;
        if (!rb || !p.has_target) continue;
        if (w >= 1) rb->move_pose(p.target_position, p.target_rotation);
        else rb->move_pose(glm::mix(p.from_position, p.target_position, w), slerp(p.from_rotation, p.target_rotation, w));
    }
}

void RagdollMixer::update() {
    // Give the animator back the bones as it left them, so bones it does not
    // key show the animation and not the limp pose written last frame.
    if (!bones_overwritten_) return;
    bool left = false;  // a part whose bone is gone stays marked
    for (Part& p : parts_)
        if (p.bone_overwritten) {
            if (Object* bone = p.bone.get()) {
                bone->transform().set_local_pose(p.animated_local_position, p.animated_local_rotation);
                p.bone_overwritten = false;
            } else {
                left = true;
            }
        }
    bones_overwritten_ = left;
}

void RagdollMixer::capture_targets(bool drive) {
    resolve_links();
    if (limp_) {
        // Limp, nothing follows the animation: its pose is read again once
        // "default" is asked for (no target, so no stamp to keep either).
        for (Part& p : parts_) {
            Object* bone = p.bone_now;
            if (!bone) continue;
            const Transform& t = bone->transform();
            p.animated_local_position = t.local_position();
            p.animated_local_rotation = t.local_rotation();
            p.has_target = false;
        }
        return;
    }
    // Down the bones, parents first: a bone under another part's bone composes
    // its world pose from the one just worked out, as its transform would (the
    // same sums, so the same pose), without a walk up its parents. The physics
    // step moves the main body under the skeleton every step, so the kept
    // poses of the bones are gone by the next read anyway.
    const std::size_t count = bone_order_.size();
    for (std::size_t k = 0; k < count; ++k) {
        // The bones and bodies lie wherever their objects were made: ask for
        // those of the parts a little ahead while this one is worked out.
        if (k + 2 < count) {
            const Part& ahead = parts_[bone_order_[k + 2]];
            if (ahead.bone_now) {
                const char* at = reinterpret_cast<const char*>(&ahead.bone_now->transform());
                __builtin_prefetch(at);
                __builtin_prefetch(at + 64);
                __builtin_prefetch(at + sizeof(Transform) + sizeof(void*) - 1);  // the bone's parent link
            }
            if (drive && ahead.body_now) __builtin_prefetch(ahead.body_now);
        }
        if (drive && k + 1 < count)
            if (const Rigidbody* next = parts_[bone_order_[k + 1]].body_now) next->prepare_move();
        Part& p = parts_[bone_order_[k]];
        BonePose& here = bone_poses_[k];
        Object* bone = p.bone_now;
        here.bone = bone;
        if (!bone) {  // gone: the part keeps its last target
            if (drive && p.body_now && p.has_target) p.body_now->move_pose(p.target_position, p.target_rotation);
            continue;
        }
        const Transform& t = bone->transform();
        const BonePose* up = p.parent_slot >= 0 ? &bone_poses_[std::size_t(p.parent_slot)] : nullptr;
        if (up && up->bone && up->bone == bone->parent()) {
            here.position = up->position + up->rotation * (up->scale * t.local_position());
            here.rotation = unit_rotation(up->rotation * t.local_rotation());
            here.scale = up->scale * t.local_scale();
            here.stamp = std::max(t.local_stamp(), up->stamp);
        } else {
            t.world_pose(here.position, here.rotation, here.scale);
            here.stamp = t.world_stamp();  // one read: the pose was just worked out
        }
        // Read once per pose: unchanged since the last read (the animation ran
        // before the physics step, or nothing moved it), the target stands.
        if (!p.has_target || here.stamp != p.target_stamp) {
            p.target_stamp = here.stamp;
            p.animated_local_position = t.local_position();
            p.animated_local_rotation = t.local_rotation();
            const Quat q = here.rotation;
            p.target_rotation = unit_rotation(q * p.offset_rotation);
            p.target_position = here.position + q * p.offset_position;
            p.has_target = true;
        }
        if (drive && p.body_now) p.body_now->move_pose(p.target_position, p.target_rotation);
    }
}

void RagdollMixer::pose_skeleton_from_parts() {
    resolve_links();
    // Down the bones, parents first: a bone under another part's bone is put
    // against the pose just given to that one, without a walk up its parents
    // (each bone set forgets the kept poses of those below it). The parts are
    // siblings: the first read works their parent's pose out for the rest.
    const std::size_t count = bone_order_.size();
    for (std::size_t k = 0; k < count; ++k) {
        if (k + 2 < count) {  // as in capture_targets: the next bones and parts on the way
            const Part& ahead = parts_[bone_order_[k + 2]];
            if (ahead.bone_now) __builtin_prefetch(&ahead.bone_now->transform(), 1);
            if (ahead.object_now) __builtin_prefetch(&ahead.object_now->transform());
        }
        Part& p = parts_[bone_order_[k]];
        BonePose& here = bone_poses_[k];
        Object* bone = p.bone_now;
        Object* part = p.object_now;
        here.bone = nullptr;
        if (!bone || !part) continue;
        const WorldPose w = world_pose(part->transform());
        const Quat q = unit_rotation(w.rotation * p.offset_inverse);
        const Vec3 pos = w.position - q * p.offset_position;
        Transform& t = bone->transform();
        const BonePose* up = p.parent_slot >= 0 ? &bone_poses_[std::size_t(p.parent_slot)] : nullptr;
        WorldPose parent;
        if (up && up->bone && up->bone == bone->parent()) parent = {up->position, up->rotation, up->scale};
        else if (const Transform* pt = t.parent()) parent = world_pose(*pt);
        set_world_pose_under(t, parent, pos, q);
        here.bone = bone;
        here.position = pos;
        here.rotation = q;
        here.scale = parent.scale * t.local_scale();
        p.bone_overwritten = true;
        bones_overwritten_ = true;
    }
}

void RagdollMixer::late_update() {
    if (!started_) return;
    // Standing at full weight the skeleton is left as the animation posed it,
    // so the next fixed_update reads the bones fresh: reading them here too
    // would only be read again (physics moves the body in between).
    if (!limp_ && weight_ >= 1) return;
    capture_targets();
    pose_skeleton_from_parts();
}

Object* RagdollMixer::root_bone() const { return parts_.empty() ? nullptr : parts_.front().object.get(); }
Transform* RagdollMixer::root_bone_transform() const {
    Object* o = root_bone();
    return o ? &o->transform() : nullptr;
}
Rigidbody* RagdollMixer::root_bone_rigidbody() const { return parts_.empty() ? nullptr : parts_.front().body.get(); }

std::vector<Object*> RagdollMixer::parts() const {
    std::vector<Object*> out;
    for (const Part& p : parts_)
        if (Object* o = p.object.get()) out.push_back(o);
    return out;
}

void register_ragdoll_types(Registry& r) {
    reflect_record<RagdollBoneLink>(r, "RagdollBoneLink")
        .field("part", &RagdollBoneLink::part)
        .field("bone", &RagdollBoneLink::bone);
    reflect<RagdollMixer>(r, "RagdollMixer")
        .field("ragdoll", &RagdollMixer::ragdoll)
        .field("skeleton", &RagdollMixer::skeleton)
        .field("root_part", &RagdollMixer::root_part)
        .field("bone_map", &RagdollMixer::bone_map)
        .field("blend_time", &RagdollMixer::blend_time)
        .field("state_name", &RagdollMixer::state_name);
}

}  // namespace eng
