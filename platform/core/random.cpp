#include "platform/core/random.h"

#include "platform/core/engine.h"

namespace eng {

// PCG32 (O'Neill): small, fast and statistically sound.
void Random::set_seed(std::uint64_t seed) {
    state_ = 0;
    inc_ = (seed << 1u) | 1u;
    next_u32();
    state_ += seed;
    next_u32();
}

std::uint32_t Random::next_u32() {
    std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float Random::value() {
    // 24 bits over 2^24 - 1 steps reaches both 0 and 1 exactly.
    return static_cast<float>(next_u32() >> 8) / 16777215.0f;
}

float Random::range(float min, float max) {
    if (max < min) return min;
    const float t = value();
    // min + (max - min) * 1 may round below max: the highest draw is max exactly.
    if (t >= 1.0f) return max;
    float v = min + (max - min) * t;
    return v > max ? max : v;
}

int Random::range(int min, int max) {
    if (max <= min) return min;
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    // Rejection keeps every value equally likely.
    std::uint32_t limit = UINT32_MAX - (UINT32_MAX % span);
    std::uint32_t r;
    do r = next_u32();
    while (r >= limit);
    return static_cast<int>(static_cast<std::int64_t>(min) + r % span);
}

Random& random() { return Engine::current().random(); }

}  // namespace eng
