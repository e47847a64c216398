#pragma once
// Game time. All of it is counted by the frame loop: the headless driver feeds a
// fixed frame length, so a run is the same every time.
#include <cstdint>

namespace eng {

struct Time {
    static constexpr float kFixedStep = 0.02f;      // one physics step
    static constexpr float kMaxOwedPhysics = 0.3333f;  // at most this much physics per frame

    float delta_time = 0;           // scaled frame time; the step length inside physics hooks
    float unscaled_delta_time = 0;  // real frame time
    float fixed_delta_time = kFixedStep;
    float time_scale = 1;
    double time = 0;                // scaled game time since start
    double fixed_time = 0;          // game time of the physics steps taken
    double real_time_since_startup = 0;
    std::uint64_t frame_count = 0;
    std::uint64_t physics_steps = 0;
    bool in_physics_step = false;
};

}  // namespace eng
