#include "platform/math/portable_math.h"

// Built with -ffp-contract=off (platform/math/CMakeLists.txt): a fused
// multiply-add would round once where the other build rounds twice.
// std::sqrt is IEEE's correctly rounded square root, the same everywhere.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace eng {
namespace {

constexpr double kPiD = 0x1.921fb54442d18p+1;
constexpr double kHalfPiD = 0x1.921fb54442d18p+0;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
// pi/2 in two parts: the first 33 bits (so n * kHalfPi1 is exact for
// n < 2^20) and the rest.
constexpr double kHalfPi1 = 0x1.921fb544p+0;
constexpr double kHalfPi1Tail = 0x1.0b4611a626331p-34;
constexpr double kSqrt2 = 0x1.6a09e667f3bcdp+0;
constexpr double kLog2E = 0x1.71547652b82fep+0;
// ln 2 in two parts: 32 bits (n * kLn2Hi exact for |n| < 2^21) and the rest.
constexpr double kLn2Hi = 0x1.62e42fee00000p-1;
constexpr double kLn2Lo = 0x1.a39ef35793c76p-33;

// 2/pi to 256 bits after the point, behind one word of zeros so a bit window
// may start before the point (scripted with exact integer arithmetic: Machin's
// formula for pi to 120 digits, floor(2^256 * 2 / pi)).
constexpr std::uint32_t kTwoOverPiBits[9] = {0x00000000, 0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0,
                                             0xDB629599, 0x3C439041, 0xFE5163AB, 0xDEBBC561};

std::uint32_t bits_of(float x) {
    std::uint32_t u;
    std::memcpy(&u, &x, sizeof u);
    return u;
}
std::uint64_t bits_of(double x) {
    std::uint64_t u;
    std::memcpy(&u, &x, sizeof u);
    return u;
}
double double_of(std::uint64_t u) {
    double x;
    std::memcpy(&x, &u, sizeof x);
    return x;
}
bool is_nan(float x) { return (bits_of(x) & 0x7fffffffu) > 0x7f800000u; }
bool is_inf(float x) { return (bits_of(x) & 0x7fffffffu) == 0x7f800000u; }
bool negative(float x) { return (bits_of(x) >> 31) != 0; }
float nan_f() { return std::numeric_limits<float>::quiet_NaN(); }
float inf_f() { return std::numeric_limits<float>::infinity(); }

// The nearest integer (ties to even) for |y| < 2^51, by the rounding of the
// addition itself.
double round_to_int(double y) {
    constexpr double kShift = 0x1.8p52;
    return (y + kShift) - kShift;
}

// The one rounding of a float result; out of range is infinity, not a cast
// the language leaves undefined.
float to_float(double v) {
    constexpr double kMax = static_cast<double>(std::numeric_limits<float>::max());
    if (v > kMax) {
        // Beyond the largest float by less than half a step still rounds to it.
        return v < kMax + 0x1p103 ? std::numeric_limits<float>::max() : inf_f();
    }
    if (v < -kMax) return v > -kMax - 0x1p103 ? -std::numeric_limits<float>::max() : -inf_f();
    return static_cast<float>(v);
}

// 2^n as a double for -1022 <= n <= 1023.
double pow2(int n) { return double_of(static_cast<std::uint64_t>(n + 1023) << 52); }

// ---- sine and cosine ------------------------------------------------------

// sin and cos of |r| <= pi/4 (a hair more after reduction): Taylor series
// to r^11 and r^12, whose first dropped terms are below 2^-36 of the result,
// far below the float step the result is rounded to.
double sin_kernel(double r) {
    const double z = r * r;
    double p = -1.0 / 39916800.0;  // -1/11!
    p = p * z + 1.0 / 362880.0;
    p = p * z - 1.0 / 5040.0;
    p = p * z + 1.0 / 120.0;
    p = p * z - 1.0 / 6.0;
    return r + r * z * p;
}
double cos_kernel(double r) {
    const double z = r * r;
    double p = -1.0 / 479001600.0;  // -1/12! (of 1 - z p)
    p = p * z + 1.0 / 3628800.0;
    p = p * z - 1.0 / 40320.0;
    p = p * z + 1.0 / 720.0;
    p = p * z - 1.0 / 24.0;
    p = p * z + 0.5;
    return 1.0 - z * p;
}

struct Reduced {
    double r;   // x - q * pi/2, |r| <= about pi/4
    unsigned q; // quadrant, mod 4
};

// The bits of 2/pi from bit `pos` on (bit j weighs 2^-j; bits at j <= 0 are 0).
std::uint32_t two_over_pi_window(int pos) {
    const int b = pos + 31;
    const int w = b / 32, o = b % 32;
    const std::uint64_t both = (static_cast<std::uint64_t>(kTwoOverPiBits[w]) << 32) | kTwoOverPiBits[w + 1];
    return static_cast<std::uint32_t>(both >> (32 - o));
}

// x = q * pi/2 + r for finite x. Below 2^20 by two-part pi/2 (exact first
// product); above by the bits of 2/pi themselves: x = m * 2^e with m a 24-bit
// integer, and x * 2/pi mod 4 needs only the 96 bits of 2/pi from 2^(e-1) on.
Reduced reduce(float xf) {
    const double x = xf;
    if (std::fabs(x) < 0x1p20) {
        const double n = round_to_int(x * kTwoOverPi);
        const double r = (x - n * kHalfPi1) - n * kHalfPi1Tail;
        return {r, static_cast<unsigned>(static_cast<std::int64_t>(n)) & 3u};
    }
    const std::uint32_t u = bits_of(xf) & 0x7fffffffu;
    const std::uint64_t m = (u & 0x7fffffu) | 0x800000u;
    const int e = static_cast<int>(u >> 23) - 150;
    const int s = e - 2;  // bits of 2/pi at j <= s add whole multiples of 4
    const std::uint64_t p2 = two_over_pi_window(s + 1), p1 = two_over_pi_window(s + 33),
                        p0 = two_over_pi_window(s + 65);
    const std::uint64_t t0 = m * p0;
    const std::uint64_t t1 = m * p1 + (t0 >> 32);
    const std::uint64_t t2 = m * p2 + (t1 >> 32);
    const auto r2 = static_cast<std::uint32_t>(t2), r1 = static_cast<std::uint32_t>(t1),
               r0 = static_cast<std::uint32_t>(t0);
    unsigned q = r2 >> 30;
    double f = static_cast<double>(r2 & 0x3fffffffu) * 0x1p-30 + static_cast<double>(r1) * 0x1p-62 +
               static_cast<double>(r0) * 0x1p-94;
    if (f >= 0.5) {
        f -= 1.0;
        q += 1;
    }
    double r = f * kHalfPiD;
    if (xf < 0) {
        r = -r;
        q = 0u - q;
    }
    return {r, q & 3u};
}

double sin_of(const Reduced& a) {
    switch (a.q) {
        case 0: return sin_kernel(a.r);
        case 1: return cos_kernel(a.r);
        case 2: return -sin_kernel(a.r);
        default: return -cos_kernel(a.r);
    }
}
double cos_of(const Reduced& a) {
    switch (a.q) {
        case 0: return cos_kernel(a.r);
        case 1: return -sin_kernel(a.r);
        case 2: return -cos_kernel(a.r);
        default: return sin_kernel(a.r);
    }
}

// ---- arc tangent ----------------------------------------------------------

// atan(num / den) for num, den >= 0 (not both 0), in double, with a single
// division: past 1 as pi/2 - atan(den / num); then t = num / den in 0..1 is
// taken about the nearest of c = tan(k pi/16), k = 1..4, as atan(c) +
// atan(u), u = (t - c) / (1 + t c) = (num - c den) / (den + c num), so |u| <=
// tan(pi/32) (below tan(pi/32), c = 0: u = t, exact for tiny t); then the
// series to u^9, whose first dropped term is below 2^-37 of the result.
struct AtanCentre {
    double bound;  // tan((2k - 1) pi/32): from here on this centre is nearest
    double tan, angle;
};
constexpr AtanCentre kAtanCentres[4] = {
    {0x1.936bb8c5b2da2p-4, 0x1.975f5e0553158p-3, 0x1.921fb54442d18p-3},
    {0x1.36a08355c63dcp-2, 0x1.a827999fcef32p-2, 0x1.921fb54442d18p-2},
    {0x1.11ab7190834ebp-1, 0x1.561b82ab7f990p-1, 0x1.2d97c7f3321d2p-1},
    {0x1.a43002ae4284fp-1, 0x1.0p+0, 0x1.921fb54442d18p-1},
};

double atan_ratio(double num, double den) {
    const bool inverted = num > den;
    if (inverted) {
        const double t = num;
        num = den;
        den = t;
    }
    double u, base = 0.0;
    int k = -1;
    for (int i = 3; i >= 0; --i) {
        if (num > den * kAtanCentres[i].bound) {
            k = i;
            break;
        }
    }
    if (k < 0) {
        u = num / den;
    } else {
        const double c = kAtanCentres[k].tan;
        u = (num - c * den) / (den + c * num);
        base = kAtanCentres[k].angle;
    }
    const double z = u * u;
    double p = 1.0 / 9.0;
    p = p * z - 1.0 / 7.0;
    p = p * z + 1.0 / 5.0;
    p = p * z - 1.0 / 3.0;
    const double a = base + (u + u * z * p);
    return inverted ? kHalfPiD - a : a;
}

// 2^(j/16), j = 0..15 (to the nearest double).
constexpr double kExp2Sixteenths[16] = {
    0x1.0000000000000p+0, 0x1.0b5586cf9890fp+0, 0x1.172b83c7d517bp+0, 0x1.2387a6e756238p+0,
    0x1.306fe0a31b715p+0, 0x1.3dea64c123422p+0, 0x1.4bfdad5362a27p+0, 0x1.5ab07dd485429p+0,
    0x1.6a09e667f3bcdp+0, 0x1.7a11473eb0187p+0, 0x1.8ace5422aa0dbp+0, 0x1.9c49182a3f090p+0,
    0x1.ae89f995ad3adp+0, 0x1.c199bdd85529cp+0, 0x1.d5818dcfba487p+0, 0x1.ea4afa2a490dap+0,
};

// 2^n for a result that may fall below the normal doubles (exact above them).
double scale(double p, int n) {
    if (n > 1023) return p * pow2(1023) * pow2(n - 1023);
    if (n < -1022) return p * pow2(-1022) * pow2(n + 1022);
    return p * pow2(n);
}

// e^x for the double overload: 2^n e^r, n the nearest integer to x / ln2,
// |r| <= about ln2/2, e^r by its series to r^14 (the first dropped term below
// 2^-60).
double exp_double(double x) {
    if (x != x) return x;
    if (x > 709.782712893384) return std::numeric_limits<double>::infinity();
    if (x < -745.2) return 0.0;
    const double n = round_to_int(x * kLog2E);
    const double r = (x - n * kLn2Hi) - n * kLn2Lo;
    double p = 1.0 / 87178291200.0;  // 1/14!
    p = p * r + 1.0 / 6227020800.0;
    p = p * r + 1.0 / 479001600.0;
    p = p * r + 1.0 / 39916800.0;
    p = p * r + 1.0 / 3628800.0;
    p = p * r + 1.0 / 362880.0;
    p = p * r + 1.0 / 40320.0;
    p = p * r + 1.0 / 5040.0;
    p = p * r + 1.0 / 720.0;
    p = p * r + 1.0 / 120.0;
    p = p * r + 1.0 / 24.0;
    p = p * r + 1.0 / 6.0;
    p = p * r + 0.5;
    p = p * r + 1.0;
    p = p * r + 1.0;
    return scale(p, static_cast<int>(n));
}

// e^x where a float is made of it: 2^(n/16) e^r, n the nearest integer to
// 16 x / ln2, |r| <= ln2/32, 2^(n/16) = 2^m 2^(j/16) from the table, e^r by
// its series to r^5 (the first dropped term below 2^-42).
double exp_for_float(double x) {
    if (x != x) return x;
    if (x > 709.782712893384) return std::numeric_limits<double>::infinity();
    if (x < -745.2) return 0.0;
    const double n = round_to_int(x * (16 * kLog2E));
    const double r = (x - n * (kLn2Hi / 16)) - n * (kLn2Lo / 16);
    double p = 1.0 / 120.0;
    p = p * r + 1.0 / 24.0;
    p = p * r + 1.0 / 6.0;
    p = p * r + 0.5;
    p = p * r + 1.0;
    p = p * r + 1.0;
    const int ni = static_cast<int>(n);
    const int j = ni & 15;
    return scale(p * kExp2Sixteenths[j], (ni - j) / 16);
}

// ln x = k ln2 + ln m, 1/sqrt2 < m <= sqrt2, ln m = 2 atanh(s), s = (m - 1) /
// (m + 1), |s| <= 0.172: the series to s^23 for the double overload (the first
// dropped term below 2^-60 of the result), to s^15 where a float is made of it
// (below 2^-44, enough for pow's y ln x to keep a float's worth).
double log_reduced(double x, bool for_float) {
    if (x != x) return x;
    if (x < 0) return std::numeric_limits<double>::quiet_NaN();
    if (x == 0) return -std::numeric_limits<double>::infinity();
    if (x == std::numeric_limits<double>::infinity()) return x;
    int k = 0;
    if (x < 0x1p-1022) {
        x *= 0x1p54;
        k = -54;
    }
    std::uint64_t u = bits_of(x);
    k += static_cast<int>(u >> 52) - 1023;
    double m = double_of((u & 0x000fffffffffffffull) | 0x3ff0000000000000ull);  // 1 <= m < 2
    if (m > kSqrt2) {
        m *= 0.5;
        k += 1;
    }
    const double s = (m - 1.0) / (m + 1.0);
    const double z = s * s;
    double p = 0;  // the float path starts at 1/15
    if (!for_float) {
        p = 1.0 / 23.0;
        p = p * z + 1.0 / 21.0;
        p = p * z + 1.0 / 19.0;
        p = p * z + 1.0 / 17.0;
    }
    p = p * z + 1.0 / 15.0;
    p = p * z + 1.0 / 13.0;
    p = p * z + 1.0 / 11.0;
    p = p * z + 1.0 / 9.0;
    p = p * z + 1.0 / 7.0;
    p = p * z + 1.0 / 5.0;
    p = p * z + 1.0 / 3.0;
    const double log_m = 2.0 * s + 2.0 * s * z * p;
    const double kd = k;
    return (kd * kLn2Hi + (kd * kLn2Lo + log_m));
}

bool is_integer(double y) { return std::fabs(y) >= 0x1p52 || round_to_int(y) == y; }
bool is_odd_integer(double y) {
    if (std::fabs(y) >= 0x1p53 || round_to_int(y) != y) return false;
    return (static_cast<std::int64_t>(y) & 1) != 0;
}

}  // namespace

float sin(float x) {
    if (is_nan(x) || is_inf(x)) return nan_f();
    if (x == 0) return x;  // keeps the sign of a zero
    return static_cast<float>(sin_of(reduce(x)));
}

float cos(float x) {
    if (is_nan(x) || is_inf(x)) return nan_f();
    return static_cast<float>(cos_of(reduce(x)));
}

void sincos(float x, float* s, float* c) {
    if (is_nan(x) || is_inf(x)) {
        *s = *c = nan_f();
        return;
    }
    const Reduced a = reduce(x);
    *s = x == 0 ? x : static_cast<float>(sin_of(a));
    *c = static_cast<float>(cos_of(a));
}

float atan(float x) {
    if (is_nan(x)) return x;
    if (is_inf(x)) return static_cast<float>(negative(x) ? -kHalfPiD : kHalfPiD);
    const double a = atan_ratio(std::fabs(static_cast<double>(x)), 1.0);
    return static_cast<float>(negative(x) ? -a : a);
}

float atan2(float y, float x) {
    if (is_nan(x) || is_nan(y)) return nan_f();
    const bool ny = negative(y), nx = negative(x);
    double a;
    if (y == 0) {
        a = nx ? kPiD : 0.0;
    } else if (is_inf(y)) {
        a = is_inf(x) ? (nx ? 3 * kPiD / 4 : kPiD / 4) : kHalfPiD;
    } else if (is_inf(x)) {
        a = nx ? kPiD : 0.0;
    } else if (x == 0) {
        a = kHalfPiD;
    } else {
        a = atan_ratio(std::fabs(static_cast<double>(y)), std::fabs(static_cast<double>(x)));
        if (nx) a = kPiD - a;
    }
    return static_cast<float>(ny ? -a : a);
}

float asin(float x) {
    if (is_nan(x)) return x;
    const double d = std::fabs(static_cast<double>(x));
    if (d > 1.0) return nan_f();
    const double c = std::sqrt((1.0 - d) * (1.0 + d));
    const double a = atan_ratio(d, c);  // pi/2 at |x| = 1
    return static_cast<float>(negative(x) ? -a : a);
}

float acos(float x) {
    if (is_nan(x)) return x;
    const double d = x;
    if (std::fabs(d) > 1.0) return nan_f();
    const double s = std::sqrt((1.0 - d) * (1.0 + d));
    if (d == 0.0) return static_cast<float>(kHalfPiD);
    const double a = atan_ratio(s, std::fabs(d));
    return static_cast<float>(d < 0 ? kPiD - a : a);
}

float exp(float x) {
    if (is_nan(x)) return x;
    return to_float(exp_for_float(x));
}

float log(float x) {
    if (is_nan(x)) return x;
    if (x < 0) return nan_f();
    return to_float(log_reduced(x, true));
}

float pow(float x, float y) {
    if (y == 0 || x == 1.0f) return 1.0f;
    if (is_nan(x) || is_nan(y)) return nan_f();
    const double dx = x, dy = y;
    if (y == 2.0f) return x * x;  // exact ties as the multiplication rounds them
    if (is_inf(y)) {
        const double ax = std::fabs(dx);
        if (ax == 1.0) return 1.0f;
        return (ax < 1.0) == (y < 0) ? inf_f() : 0.0f;
    }
    const bool odd = is_odd_integer(dy);
    if (x == 0 || is_inf(x)) {
        // 0^y and inf^y: zero or infinity, signed for an odd integer y.
        const bool big = (x == 0) == (y < 0);
        const float v = big ? inf_f() : 0.0f;
        return odd && negative(x) ? -v : v;
    }
    if (x < 0 && !is_integer(dy)) return nan_f();
    const double r = exp_for_float(dy * log_reduced(std::fabs(dx), true));
    return to_float(x < 0 && odd ? -r : r);
}

double exp(double x) { return exp_double(x); }
double log(double x) { return log_reduced(x, false); }

}  // namespace eng
