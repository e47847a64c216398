#include "platform/core/transform.h"

#include <atomic>

#include "platform/core/object.h"

namespace eng {

namespace {
std::uint64_t next_stamp() {
    static std::uint64_t counter = 0;
    return ++counter;
}
}  // namespace

void Transform::touch() { stamp_ = next_stamp(); }

void Transform::set_local_position(Vec3 p) {
    local_position_ = p;
    touch();
}
void Transform::set_local_rotation(Quat q) {
    local_rotation_ = glm::normalize(q);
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

void Transform::world_pose(Vec3& position, Quat& rotation, Vec3& scale) const {
    // One walk up the chain, then compose from the root down: linear in depth.
    const Transform* chain[64];
    int n = 0;
    for (const Transform* t = this; t; t = t->parent()) {
        if (n == 64) {  // deeper than any real tree; fall back to recursion
            const Transform* p = chain[63]->parent();
            p->world_pose(position, rotation, scale);
            break;
        }
        chain[n++] = t;
    }
    if (n < 64 || !chain[63]->parent()) {
        position = Vec3(0);
        rotation = Quat(1, 0, 0, 0);
        scale = Vec3(1);
    }
    for (int i = n - 1; i >= 0; --i) {
        const Transform* t = chain[i];
        position = position + rotation * (scale * t->local_position_);
        rotation = glm::normalize(rotation * t->local_rotation_);
        scale = scale * t->local_scale_;
    }
}

Vec3 Transform::position() const {
    if (!parent()) return local_position_;
    Vec3 p, s;
    Quat r;
    world_pose(p, r, s);
    return p;
}

Quat Transform::rotation() const {
    if (!parent()) return local_rotation_;
    Vec3 p, s;
    Quat r;
    world_pose(p, r, s);
    return r;
}

Vec3 Transform::lossy_scale() const {
    if (!parent()) return local_scale_;
    Vec3 p, s;
    Quat r;
    world_pose(p, r, s);
    return s;
}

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

std::uint64_t Transform::world_stamp() const {
    std::uint64_t s = stamp_;
    for (const Transform* p = parent(); p; p = p->parent()) s = std::max(s, p->stamp_);
    return s;
}

}  // namespace eng
