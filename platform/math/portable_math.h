#pragma once
// The simulation's elementary functions, the same bits on every build.
//
// The C libraries disagree in the last bit: glibc's sinf is not musl's, so a
// rotation made from content's Euler angles, a heading or a joint's angle came
// out one float step apart natively and in the browser, and the two matches
// parted from there. These are our own: only IEEE-754 + - * / on doubles (no
// C library call, no fused multiply-add: the file is built with contraction
// off), polynomials we evaluate ourselves after an exact range reduction, so
// every compiler and C library gets the same result from the same argument.
//
// Float functions work in double inside and round once at the end; they are
// within one float step of the true value (almost always the nearest float)
// and keep the C functions' special values (NaN in, NaN out; signed zeros;
// infinities; the quadrant rules of atan2; pow's rules for zeros, -1 and
// infinities). The double overloads of exp and log are within a few double
// steps: for formulas computed in double and stored in float.
//
// Gameplay code and the physics use these (see platform/math/math.cpp and
// platform/physics/bullet_float_functions.cpp, which hands the same functions
// to Bullet); drawing, sound and the page may keep the C library's.

namespace eng {

float sin(float x);
float cos(float x);
void sincos(float x, float* s, float* c);
float atan(float x);
float atan2(float y, float x);
float asin(float x);
float acos(float x);
float exp(float x);
float log(float x);
float pow(float x, float y);

double exp(double x);
double log(double x);

}  // namespace eng
