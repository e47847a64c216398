/*
 * Reads key poses and events of animation clips from JSON, checks them and samples bone poses at a
 * normalised time. The decoders fill keys that hold many bones each; tracks() regroups them once
 * into one track per bone, and sample() interpolates within a track. problem() has to accept the
 * clip before sampling, because the interpolation relies on strictly rising key times within 0..1.
 */
#include "platform/animation/clip.h"

#include <algorithm>
#include <cmath>

namespace eng {

void Codec<BoneKey>::decode(const json& j, BoneKey& out, DecodeContext& ctx) {
    if (!j.is_object()) ctx.fail_type(expected(), j);
    out = {};
    for (auto& [k, v] : j.items()) {
        auto s = ctx.at(k);
        if (k == "rotation") {
            Quat q;
            Codec<Quat>::decode(v, q, ctx);
            // Set only when the JSON names it, so tracks() can tell a bone without a rotation key
            // from one keyed to some default.
            out.rotation = q;
        } else if (k == "position") {
            Vec3 p;
            Codec<Vec3>::decode(v, p, ctx);
            out.position = p;
        } else {
            ctx.fail("\"rotation\" or \"position\" of the bone");
        }
    }
}

void Codec<ClipKey>::decode(const json& j, ClipKey& out, DecodeContext& ctx) {
    if (!j.is_object()) ctx.fail_type(expected(), j);
    out = {};
    for (auto& [k, v] : j.items()) {
        auto s = ctx.at(k);
        if (k == "time") {
            Codec<float>::decode(v, out.time, ctx);
        } else if (k == "bones") {
            if (!v.is_object()) ctx.fail_type("an object of bone name: pose", v);
            for (auto& [bone, pose] : v.items()) {
                auto b = ctx.at(bone);
                Codec<BoneKey>::decode(pose, out.bones[bone], ctx);
            }
        } else {
            ctx.fail("\"time\" or \"bones\" of the key pose");
        }
    }
}

void Codec<ClipEvent>::decode(const json& j, ClipEvent& out, DecodeContext& ctx) {
    if (!j.is_object()) ctx.fail_type(expected(), j);
    out = {};
    for (auto& [k, v] : j.items()) {
        auto s = ctx.at(k);
        if (k == "time") {
            Codec<float>::decode(v, out.time, ctx);
        } else if (k == "function") {
            Codec<std::string>::decode(v, out.function, ctx);
        } else if (k == "int") {
            Codec<int>::decode(v, out.int_parameter, ctx);
            // Keeps an explicit "int": 0 apart from an event that gives no number.
            out.has_int_parameter = true;
        } else {
            ctx.fail("\"time\", \"function\" or \"int\" of the event");
        }
    }
}

std::string AnimationClip::problem() const {
    // Written as a negation so that a NaN length is refused too. The text returned says what was
    // expected; an empty one means the clip is fine.
    if (!(length > 0)) return "a length above 0 seconds";
    // Below the allowed range, so a first key at time 0 passes the rising test.
    float last = -1;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        float t = keys[i].time;
        if (t < 0 || t > 1) return "key " + std::to_string(i) + ": a time within 0..1 (normalised)";
        if (t <= last) return "key " + std::to_string(i) + ": a time after the key before it";
        last = t;
    }
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (events[i].time < 0 || events[i].time > 1) return "event " + std::to_string(i) + ": a time within 0..1";
        if (events[i].function.empty()) return "event " + std::to_string(i) + ": the name of the method to call";
    }
    return {};
}

const std::vector<BoneTrack>& AnimationClip::tracks() const {
    // Built on the first call and kept: once built_ is set, changes to keys no longer reach the
    // tracks here.
    if (built_) return tracks_;
    std::map<std::string, BoneTrack> by_name;  // sorted: a fixed track order
    for (const ClipKey& k : keys)
        for (auto& [bone, pose] : k.bones) {
            BoneTrack& t = by_name[bone];
            t.bone = bone;
            // Rotations and positions get separate key lists, so a key pose that leaves one out is
            // bridged by its neighbours. A bone with neither still gets a track, with both lists
            // empty.
            if (pose.rotation) t.rotations.push_back({k.time, *pose.rotation});
            if (pose.position) t.positions.push_back({k.time, *pose.position});
        }
    for (auto& [n, t] : by_name) tracks_.push_back(std::move(t));
    built_ = true;
    return tracks_;
}

namespace {
// Finds the keys around t and the fraction between them. For a loop, the last
// key leads back into the first one a whole play later.
template <class V, class Mix>
V sample_keys(const std::vector<std::pair<float, V>>& keys, float t, bool loop, Mix mix) {
    if (keys.size() == 1) return keys[0].second;
    if (t <= keys.front().first) {
        if (!loop) return keys.front().second;
        const auto& a = keys.back();
        const auto& b = keys.front();
        // The gap across the loop seam. With keys at 0.2 and 0.9 it is 0.3, so t = 0.1 gives (1.1
        // - 0.9) / 0.3, about 0.67 of the way to the first key. Keys at exactly 0 and 1 leave no
        // gap, and fraction 0 then yields the last key.
        float span = b.first + 1 - a.first;
        return mix(a.second, b.second, span > 0 ? (t + 1 - a.first) / span : 0.0f);
    }
    if (t >= keys.back().first) {
        if (!loop) return keys.back().second;
        const auto& a = keys.back();
        const auto& b = keys.front();
        float span = b.first + 1 - a.first;
        return mix(a.second, b.second, span > 0 ? (t - a.first) / span : 0.0f);
    }
    // t lies strictly between the first and last key here, so the key found has one before it, and
    // their times differ.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const auto& k) { return x < k.first; });
    const auto& b = *it;
    const auto& a = *(it - 1);
    return mix(a.second, b.second, (t - a.first) / (b.first - a.first));
}
}  // namespace

// `track` is an index into tracks() and isn't range-checked. A has_ flag left false tells the
// caller that the track has no keys of that kind.
BoneSample AnimationClip::sample(std::size_t track, float t, bool loop) const {
    const BoneTrack& tr = tracks()[track];
    BoneSample s;
    if (!tr.rotations.empty()) {
        s.rotation = sample_keys(tr.rotations, t, loop, [](Quat a, Quat b, float f) { return eng::slerp(a, b, f); });
        s.has_rotation = true;
    }
    if (!tr.positions.empty()) {
        s.position = sample_keys(tr.positions, t, loop, [](Vec3 a, Vec3 b, float f) { return eng::lerp(a, b, f); });
        s.has_position = true;
    }
    return s;
}

}  // namespace eng
