// The engine's numeric rules: tiny vectors normalise to zero, signed angles
// follow the right-hand rule around their axis (turning from +Z to +X around +Y
// is positive), Euler angles in degrees apply Z, then X, then Y and come back in
// 0..360, and look rotations point +Z along the forward given.
#include "platform/math/math.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

using namespace eng;

namespace {

::testing::AssertionResult Near(Vec3 got, Vec3 want, float tol = 1e-5f) {
    // A NaN component makes the distance NaN and the comparison false, so a NaN result fails here.
    if (distance(got, want) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << got.x << ", " << got.y << ", " << got.z << ") is not ("
                                         << want.x << ", " << want.y << ", " << want.z << ")";
}

// Same rotation: q and -q are one rotation.
::testing::AssertionResult SameRotation(Quat a, Quat b, float tol = 1e-4f) {
    // For unit quaternions the dot product is the cosine of half the angle between them, and fabs
    // folds q and -q together. The default tolerance asks for at least 0.9999, a half angle of
    // about 0.81 degrees, so rotations up to about 1.6 degrees apart pass.
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    if (d >= 1 - tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ by " << angle(a, b) << " degrees";
}

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A test name for a vector parameter: (10, -2.5, 0) gives "10_m2p5_0".
std::string vec_name(const ::testing::TestParamInfo<Vec3>& info) {
    // GoogleTest wants parameter names unique within a suite and made of letters, digits and
    // underscores. %g keeps six significant digits, so vectors differing only beyond those would
    // clash.
    std::string out;
    for (int i = 0; i < 3; ++i) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", info.param[i]);
        if (i) out += '_';
        // Exponents go through the same mapping: -1e-05 becomes m1em05. The cast is needed because
        // isalnum is undefined for negative char values.
        for (char* c = buf; *c; ++c) out += *c == '-' ? 'm' : *c == '.' ? 'p' : std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    }
    return out;
}

// ---- normalising --------------------------------------------------------

struct NormCase {
    const char* name;
    Vec3 v;
    bool zero;
};

// GoogleTest picks this up by argument-dependent lookup; without it a failure would print the raw
// bytes of the struct.
void PrintTo(const NormCase& c, std::ostream* os) { *os << c.name; }

class Normalise : public ::testing::TestWithParam<NormCase> {};

TEST_P(Normalise, AVectorOfLengthAtMostTheEpsilonNormalisesToZero) {
    const auto& c = GetParam();
    Vec3 n = normalized(c.v);
    ASSERT_TRUE(finite(n));
    if (c.zero) {
        EXPECT_EQ(n, Vec3(0));
    } else {
        EXPECT_NEAR(length(n), 1.0f, 1e-5f);
        // Scaling back by the length must restore the input, which checks direction too. The
        // tolerance grows with length: Large is 13e6 long and may be off by 13.
        EXPECT_TRUE(Near(n * length(c.v), c.v, 1e-6f * std::max(1.0f, length(c.v))));
    }
    // The 2D rule is the same.
    Vec2 v2(c.v.x, c.v.y);
    Vec2 n2 = normalized(v2);
    // Dropping z can change the outcome, so c.zero does not apply here: Unit is (0, 0, 1) in 3D
    // but (0, 0) in 2D.
    if (glm::length(v2) <= kNormaliseEpsilon)
        EXPECT_EQ(n2, Vec2(0));
    else
        EXPECT_NEAR(glm::length(n2), 1.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Normalise,
    ::testing::Values(NormCase{"Zero", {0, 0, 0}, true}, NormCase{"Tiny", {1e-7f, -1e-7f, 1e-7f}, true},
                      NormCase{"AtTheEpsilon", {1e-5f, 0, 0}, true},
                      NormCase{"AtTheEpsilonOnY", {0, -1e-5f, 0}, true},
                      NormCase{"JustUnderTheEpsilonDiagonal", {5.7e-6f, 5.7e-6f, 5.7e-6f}, true},
                      NormCase{"JustAboveTheEpsilon", {1.1e-5f, 0, 0}, false},
                      NormCase{"Small", {3e-5f, 4e-5f, 0}, false}, NormCase{"Unit", {0, 0, 1}, false},
                      NormCase{"Large", {3e6f, -4e6f, 12e6f}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- rotations of unit length ---------------------------------------------

// unit_rotation keeps a rotation that already is of unit length as it is (the
// same bits) and brings any other to unit length; a long chain of products
// kept this way never drifts away from it.
TEST(UnitRotation, KeepsUnitRotationsAndBringsOthersToUnitLength) {
    struct Case {
        const char* name;
        Quat q;
        bool kept;
    } cases[] = {
        {"Identity", Quat(1, 0, 0, 0), true},
        {"ATurn", angle_axis(37, normalized(Vec3(1, 2, 3))), true},
        {"Doubled", Quat(2, 0, 0, 0), false},
        {"JustTooLong", Quat(1 + 1e-5f, 0, 0, 0), false},
        {"Short", Quat(0.1f, 0.2f, -0.3f, 0.05f), false},
        {"Zero", Quat(0, 0, 0, 0), false},  // no turn at all, never NaN
    };
    for (const Case& c : cases) {
        const Quat u = unit_rotation(c.q);
        EXPECT_NEAR(glm::dot(u, u), 1.0f, kUnitRotationSlack) << c.name;
        // Compared without tolerance: a kept rotation must come back unchanged, and zero, which
        // has no direction to preserve, must become exactly the identity.
        if (c.kept) EXPECT_TRUE(u == c.q) << c.name;
        else if (glm::dot(c.q, c.q) > 0) EXPECT_TRUE(SameRotation(u, c.q)) << c.name;
        else EXPECT_TRUE(u == Quat(1, 0, 0, 0)) << c.name;
    }
    Quat chain(1, 0, 0, 0);
    const Quat step = angle_axis(0.7f, normalized(Vec3(0.3f, 1, -0.2f)));
    // The steps add up to 70000 degrees, over 194 turns. Each float product rounds a little, and
    // unit_rotation at every link stops those errors building up in the length.
    for (int i = 0; i < 100000; ++i) chain = unit_rotation(chain * step);
    EXPECT_NEAR(glm::dot(chain, chain), 1.0f, kUnitRotationSlack);
}

// ---- angles --------------------------------------------------------------

struct SignedCase {
    const char* name;
    Vec3 from, to, axis;
    float degrees;
};

void PrintTo(const SignedCase& c, std::ostream* os) { *os << c.name; }

class SignedAngle : public ::testing::TestWithParam<SignedCase> {};

TEST_P(SignedAngle, SignFollowsTheRightHandRuleAroundTheAxis) {
    const auto& c = GetParam();
    // Diagonal135Left shows both parts: the cosine between (0, 0, 1) and (-1, 0, -1) is -0.707,
    // giving 135, and their cross product (0, -1, 0) points against kUp, giving the minus. The
    // axis affects only the sign, so the unsigned angle must match in size.
    EXPECT_NEAR(signed_angle(c.from, c.to, c.axis), c.degrees, 1e-3f);
    EXPECT_NEAR(angle(c.from, c.to), std::fabs(c.degrees), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SignedAngle,
    ::testing::Values(SignedCase{"ForwardToRightAroundUpIsPositive", kForward, kRight, kUp, 90},
                      SignedCase{"RightToForwardAroundUpIsNegative", kRight, kForward, kUp, -90},
                      SignedCase{"AroundDownTheSignFlips", kForward, kRight, -kUp, -90},
                      SignedCase{"UpToForwardAroundRight", kUp, kForward, kRight, 90},
                      SignedCase{"Diagonal45", kForward, Vec3(1, 0, 1), kUp, 45},
                      SignedCase{"Diagonal135Left", kForward, Vec3(-1, 0, -1), kUp, -135},
                      SignedCase{"UnnormalisedInputs", Vec3(0, 0, 5), Vec3(-0.2f, 0, 0), kUp, -90},
                      SignedCase{"AxisNotPerpendicular", kForward, kRight, Vec3(0, 1, 0.3f), 90},
                      SignedCase{"Same", kForward, kForward, kUp, 0},
                      SignedCase{"ZeroVector", Vec3(0), kForward, kUp, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Angles, DeltaAngleIsTheShortestWay) {
    struct {
        float a, b, d;
    } cases[] = {{0, 90, 90}, {90, 0, -90}, {350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {-720, 30, 30}, {0, 540, 180}};
    // Whole turns are taken out of b - a: 350 to 10 is -340, plus 360 gives 20. An exact half turn
    // comes out positive, so 0 to 540 is 180 and not -180.
    for (auto c : cases) EXPECT_NEAR(delta_angle(c.a, c.b), c.d, 1e-4f) << c.a << " -> " << c.b;
}

// ---- Euler angles --------------------------------------------------------

// Euler angles apply roll (Z), then pitch (X), then yaw (Y).
TEST(Euler, AxesAndOrder) {
    struct {
        const char* name;
        Vec3 degrees;
        Vec3 v, expected;
    } cases[] = {
        {"yaw right", {0, 90, 0}, kForward, kRight},
        {"pitch down", {90, 0, 0}, kForward, -kUp},
        {"roll left", {0, 0, 90}, kRight, kUp},
        {"pitch then yaw", {90, 90, 0}, kForward, -kUp},
        {"pitch then yaw, right axis", {90, 90, 0}, kRight, -kForward},
        {"roll then yaw", {0, 90, 90}, kUp, kForward},
        {"roll then pitch", {90, 0, 90}, kRight, kForward},
    };
    // The right-axis case pins the order: pitch leaves +X alone and yaw then takes it to -Z. With
    // yaw first, +X would go to -Z and pitch would lift that to +Y.
    for (auto& c : cases) EXPECT_TRUE(Near(euler(c.degrees) * c.v, c.expected)) << c.name;
    EXPECT_TRUE(SameRotation(euler(10, 20, 30), euler(Vec3(10, 20, 30))));
}

// From degrees to a rotation and back: the same angles, each in 0..360.
class EulerRoundTrip : public ::testing::TestWithParam<Vec3> {};

TEST_P(EulerRoundTrip, AnglesComeBackInZeroTo360) {
    const Vec3 in = GetParam();
    const Vec3 out = euler_angles(euler(in));
    // fmod keeps the sign of its input, so negative remainders move up a turn: -10 gives 350. A
    // result rounded up to 360 still matches 0, because delta_angle ignores whole turns.
    auto wrap = [](float a) {
        a = std::fmod(a, 360.0f);
        return a < 0 ? a + 360.0f : a;
    };
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(out[i], 0.0f) << i;
        // In float, -1e-5 + 360 rounds to exactly 360, so adding a turn to negative angles is not
        // enough to meet this bound.
        EXPECT_LT(out[i], 360.0f) << i;
        float diff = std::fabs(delta_angle(out[i], wrap(in[i])));
        EXPECT_LT(diff, 1e-2f) << "axis " << i << ": " << in[i] << " came back as " << out[i];
    }
    EXPECT_TRUE(SameRotation(euler(out), euler(in)));
}

// Each pitch here lies within 90 degrees of level, counting 300 as -60. Beyond that the angles are
// ambiguous: pitch 120 is the same rotation as pitch 60 with yaw and roll both turned by 180, so
// it may come back that way.
INSTANTIATE_TEST_SUITE_P(Cases, EulerRoundTrip,
                         ::testing::Values(Vec3(0, 0, 0), Vec3(30, 0, 0), Vec3(0, 45, 0), Vec3(0, 0, 60),
                                           Vec3(10, 20, 30), Vec3(-10, -20, -30), Vec3(80, 170, 250),
                                           Vec3(-89, 359, 1), Vec3(45, 720 + 15, -45), Vec3(0, 180, 0),
                                           Vec3(300, 100, 200),
                                           // A hair below 0 wraps to 0, never to 360.
                                           Vec3(-1e-5f, -1e-5f, -1e-5f), Vec3(0, 359.99999f, 0)),
                         vec_name);

// At pitch +-90 yaw and roll turn about the same axis: the angles may differ but
// they must give the same rotation, with no NaN.
TEST(Euler, GimbalLockGivesTheSameRotation) {
    // At pitch 90 only yaw minus roll counts, so (90, 30, 20) equals (90, 10, 0); at -90 it is
    // their sum, so (-90, 30, 20) equals (-90, 50, 0). Comparing angles one by one would therefore
    // be wrong.
    for (Vec3 in : {Vec3(90, 30, 20), Vec3(-90, 30, 20), Vec3(90, 0, 0), Vec3(270, 45, 0)}) {
        const Vec3 out = euler_angles(euler(in));
        EXPECT_TRUE(finite(out));
        EXPECT_TRUE(SameRotation(euler(out), euler(in))) << in.x << " " << in.y << " " << in.z;
    }
}

// Random rotations: rotation -> angles -> rotation.
TEST(Euler, AnyRotationSurvivesARoundTrip) {
    std::uint32_t s = 12345;
    // A linear congruential generator with a fixed seed, relying on unsigned wraparound. The shift
    // drops the weak low bits and leaves 24, which a float holds exactly; dividing by 2^24 and
    // rescaling gives -1 up to but not including 1.
    auto next = [&] {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 16777216.0f * 2 - 1;
    };
    for (int i = 0; i < 500; ++i) {
        Quat q = glm::normalize(Quat(next(), next(), next(), next()));
        EXPECT_TRUE(SameRotation(euler(euler_angles(q)), q)) << i;
    }
}

// ---- look rotations ------------------------------------------------------

class LookRotation : public ::testing::TestWithParam<Vec3> {};

TEST_P(LookRotation, ForwardPointsAlongTheGivenDirectionWithUpKeptUp) {
    const Vec3 f = GetParam();
    const Quat q = look_rotation(f);
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
    EXPECT_TRUE(Near(q * kForward, normalized(f), 1e-5f));
    const Vec3 up = q * kUp;
    EXPECT_NEAR(dot(up, normalized(f)), 0, 1e-5f);
    // This needs a forward that is not vertical: looking straight up or down leaves the up vector
    // level with y at 0. Such directions belong in LookRotationEdges.
    EXPECT_GT(up.y, 0) << "up stays on the up side";
    // Right-handed: right x up = forward.
    EXPECT_TRUE(Near(cross(q * kRight, up), q * kForward, 1e-5f));
}

INSTANTIATE_TEST_SUITE_P(Cases, LookRotation,
                         ::testing::Values(kForward, kRight, -kRight, -kForward, Vec3(1, 1, 0), Vec3(0, -2, 1),
                                           Vec3(3, 0.5f, -4)),
                         vec_name);

TEST(LookRotationEdges, ForwardAlongUpOrZero) {
    EXPECT_TRUE(SameRotation(look_rotation(Vec3(0)), identity_quat()));
    // Too short to normalise, so it counts as no direction rather than as a look to the right.
    EXPECT_TRUE(SameRotation(look_rotation(Vec3(1e-6f, 0, 0)), identity_quat()));
    // A forward parallel to the up hint leaves the roll undetermined, so only finite values and
    // the forward direction are checked, not a particular rotation.
    for (Vec3 f : {kUp, -kUp, Vec3(0, 5, 0)}) {
        Quat q = look_rotation(f);
        EXPECT_TRUE(std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z));
        EXPECT_TRUE(Near(q * kForward, normalized(f), 1e-5f));
    }
    // A yaw of 90 degrees looks right.
    EXPECT_TRUE(SameRotation(look_rotation(kRight), euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(look_rotation(Vec3(0, 0, 1), Vec3(1, 0, 0)), euler(0, 0, -90)));
}

// ---- interpolation ---------------------------------------------------------

TEST(Slerp, ClampsAndGoesTheShortWay) {
    const Quat a = euler(0, 10, 0), b = euler(0, 350, 0);
    // 350 is 10 degrees left of zero, so the short way from a to b is 20 degrees through the
    // identity. The long way would have its middle at 180.
    EXPECT_TRUE(SameRotation(slerp(a, b, 0.5f), identity_quat()));
    EXPECT_TRUE(SameRotation(slerp(a, -b, 0.5f), identity_quat()));  // -b is b
    // Without clamping, t = -1 would run on to a yaw of 30 and t = 2 to -30.
    EXPECT_TRUE(SameRotation(slerp(a, b, -1), a));
    EXPECT_TRUE(SameRotation(slerp(a, b, 2), b));
    EXPECT_NEAR(angle(a, b), 20, 1e-2f);
    EXPECT_TRUE(SameRotation(rotate_towards(a, b, 5), euler(0, 5, 0)));
    EXPECT_TRUE(SameRotation(rotate_towards(a, b, 50), b));
}

TEST(Scalars, LerpClampsAndMoveTowardsStops) {
    EXPECT_EQ(lerp(2.0f, 4.0f, 0.5f), 3.0f);
    EXPECT_EQ(lerp(2.0f, 4.0f, 2.0f), 4.0f);
    EXPECT_EQ(lerp(2.0f, 4.0f, -1.0f), 2.0f);
    EXPECT_EQ(move_towards(0.0f, 1.0f, 0.3f), 0.3f);
    // Only 0.1 is left, less than the step, so the target itself is returned.
    EXPECT_EQ(move_towards(0.9f, 1.0f, 0.3f), 1.0f);
    EXPECT_EQ(move_towards(0.0f, -1.0f, 0.3f), -0.3f);
    EXPECT_TRUE(Near(move_towards(Vec3(0), Vec3(3, 4, 0), 1), Vec3(0.6f, 0.8f, 0)));
    // The normal has length 2, so the projection must divide by its squared length: 4 / 4 = 1
    // times (0, 2, 0) is removed. Treated as a unit normal, y would end at -6.
    EXPECT_TRUE(Near(project_on_plane(Vec3(1, 2, 3), Vec3(0, 2, 0)), Vec3(1, 0, 3)));
}

}  // namespace
