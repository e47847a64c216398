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

Vec3 Transform::position() const {
    const Transform* p = parent();
    if (!p) return local_position_;
    return p->transform_point(local_position_);
}

Quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? glm::normalize(p->rotation() * local_rotation_) : local_rotation_;
}

Vec3 Transform::lossy_scale() const {
    const Transform* p = parent();
    return p ? p->lossy_scale() * local_scale_ : local_scale_;
}

Vec3 Transform::transform_point(Vec3 local) const {
    return position() + rotation() * (lossy_scale() * local);
}

Vec3 Transform::inverse_transform_point(Vec3 world) const {
    Vec3 s = lossy_scale();
    Vec3 d = glm::inverse(rotation()) * (world - position());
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
