#pragma once
// Vectors, quaternions and angles with the engine's numeric rules. GLM does the
// arithmetic; this header fixes the conventions the game code relies on:
//   - a vector of length <= 1e-5 normalises to zero (never NaN);
//   - angles the game sees are in degrees; Euler angles apply Z, then X, then Y
//     (roll, pitch, yaw), Y up, forward is +Z, right is +X;
//   - signed angles are measured around an axis, positive counter-clockwise
//     when looking down the axis (so +Y turns +Z towards +X: a right turn).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kNormaliseEpsilon = 1e-5f;

inline const Vec3 kUp{0, 1, 0};
inline const Vec3 kForward{0, 0, 1};
inline const Vec3 kRight{1, 0, 0};

inline Quat identity_quat() { return Quat(1, 0, 0, 0); }

inline float length(Vec3 v) { return glm::length(v); }
inline float length(Vec2 v) { return glm::length(v); }
inline float distance(Vec3 a, Vec3 b) { return glm::length(a - b); }
inline float dot(Vec3 a, Vec3 b) { return glm::dot(a, b); }
inline Vec3 cross(Vec3 a, Vec3 b) { return glm::cross(a, b); }

inline Vec3 normalized(Vec3 v) {
    float l = glm::length(v);
    return l > kNormaliseEpsilon ? v / l : Vec3(0);
}
inline Vec2 normalized(Vec2 v) {
    float l = glm::length(v);
    return l > kNormaliseEpsilon ? v / l : Vec2(0);
}

// A rotation of unit length: as it is when it already is one to within a few
// float steps (a product of unit rotations always is, near enough), else
// normalised. Poses are composed dozens of times a step, and a square root and
// a division on each were most of their cost; a rotation kept this way never
// strays further than kUnitRotationSlack from unit length, so it cannot drift.
inline constexpr float kUnitRotationSlack = 2e-6f;
inline Quat unit_rotation(Quat q) {
    const float d = q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z;
    if (std::fabs(d - 1.0f) <= kUnitRotationSlack) return q;
    return glm::normalize(q);
}

inline float clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }
inline float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
inline Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * clamp01(t); }
inline float move_towards(float cur, float target, float max_delta) {
    if (std::fabs(target - cur) <= max_delta) return target;
    return cur + (target > cur ? max_delta : -max_delta);
}
inline Vec3 move_towards(Vec3 cur, Vec3 target, float max_delta) {
    Vec3 d = target - cur;
    float l = glm::length(d);
    if (l <= max_delta || l == 0.0f) return target;
    return cur + d / l * max_delta;
}

// Unsigned angle between two vectors in degrees, 0..180; 0 when either is ~zero.
float angle(Vec3 from, Vec3 to);
// Signed angle from `from` to `to` around `axis`, degrees, -180..180.
float signed_angle(Vec3 from, Vec3 to, Vec3 axis);
// Vector projected onto the plane with the given normal.
Vec3 project_on_plane(Vec3 v, Vec3 normal);

// Rotation looking along `forward` with `up` kept as near vertical as it can be;
// identity when forward is ~zero.
Quat look_rotation(Vec3 forward, Vec3 up = Vec3(0, 1, 0));
Quat angle_axis(float degrees, Vec3 axis);
// Euler angles in degrees (x pitch, y yaw, z roll), applied Z, X, Y.
Quat euler(Vec3 degrees);
Quat euler(float x, float y, float z);
// Back to degrees, each in 0..360.
Vec3 euler_angles(Quat q);
// Spherical interpolation with t clamped to 0..1, the short way round.
Quat slerp(Quat a, Quat b, float t);
// Angle between two rotations in degrees.
float angle(Quat a, Quat b);
Quat rotate_towards(Quat from, Quat to, float max_degrees);
// Shortest difference between two angles in degrees, -180..180.
float delta_angle(float a, float b);

inline Vec3 rotate(Quat q, Vec3 v) { return q * v; }

}  // namespace eng
