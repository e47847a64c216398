/*
 * Keeps two poses per body, keyed by handle, and blends between them for drawing. Each record()
 * shifts the later pose to the earlier one and stamps the entry with the call's number, which
 * drawn_pose() checks for freshness.
 */
#include "platform/render/pose_history.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/rigidbody.h"

namespace eng {

namespace {
std::uint64_t key_of(const Object& o) {
    auto id = o.handle_id();
    return (static_cast<std::uint64_t>(id.index) << 32) | id.generation;
}
Pose pose_of(const Object& o) { return {o.transform().position(), o.transform().rotation()}; }
bool same(const Pose& a, const Pose& b) {
    // A quaternion and its negative are the same rotation, hence the absolute dot product.
    return glm::length(a.position - b.position) < 1e-5f && std::fabs(glm::dot(a.rotation, b.rotation)) > 0.999999f;
}
}  // namespace

void PoseHistory::record(Engine& engine) {
    ++records_;
    engine.track<Rigidbody>().for_each_active([&](Rigidbody& body) {
        const Object& o = body.object();
        Entry& e = poses_[key_of(o)];
        // Both poses must come from consecutive calls. The zero test matters on call 1, where a
        // new entry's seen of 0 equals records_ - 1.
        e.has_before = e.seen == records_ - 1 && e.seen != 0;
        e.before = e.after;
        e.after = pose_of(o);
        e.seen = records_;
    });
    // Bodies gone or switched off since: forget them.
    if (poses_.size() > 2 * static_cast<std::size_t>(engine.track<Rigidbody>().size()) + 16)
        std::erase_if(poses_, [this](auto& kv) { return kv.second.seen != records_; });
}

bool PoseHistory::drawn_pose(const Object& body, float fraction, Pose& out) const {
    auto it = poses_.find(key_of(body));
    if (it == poses_.end() || it->second.seen != records_ || !it->second.has_before) return false;
    const Entry& e = it->second;
    // Moved by hand after the step: it is where it is now.
    if (!same(pose_of(body), e.after)) return false;
    // From x = 2 to x = 4, a fraction of 0.25 draws at 2.5.
    float t = clamp01(fraction);
    out.position = e.before.position + (e.after.position - e.before.position) * t;
    out.rotation = slerp(e.before.rotation, e.after.rotation, t);
    return true;
}

}  // namespace eng
