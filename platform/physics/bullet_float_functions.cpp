// Bullet's own float functions, ours.
//
// Bullet (built in single precision: Debian's shared libraries natively, our
// build of Debian's source in the browser) calls the C library's sinf, cosf,
// sincosf, acosf, asinf, atan2f and powf in its solver and its integration of
// rotations; glibc's and musl's answers differ in the last bit for some
// arguments, and a match parts from there. Defined here, in the program:
//   - natively the executable's definitions come first in the dynamic
//     linker's lookup, so Bullet's shared libraries call these (the link
//     exports every symbol a shared library on the line refers to);
//   - in the browser everything is linked statically and an object's
//     definition wins over the C library archive's member.
// sqrtf and fmodf are exact in every C library and stay theirs. What else in
// the process calls these float functions gets ours too: they keep the C
// functions' special values and are within one float step.
#include "platform/math/portable_math.h"

extern "C" {

float sinf(float x) { return eng::sin(x); }
float cosf(float x) { return eng::cos(x); }
void sincosf(float x, float* s, float* c) { eng::sincos(x, s, c); }
float acosf(float x) { return eng::acos(x); }
float asinf(float x) { return eng::asin(x); }
float atan2f(float y, float x) { return eng::atan2(y, x); }
float powf(float x, float y) { return eng::pow(x, y); }

}  // extern "C"

namespace eng::physics_detail {

// Called where the world is made, so the linker always takes this file from
// the physics library (nothing else names it: the definitions above replace
// functions the program would otherwise take from the C library).
void link_float_functions() {}

}  // namespace eng::physics_detail
