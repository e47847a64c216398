/*
 * Measures angles between vectors and between rotations, and builds, decomposes and blends
 * rotations on GLM types. Angles cross the interface in degrees and become radians only inside,
 * where sines, cosines and their inverses come from the engine's own functions. No state is kept;
 * near-zero vectors take an early return instead of a division.
 */
#include "platform/math/math.h"

#include "platform/math/portable_math.h"

#include <limits>

namespace eng {

float angle(Vec3 from, Vec3 to) {
    float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the ratio just past 1, where eng::acos returns NaN.
    float c = std::clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
    return eng::acos(c) * kRad2Deg;
}

float signed_angle(Vec3 from, Vec3 to, Vec3 axis) {
    float a = angle(from, to);
    float s = glm::dot(axis, glm::cross(from, to));
    // A zero triple product counts as positive, so opposite vectors give 180, not -180.
    return s < 0 ? -a : a;
}

Vec3 project_on_plane(Vec3 v, Vec3 normal) {
    float n2 = glm::dot(normal, normal);
    if (n2 < 1e-15f) return v;
    // Dividing by the squared length lets the normal have any length.
    return v - normal * (glm::dot(v, normal) / n2);
}

Quat look_rotation(Vec3 forward, Vec3 up) {
    Vec3 f = normalized(forward);
    if (f == Vec3(0)) return identity_quat();
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < kNormaliseEpsilon) {
        // Looking straight along `up`: pick any right axis perpendicular to f.
        r = glm::cross(std::fabs(f.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 0, 1), f);
    }
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: x = right, y = up, z = forward
    return glm::normalize(glm::quat_cast(m));
}

Quat angle_axis(float degrees, Vec3 axis) {
    Vec3 a = normalized(axis);
    if (a == Vec3(0)) return identity_quat();
    // As glm::angleAxis, with our sine and cosine (they reach the simulation).
    const float half = degrees * kDeg2Rad * 0.5f;
    float s, c;
    eng::sincos(half, &s, &c);
    return Quat(c, a * s);
}

Quat euler(Vec3 d) { return euler(d.x, d.y, d.z); }

Quat euler(float x, float y, float z) {
    // The rightmost factor acts first: roll, then pitch, then yaw.
    return angle_axis(y, kUp) * angle_axis(x, kRight) * angle_axis(z, kForward);
}

static float wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    // Snaps a hair under a full turn to 0, so -0.00001 does not read as almost 360.
    if (a >= 360.0f - 1e-4f) a = 0;
    return a;
}

Vec3 euler_angles(Quat q) {
    // Inverse of Y * X * Z: rotation matrix R = Ry Rx Rz.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]; R(1,2) = -sin(x)
    float sx = -m[2][1];
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = eng::asin(sx);
    float y, z;
    // Near 90 degrees of pitch cos(x) nears zero, and with it both arguments of each atan2 below.
    if (std::fabs(sx) < 0.9999f) {
        y = eng::atan2(m[2][0], m[2][2]);
        z = eng::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put all yaw in y.
        y = eng::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {wrap360(x * kRad2Deg), wrap360(y * kRad2Deg), wrap360(z * kRad2Deg)};
}

// As glm::slerp, with our arc cosine and sine.
Quat slerp(Quat a, Quat b, float t) {
    t = clamp01(t);
    Quat z = b;
    float cos_theta = glm::dot(a, b);
    // q and -q are the same rotation; flipping one takes the shorter arc.
    if (cos_theta < 0.0f) {
        z = -b;
        cos_theta = -cos_theta;
    }
    // Nearly equal rotations blend linearly, as sin(theta) would be too close to zero to divide
    // by.
    if (cos_theta > 1.0f - std::numeric_limits<float>::epsilon()) {
        const auto mix = [t](float x, float y) { return x * (1.0f - t) + y * t; };
        return glm::normalize(Quat(mix(a.w, z.w), mix(a.x, z.x), mix(a.y, z.y), mix(a.z, z.z)));
    }
    const float theta = eng::acos(cos_theta);
    return glm::normalize((eng::sin((1.0f - t) * theta) * a + eng::sin(t * theta) * z) / eng::sin(theta));
}

float angle(Quat a, Quat b) {
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    return 2.0f * eng::acos(std::min(d, 1.0f)) * kRad2Deg;
}

Quat rotate_towards(Quat from, Quat to, float max_degrees) {
    float a = angle(from, to);
    if (a <= max_degrees || a == 0.0f) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3.
    return slerp(from, to, max_degrees / a);
}

float delta_angle(float a, float b) {
    // From 350 to 10: -340, then +360 gives 20.
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

}  // namespace eng
