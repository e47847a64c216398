// The seeded random source: the same seed gives the same draws; a float range
// includes both of its ends; an int range never returns its upper end.
#include "platform/core/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/core/engine.h"

using namespace eng;

namespace {

struct Draws {
    std::vector<std::uint32_t> raw;
    std::vector<float> values, floats;
    std::vector<int> ints;
    bool operator==(const Draws&) const = default;
};

Draws draw(Random& r, int n) {
    Draws d;
    for (int i = 0; i < n; ++i) {
        d.raw.push_back(r.next_u32());
        d.values.push_back(r.value());
        d.floats.push_back(r.range(-3.5f, 12.25f));
        d.ints.push_back(r.range(-7, 1000));
    }
    return d;
}

TEST(Random, TheSameSeedGivesTheSameDraws) {
    Random a(12345), b(12345), other(12346);
    const Draws da = draw(a, 500);
    EXPECT_EQ(da, draw(b, 500));
    EXPECT_NE(da.raw, draw(other, 500).raw);

    a.set_seed(12345);  // a fresh start
    EXPECT_EQ(draw(a, 500), da);
}

TEST(Random, TheEngineSourceIsSeededFromItsConfig) {
    Draws expected;
    {
        Random r(777);
        expected = draw(r, 100);
    }
    Engine engine(EngineConfig{777});
    EXPECT_EQ(&eng::random(), &engine.random());
    EXPECT_EQ(draw(eng::random(), 100), expected);
}

// value() maps 24 random bits onto [0, 1] with both ends reachable. These seeds
// were found by search: the draw after `skip` others is the lowest (highest)
// value. If the generator or its seeding changes, every match changes too: find
// new seeds then (any seed whose draw is 0 or 1 will do).
struct EndDraw {
    std::uint64_t seed;
    int skip;
};
constexpr EndDraw kDrawsZero{421233, 2};
constexpr EndDraw kDrawsOne{565496, 3};

Random at(EndDraw e) {
    Random r(e.seed);
    for (int i = 0; i < e.skip; ++i) r.next_u32();
    return r;
}

TEST(Random, ValueReachesBothZeroAndOne) {
    Random lo = at(kDrawsZero), hi = at(kDrawsOne);
    EXPECT_EQ(lo.value(), 0.0f);
    EXPECT_EQ(hi.value(), 1.0f);
}

class FloatRangeEnds : public ::testing::TestWithParam<std::pair<float, float>> {};

// The lowest draw gives exactly min and the highest exactly max, also for ends
// whose difference rounds (max - min + min is not always max in floats).
TEST_P(FloatRangeEnds, TheLowestAndHighestDrawsGiveExactlyTheEnds) {
    const auto [min, max] = GetParam();
    {
        Random probe = at(kDrawsOne);
        ASSERT_EQ(probe.value(), 1.0f) << "the generator changed: find new seeds for kDrawsOne";
    }
    Random lo = at(kDrawsZero), hi = at(kDrawsOne);
    EXPECT_EQ(lo.range(min, max), min);
    EXPECT_EQ(hi.range(min, max), max);

    Random r(99);
    for (int i = 0; i < 2000; ++i) {
        float v = r.range(min, max);
        ASSERT_GE(v, min);
        ASSERT_LE(v, max);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FloatRangeEnds,
                         ::testing::Values(std::pair{0.0f, 1.0f}, std::pair{0.1f, 0.7f}, std::pair{-3.3f, 7.9f},
                                           std::pair{-1.0f, -0.5f}, std::pair{1e-3f, 1e5f},
                                           std::pair{2.2f, 9.1f}, std::pair{-1e6f, 3.3f},
                                           std::pair{0.3f, 0.3f}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// Over a range of two neighbouring floats, many draws give both and nothing else.
TEST(Random, AFloatRangeOfTwoValuesGivesBoth) {
    const float lo = 1.0f, hi = std::nextafter(1.0f, 2.0f);
    Random r(5);
    int n_lo = 0, n_hi = 0;
    for (int i = 0; i < 1000; ++i) {
        float v = r.range(lo, hi);
        ASSERT_TRUE(v == lo || v == hi) << v;
        (v == lo ? n_lo : n_hi)++;
    }
    EXPECT_GT(n_lo, 0);
    EXPECT_GT(n_hi, 0);
}

TEST(Random, AFloatRangeWithMaxBelowMinGivesMin) {
    Random r(1);
    EXPECT_EQ(r.range(3.0f, 2.0f), 3.0f);
}

// Integer ranges: every value of [min, max) comes up, about equally often, and
// max never does.
struct IntCase {
    int min, max;
};
void PrintTo(const IntCase& c, std::ostream* os) { *os << "[" << c.min << ", " << c.max << ")"; }

class IntRange : public ::testing::TestWithParam<IntCase> {};

TEST_P(IntRange, EveryValueBelowTheUpperEndAndNeverIt) {
    const auto [min, max] = GetParam();
    const int span = max - min;
    const int per_value = 400;
    Random r(2024);
    std::map<int, int> seen;
    for (int i = 0; i < span * per_value; ++i) {
        int v = r.range(min, max);
        ASSERT_GE(v, min);
        ASSERT_LT(v, max);
        ++seen[v];
    }
    ASSERT_EQ(static_cast<int>(seen.size()), span);
    for (auto [v, n] : seen) {
        EXPECT_GT(n, per_value * 3 / 4) << v;
        EXPECT_LT(n, per_value * 5 / 4) << v;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, IntRange,
                         ::testing::Values(IntCase{0, 1}, IntCase{0, 2}, IntCase{0, 3}, IntCase{-2, 2},
                                           IntCase{10, 17}, IntCase{-100, -90}),
                         [](const auto& info) {
                             auto n = [](int v) { return v < 0 ? "m" + std::to_string(-v) : std::to_string(v); };
                             return "From" + n(info.param.min) + "To" + n(info.param.max);
                         });

TEST(Random, AnEmptyOrReversedIntRangeGivesMin) {
    Random r(3);
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(5, 4), 5);
}

TEST(Random, TheWidestIntRangeStaysInside) {
    Random r(4);
    bool negative = false, positive = false;
    for (int i = 0; i < 10000; ++i) {
        int v = r.range(INT_MIN, INT_MAX);
        ASSERT_NE(v, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

}  // namespace
