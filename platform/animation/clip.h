#pragma once
// An animation clip: key poses of a skeleton's joints over normalised time
// (0 = start, 1 = end of one play of `length` seconds), the root motion the
// clip carries, and events that call methods by name at clip times.
//
//   {
//     "type": "AnimationClip",
//     "name": "walk",
//     "length": 1.0,
//     "root_velocity": [0, 0, 1.2],     // m/s in the body's own frame (+z ahead, +x right)
//     "root_turn": 0,                   // degrees per second, + turns right
//     "keys": [
//       {"time": 0,   "bones": {"UpperLeg.L": {"rotation": [-25, 0, 0]}, "Pelvis": {"position": [0, 0.5, 0]}}},
//       {"time": 0.5, "bones": {"UpperLeg.L": {"rotation": [25, 0, 0]}}}
//     ],
//     "events": [{"time": 0.25, "function": "FootL"}]
//   }
//
// A bone's rotation and position are local to its parent, rotations as Euler
// degrees. Each bone's own keys make its track: a key pose needs to name only
// the bones that it sets, and between its keys a bone turns by spherical
// interpolation (positions linearly). A bone the clip never names keeps the
// skeleton's rest pose while the clip plays; a bone with rotations only keeps
// its rest position. A looping play interpolates from the last key back to the
// first; a single play holds the last key.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/content/codecs.h"
#include "platform/math/math.h"

namespace eng {

struct BoneKey {
    std::optional<Quat> rotation;
    std::optional<Vec3> position;
};

struct ClipKey {
    float time = 0;  // normalised
    std::map<std::string, BoneKey> bones;
};

struct ClipEvent {
    float time = 0;        // normalised
    std::string function;  // a registered method of a component on the animator's object
    int int_parameter = 0;
    bool has_int_parameter = false;  // passes int_parameter when the method takes an int
};

// One bone's keys, as the clip's key poses give them.
struct BoneTrack {
    std::string bone;
    std::vector<std::pair<float, Quat>> rotations;
    std::vector<std::pair<float, Vec3>> positions;
};

struct BoneSample {
    Quat rotation{1, 0, 0, 0};
    Vec3 position{0};
    bool has_rotation = false;
    bool has_position = false;
};

class AnimationClip {
public:
    std::string name;
    float length = 1;  // seconds of one play
    Vec3 root_velocity{0};
    float root_turn = 0;
    std::vector<ClipKey> keys;
    std::vector<ClipEvent> events;

    // The bones this clip moves, one track each, sorted by bone name.
    const std::vector<BoneTrack>& tracks() const;
    // Samples track `i` at normalised time t (0..1).
    BoneSample sample(std::size_t track, float t, bool loop) const;

    // Why the clip cannot play, or empty: keys in time order within 0..1,
    // length above zero, events within 0..1 and naming a method.
    std::string problem() const;

private:
    mutable std::vector<BoneTrack> tracks_;
    mutable bool built_ = false;
};

template <>
struct Codec<BoneKey> {
    static std::string expected() { return "a bone pose {\"rotation\": [x, y, z], \"position\": [x, y, z]}"; }
    static void decode(const json& j, BoneKey& out, DecodeContext& ctx);
};
template <>
struct Codec<ClipEvent> {
    static std::string expected() { return "an event {\"time\": 0..1, \"function\": name, \"int\": n}"; }
    static void decode(const json& j, ClipEvent& out, DecodeContext& ctx);
};
template <>
struct Codec<ClipKey> {
    static std::string expected() { return "a key pose {\"time\": 0..1, \"bones\": {name: pose}}"; }
    static void decode(const json& j, ClipKey& out, DecodeContext& ctx);
};

}  // namespace eng
