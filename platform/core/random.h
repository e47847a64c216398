#pragma once
// The one seeded random source for gameplay. Its own generator and mapping (not
// <random>'s distributions, which differ between standard libraries), so a seed
// gives the same draws everywhere.
#include <cstdint>

namespace eng {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { set_seed(seed); }
    void set_seed(std::uint64_t seed);

    std::uint32_t next_u32();
    // Uniform in [0, 1], both ends included.
    float value();
    // Uniform in [min, max], both ends included; min when max < min.
    float range(float min, float max);
    // Uniform in [min, max): the upper end excluded; min when max <= min.
    int range(int min, int max);

private:
    std::uint64_t state_ = 0;
    std::uint64_t inc_ = 0;
};

Random& random();  // the current engine's source

}  // namespace eng
