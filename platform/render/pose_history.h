#pragma once
// Where every body stood at the last two physics steps, so the window can draw
// a body between them: the frame loop runs on real time while physics moves in
// fixed steps, and a body drawn at its latest step would stutter whenever two
// frames fall into one step. The drawn pose is the earlier step's, moved the
// fraction of a step the frame loop still owes towards the later one (one step
// behind at most, never a guess ahead).
//
// A body moved by hand since the step (a respawn, a teleport) is drawn where it
// is now, and so is one seen for the first time.
#include <cstdint>
#include <unordered_map>

#include "platform/core/handle.h"
#include "platform/math/math.h"

namespace eng {

class Engine;
class Object;

struct Pose {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
};

class PoseHistory {
public:
    // After each physics step: the latest poses become the earlier ones.
    void record(Engine& engine);
    // The pose to draw `body` (an object carrying a Rigidbody) at, `fraction`
    // (0..1) of a step past the earlier step; false when it has no history
    // (draw its transform as it is).
    bool drawn_pose(const Object& body, float fraction, Pose& out) const;
    void clear() { poses_.clear(); }
    std::size_t size() const { return poses_.size(); }

private:
    struct Entry {
        Pose before, after;
        bool has_before = false;
        std::uint64_t seen = 0;  // the record call that last saw it
    };
    std::unordered_map<std::uint64_t, Entry> poses_;  // by object handle; looked up, never walked in order
    std::uint64_t records_ = 0;
};

}  // namespace eng
