// The simulation's own elementary functions: within one float step of the
// true value over every range the game and Bullet can feed them (measured
// against the C library's double functions, good to a fraction of a double
// step, so a float step of error is ours), and the C functions' answers at the
// special values (NaN, signed zeros, infinities, quadrants, pow's rules).
#include "platform/math/portable_math.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// The size of one float step at the true value v (the subnormal step below
// the normal floats).
double float_step(double v) {
    // The sign of v does not matter, and zero is accepted too: it falls into the subnormal case
    // below.
    const double a = std::fabs(v);
    // Under 2^-126 the floats stop getting finer and stay 2^-149 apart. Without this branch the
    // formula below would go on shrinking: for 2^-140 it would answer 2^-163, and a perfectly
    // rounded result would count as a huge error.
    if (a < 0x1p-126) return 0x1p-149;
    int e = 0;
    std::frexp(a, &e);  // a = f * 2^e, 0.5 <= f < 1
    // A float holds 24 significant bits, so its last bit is worth 2^(e-24). For 1.0, frexp gives
    // 0.5 and e = 1, so the step is 2^-23; for 0.75, e = 0 and the step is 2^-24.
    return std::ldexp(1.0, e - 24);
}

// One line of the error table. The name is more than a label: its first word picks the function in
// c_library, and the test looks at its "pow", "log" or "exp" prefix to decide how the arguments
// are changed after drawing. Functions of one argument ignore the second.
struct Row {
    const char* name;
    std::function<float(float, float)> ours;
    std::function<double(double, double)> truth;
    // Both ends must be positive with lo <= hi, because draw orders floats by their bits. Negative
    // arguments come from the sign flip in the test loop, which leaves the pow and log rows alone.
    float lo, hi;    // first argument, uniform between (and the same with the sign flipped)
    // A zero hi2 marks a function of one argument: nothing is drawn for it and y stays 0.
    float lo2, hi2;  // second argument for atan2 and pow
};

// The C library's float function of the same name, for the table's second
// column (printed beside ours, not judged).
float c_library(const std::string& name, float x, float y) {
    // "sin 0..pi/4" gives "sin"; a name without a space is taken whole. The tests below compare
    // the full word, so "sin" does not catch "sincos".
    const std::string f = name.substr(0, name.find(' '));
    if (f == "sin") return std::sin(x);
    if (f == "cos") return std::cos(x);
    // The two sincos rows share their first word, so the rest of the name tells them apart:
    // "sincos cosine 0..1e38" contains "cosine", "sincos sine 0..1e38" does not.
    if (f == "sincos") return name.find("cosine") != std::string::npos ? std::cos(x) : std::sin(x);
    if (f == "atan") return std::atan(x);
    if (f == "atan2") return std::atan2(x, y);
    if (f == "asin") return std::asin(x);
    if (f == "acos") return std::acos(x);
    if (f == "exp") return std::exp(x);
    if (f == "log") return std::log(x);
    // Every other name lands here, so a row for a new function needs its own branch above or its
    // second column compares against pow.
    return std::pow(x, y);
}

// Evenly spread over the floats of a range: uniform in the bits, not the value,
// so tiny and large arguments are drawn as often as the middle ones.
float draw(std::mt19937& rng, float lo, float hi) {
    // For positive floats the bit patterns, read as unsigned integers, rise in the same order as
    // the values, so a whole number drawn between the two patterns is a float between lo and hi,
    // both ends included. Each doubling holds 2^23 floats, so 1 to 2 is drawn as often as 1024 to
    // 2048. A negative lo would have a larger pattern than a positive hi and break the
    // distribution's a <= b rule.
    std::uint32_t a, b;
    std::memcpy(&a, &lo, 4);
    std::memcpy(&b, &hi, 4);
    std::uniform_int_distribution<std::uint32_t> d(a, b);
    const std::uint32_t u = d(rng);
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

// Each row takes 40000 draws and keeps only its worst error, so a bad function fails once, with
// the arguments that show it, and not thousands of times.
TEST(PortableMath, EveryRangeIsWithinOneFloatStepOfTheTrueValue) {
    // The wrappers give every function the two-argument shape Row stores, and their float
    // parameters select the float overload where a double one exists as well, as for exp and log.
    const auto s = [](float x, float) { return eng::sin(x); };
    const auto c = [](float x, float) { return eng::cos(x); };
    // sincos writes the sine through its first pointer and the cosine through its second; each
    // wrapper returns one of them, so the two results are judged in separate rows.
    const auto sc_s = [](float x, float) {
        float v, w;
        eng::sincos(x, &v, &w);
        return v;
    };
    const auto sc_c = [](float x, float) {
        float v, w;
        eng::sincos(x, &v, &w);
        return w;
    };
    const auto sd = [](double x, double) { return std::sin(x); };
    const auto cd = [](double x, double) { return std::cos(x); };
    const std::vector<Row> rows = {
        {"sin tiny", s, sd, 1e-40f, 1e-4f, 0, 0},
        {"sin 0..pi/4", s, sd, 1e-4f, 0.7853982f, 0, 0},
        {"sin 0..10", s, sd, 0.5f, 10.0f, 0, 0},
        {"sin 10..1e6 (both reductions)", s, sd, 10.0f, 1e6f, 0, 0},
        {"sin 1e6..1e38", s, sd, 1e6f, 3e38f, 0, 0},
        {"cos tiny", c, cd, 1e-40f, 1e-4f, 0, 0},
        {"cos 0..10", c, cd, 1e-4f, 10.0f, 0, 0},
        {"cos 10..1e6", c, cd, 10.0f, 1e6f, 0, 0},
        {"cos 1e6..1e38", c, cd, 1e6f, 3e38f, 0, 0},
        {"sincos sine 0..1e38", sc_s, sd, 1e-30f, 3e38f, 0, 0},
        {"sincos cosine 0..1e38", sc_c, cd, 1e-30f, 3e38f, 0, 0},
        {"atan 0..1e38", [](float x, float) { return eng::atan(x); },
         [](double x, double) { return std::atan(x); }, 1e-40f, 3e38f, 0, 0},
        {"atan2 any magnitudes", [](float y, float x) { return eng::atan2(y, x); },
         [](double y, double x) { return std::atan2(y, x); }, 1e-40f, 3e38f, 1e-40f, 3e38f},
        {"atan2 near the axes", [](float y, float x) { return eng::atan2(y, x); },
         [](double y, double x) { return std::atan2(y, x); }, 1e-6f, 1e-2f, 0.5f, 2.0f},
        {"asin 0..1", [](float x, float) { return eng::asin(x); }, [](double x, double) { return std::asin(x); },
         1e-40f, 1.0f, 0, 0},
        {"asin near 1", [](float x, float) { return eng::asin(x); }, [](double x, double) { return std::asin(x); },
         0.999f, 1.0f, 0, 0},
        {"acos 0..1", [](float x, float) { return eng::acos(x); }, [](double x, double) { return std::acos(x); },
         1e-40f, 1.0f, 0, 0},
        {"acos near 1", [](float x, float) { return eng::acos(x); }, [](double x, double) { return std::acos(x); },
         0.999f, 1.0f, 0, 0},
        {"exp -104..89", [](float x, float) { return eng::exp(x); }, [](double x, double) { return std::exp(x); },
         1e-40f, 88.7f, 0, 0},
        {"log 0..inf", [](float x, float) { return eng::log(x); }, [](double x, double) { return std::log(x); },
         1e-45f, 3e38f, 0, 0},
        {"log near 1", [](float x, float) { return eng::log(x); }, [](double x, double) { return std::log(x); },
         0.999f, 1.001f, 0, 0},
        {"pow damping-like", [](float x, float y) { return eng::pow(x, y); },
         [](double x, double y) { return std::pow(x, y); }, 0.5f, 1.0f, 1e-3f, 0.1f},
        {"pow wide", [](float x, float y) { return eng::pow(x, y); },
         [](double x, double y) { return std::pow(x, y); }, 1e-3f, 1e3f, 1e-3f, 12.0f},
    };
    // The fixed seed makes a failure repeatable. One generator serves all rows in turn, so adding
    // or moving a row changes the draws of those after it.
    std::mt19937 rng(20270104);
    std::printf("%-32s %10s %10s   (largest error in float steps)\n", "function and range", "ours", "C library");
    for (const Row& row : rows) {
        double worst = 0, worst_c = 0;
        float worst_x = 0, worst_y = 0;
        // The low two bits of i choose the signs: 0 keeps both, 1 flips x, 2 flips y, 3 flips
        // both. That gives each atan2 quadrant 10000 of the draws.
        for (int i = 0; i < 40000; ++i) {
            float x = draw(rng, row.lo, row.hi);
            float y = row.hi2 > 0 ? draw(rng, row.lo2, row.hi2) : 0.0f;
            // Domains: asin and acos take both signs, atan2 all four quadrants,
            // exp its negative side, pow's base stays positive here.
            if ((i & 1) != 0 && std::string(row.name).rfind("pow", 0) != 0 &&
                std::string(row.name).rfind("log", 0) != 0)
                x = -x;
            // This covers pow as well: its base stays positive, but half of its exponents are
            // negative.
            if ((i & 2) != 0 && row.hi2 > 0) y = -y;
            // The negative side of exp reaches further than the positive one, so it is stretched:
            // -88.7 becomes -104, where the result has sunk below the smallest subnormal float.
            // The positive side stops at 88.7, just short of float overflow.
            if (std::string(row.name).rfind("exp", 0) == 0 && x < 0) x *= 104.0f / 88.7f;
            // Widening a float to double is exact, so the truth is taken at the very argument our
            // function receives.
            const double truth = row.truth(x, y);
            const double got = row.ours(x, y);
            // A true value of zero, as for log(1) or acos(1), is left to the special-value test.
            // Rows must keep results inside the float range, since an infinite float against a
            // finite truth would count as an infinite error.
            if (std::isinf(truth) || truth == 0) continue;
            // The division turns the difference into float steps at the true value. A correctly
            // rounded result scores at most 0.5, so the limit of 1.0 leaves half a step of slack.
            const double err = std::fabs(got - truth) / float_step(truth);
            worst_c = std::max(worst_c, std::fabs(c_library(row.name, x, y) - truth) / float_step(truth));
            if (err > worst) {
                worst = err;
                worst_x = x;
                worst_y = y;
            }
        }
        std::printf("%-32s %10.4f %10.4f\n", row.name, worst, worst_c);
        EXPECT_LE(worst, 1.0) << row.name << " at (" << worst_x << ", " << worst_y << ")";
    }
}

// The C functions' own answers where the value is a rule, not an
// approximation; compared bit for bit (NaN as NaN).
TEST(PortableMath, SpecialValuesFollowTheCFunctions) {
    struct Case {
        const char* call;
        float got, want;
    };
    // Halving or quartering a float is exact here, so pi / 2 and pi / 4 are still the nearest
    // floats to those angles. Three quarters of pi is not such a scaling, so the table computes it
    // in double and rounds once.
    const float pi = static_cast<float>(M_PI);
    // Large sine and cosine arguments are written as floats and then widened, so the wanted value
    // belongs to the float really passed and not to the decimal number. In pow(4097, 2) the exact
    // 16785409 lies midway between two floats, and the wanted product rounds to the even one,
    // 16785408.
    const std::vector<Case> cases = {
        {"sin(-0)", eng::sin(-0.0f), -0.0f},
        {"sin(inf)", eng::sin(kInf), kNaN},
        {"sin(nan)", eng::sin(kNaN), kNaN},
        {"cos(0)", eng::cos(0.0f), 1.0f},
        {"cos(-inf)", eng::cos(-kInf), kNaN},
        {"sin(2^20)", eng::sin(0x1p20f), static_cast<float>(std::sin(0x1p20))},
        {"sin(-1e38)", eng::sin(-1e38f), static_cast<float>(std::sin(static_cast<double>(-1e38f)))},
        {"cos(3e38)", eng::cos(3e38f), static_cast<float>(std::cos(static_cast<double>(3e38f)))},
        {"atan(-0)", eng::atan(-0.0f), -0.0f},
        {"atan(-inf)", eng::atan(-kInf), -pi / 2},
        {"atan2(0, -0)", eng::atan2(0.0f, -0.0f), pi},
        {"atan2(-0, -0)", eng::atan2(-0.0f, -0.0f), -pi},
        {"atan2(-0, 0)", eng::atan2(-0.0f, 0.0f), -0.0f},
        {"atan2(-0, -1)", eng::atan2(-0.0f, -1.0f), -pi},
        {"atan2(1, 0)", eng::atan2(1.0f, 0.0f), pi / 2},
        {"atan2(-1, -0)", eng::atan2(-1.0f, -0.0f), -pi / 2},
        {"atan2(inf, -inf)", eng::atan2(kInf, -kInf), static_cast<float>(3 * M_PI / 4)},
        {"atan2(-inf, inf)", eng::atan2(-kInf, kInf), -pi / 4},
        {"atan2(1, -inf)", eng::atan2(1.0f, -kInf), pi},
        {"atan2(-1, inf)", eng::atan2(-1.0f, kInf), -0.0f},
        {"atan2(nan, 1)", eng::atan2(kNaN, 1.0f), kNaN},
        {"atan2(-1, -1)", eng::atan2(-1.0f, -1.0f), static_cast<float>(-3 * M_PI / 4)},
        {"asin(-0)", eng::asin(-0.0f), -0.0f},
        {"asin(-1)", eng::asin(-1.0f), -pi / 2},
        {"asin(1.0000001)", eng::asin(1.0000001f), kNaN},
        {"acos(1)", eng::acos(1.0f), 0.0f},
        {"acos(-1)", eng::acos(-1.0f), pi},
        {"acos(0)", eng::acos(0.0f), pi / 2},
        {"acos(-1.5)", eng::acos(-1.5f), kNaN},
        {"exp(-inf)", eng::exp(-kInf), 0.0f},
        {"exp(inf)", eng::exp(kInf), kInf},
        {"exp(89)", eng::exp(89.0f), kInf},
        {"exp(-104)", eng::exp(-104.0f), static_cast<float>(std::exp(-104.0))},
        {"exp(0)", eng::exp(0.0f), 1.0f},
        {"log(1)", eng::log(1.0f), 0.0f},
        {"log(0)", eng::log(0.0f), -kInf},
        {"log(-0)", eng::log(-0.0f), -kInf},
        {"log(-1)", eng::log(-1.0f), kNaN},
        {"log(inf)", eng::log(kInf), kInf},
        {"pow(nan, 0)", eng::pow(kNaN, 0.0f), 1.0f},
        {"pow(1, nan)", eng::pow(1.0f, kNaN), 1.0f},
        {"pow(2, nan)", eng::pow(2.0f, kNaN), kNaN},
        {"pow(-0, -3)", eng::pow(-0.0f, -3.0f), -kInf},
        {"pow(-0, -2)", eng::pow(-0.0f, -2.0f), kInf},
        {"pow(-0, 3)", eng::pow(-0.0f, 3.0f), -0.0f},
        {"pow(-0, 0.5)", eng::pow(-0.0f, 0.5f), 0.0f},
        {"pow(-1, inf)", eng::pow(-1.0f, kInf), 1.0f},
        {"pow(0.5, -inf)", eng::pow(0.5f, -kInf), kInf},
        {"pow(2, -inf)", eng::pow(2.0f, -kInf), 0.0f},
        {"pow(-inf, -3)", eng::pow(-kInf, -3.0f), -0.0f},
        {"pow(-inf, 3)", eng::pow(-kInf, 3.0f), -kInf},
        {"pow(-inf, 2.5)", eng::pow(-kInf, 2.5f), kInf},
        {"pow(inf, -1)", eng::pow(kInf, -1.0f), 0.0f},
        {"pow(-2, 0.5)", eng::pow(-2.0f, 0.5f), kNaN},
        {"pow(-2, 3)", eng::pow(-2.0f, 3.0f), -8.0f},
        {"pow(-2, -2)", eng::pow(-2.0f, -2.0f), 0.25f},
        {"pow(4097, 2)", eng::pow(4097.0f, 2.0f), 4097.0f * 4097.0f},
        {"pow(10, 40)", eng::pow(10.0f, 40.0f), kInf},
        {"pow(10, -50)", eng::pow(10.0f, -50.0f), 0.0f},
        {"pow(2, -149)", eng::pow(2.0f, -149.0f), 0x1p-149f},
    };
    for (const Case& c : cases) {
        // NaN equals nothing, itself included, so it needs its own check; its sign is not
        // compared.
        if (std::isnan(c.want)) {
            EXPECT_TRUE(std::isnan(c.got)) << c.call << " gave " << c.got;
        } else {
            EXPECT_EQ(c.got, c.want) << c.call;
            // -0 and 0 compare equal, so without the sign check pow(-0, 3) could return 0
            // unnoticed.
            EXPECT_EQ(std::signbit(c.got), std::signbit(c.want)) << c.call << " has the wrong sign";
        }
    }
}

// The double overloads feed formulas stored in float: a few double steps.
TEST(PortableMath, DoubleExpAndLogAreWithinAFewDoubleSteps) {
    const std::vector<double> xs = {-745.0, -700.5, -20.25, -1e-300, 0.0, 1e-12, 0.5, 1.0, 3.0, 88.0, 709.5};
    for (double x : xs) {
        const double want = std::exp(x);
        // The last term allows one smallest subnormal: at -745 the true result is itself that
        // small, and the relative term rounds to zero.
        EXPECT_LE(std::fabs(eng::exp(x) - want), 4 * std::fabs(want) * 0x1p-52 + 0x1p-1074) << "exp(" << x << ")";
    }
    const std::vector<double> ls = {1e-310, 1e-300, 0.25, 0.999999, 1.0, 1.0000001, 2.0, 10.0, 1e300};
    for (double x : ls) {
        const double want = std::log(x);
        // log(1) is 0, which leaves no relative allowance, so the fixed 2^-60 carries the check
        // there and close to 1. The list starts at 1e-310 to include a subnormal argument.
        EXPECT_LE(std::fabs(eng::log(x) - want), 4 * std::fabs(want) * 0x1p-52 + 0x1p-60) << "log(" << x << ")";
    }
    // These sit just outside the list above: 709.5 still fits a double and 710 does not, while
    // -745 gives the smallest subnormal and -746 rounds to zero.
    EXPECT_TRUE(std::isinf(eng::exp(710.0)));
    EXPECT_EQ(eng::exp(-746.0), 0.0);
    EXPECT_TRUE(std::isnan(eng::log(-1.0)));
}

}  // namespace
