#include "platform/core/transform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"

namespace eng {

void Transform::forget_world() const {
    // A pose is only ever known with its parent's known, so below a forgotten
    // one everything is forgotten already.
    if (!world_known_) return;
    world_known_ = false;
    for (auto& child : owner_->children()) {
        const Transform& t = child->transform();
        if (t.world_known_) t.forget_world();
    }
}

void Transform::compose_world() const {
    const Transform* p = parent();
    if (!p) {
        world_position_ = local_position_;
        world_rotation_ = local_rotation_;
        world_scale_ = local_scale_;
        world_stamp_ = stamp_;
    } else {
        world_position_ = p->world_position_ + p->world_rotation_ * (p->world_scale_ * local_position_);
        world_rotation_ = unit_rotation(p->world_rotation_ * local_rotation_);
        world_scale_ = p->world_scale_ * local_scale_;
        world_stamp_ = std::max(stamp_, p->world_stamp_);
    }
    world_known_ = true;
}

void Transform::compose_chain() const {
    // Up to the nearest known parent, then compose down from it.
    const Transform* chain[32];
    int n = 0;
    for (const Transform* t = this; t && !t->world_known_; t = t->parent()) {
        if (n == 32) {  // deeper than any real tree: the rest first
            t->ensure_world();
            break;
        }
        chain[n++] = t;
    }
    for (int i = n - 1; i >= 0; --i) chain[i]->compose_world();
}

void Transform::set_local_position(Vec3 p) {
    local_position_ = p;
    touch();
}
void Transform::set_local_rotation(Quat q) {
    local_rotation_ = unit_rotation(q);
    touch();
}

void Transform::set_local_scale(Vec3 s) {
    local_scale_ = s;
    touch();
}

Transform* Transform::parent() const {
    Object* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

Object* Transform::find(std::string_view path) const { return owner_->find(path); }

Vec3 Transform::transform_point(Vec3 local) const {
    Vec3 p, s;
    Quat r;
    world_pose(p, r, s);
    return p + r * (s * local);
}

Vec3 Transform::inverse_transform_point(Vec3 world) const {
    Vec3 p, s;
    Quat r;
    world_pose(p, r, s);
    Vec3 d = glm::inverse(r) * (world - p);
    auto safe = [](float v, float k) { return std::fabs(k) > 1e-12f ? v / k : 0.0f; };
    return {safe(d.x, s.x), safe(d.y, s.y), safe(d.z, s.z)};
}

void Transform::set_position(Vec3 p) {
    const Transform* par = parent();
    set_local_position(par ? par->inverse_transform_point(p) : p);
}

void Transform::set_rotation(Quat q) {
    const Transform* par = parent();
    set_local_rotation(par ? glm::inverse(par->rotation()) * q : q);
}

void Transform::set_position_and_rotation(Vec3 p, Quat q) {
    set_position(p);
    set_rotation(q);
}

void Transform::look_at(Vec3 target, Vec3 up) {
    Vec3 d = target - position();
    if (length(d) > kNormaliseEpsilon) set_rotation(look_rotation(d, up));
}

std::uint64_t Transform::stamp_from_parents() const {
    // Only the stamps: up to the nearest parent whose pose is known, without
    // working out the pose (physics asks this of every body every step).
    std::uint64_t s = stamp_;
    for (const Transform* p = parent(); p; p = p->parent()) {
        if (p->world_known_) return std::max(s, p->world_stamp_);
        s = std::max(s, p->stamp_);
    }
    return s;
}

}  // namespace eng
