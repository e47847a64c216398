// Bullet's float functions are the program's own: a call a shared library
// makes to sinf (Bullet's solver and integration, natively from Debian's
// shared libraries) is looked up from the program's global scope, which must
// find our definitions, not the C library's. For each function an argument
// where glibc's answer and ours differ is picked, and what the lookup finds
// must give ours.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "platform/math/portable_math.h"
#include "platform/physics/physics_world.h"

namespace {

using F1 = float (*)(float);
using F2 = float (*)(float, float);
using SinCos = void (*)(float, float*, float*);

bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct Libraries {
    void* libm = dlopen("libm.so.6", RTLD_NOW | RTLD_LOCAL);
    ~Libraries() {
        if (libm) dlclose(libm);
    }
    template <class F>
    F c_library(const char* name) const {
        return reinterpret_cast<F>(dlsym(libm, name));
    }
    template <class F>
    F seen_by_shared_libraries(const char* name) const {
        return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
    }
};

// Arguments drawn until `differ` holds, at most a million.
template <class Pred>
bool find_argument(std::mt19937& rng, float lo, float hi, float* x, float* y, Pred differ) {
    std::uniform_real_distribution<float> d(lo, hi);
    for (int i = 0; i < 1000000; ++i) {
        *x = d(rng);
        *y = d(rng);
        if (differ(*x, *y)) return true;
    }
    return false;
}

TEST(BulletFloatFunctions, SharedLibrariesFindTheProgramsDefinitions) {
    eng::PhysicsWorld world;  // the physics library's world, as the game makes it
    Libraries libs;
    ASSERT_NE(libs.libm, nullptr) << dlerror();
    std::mt19937 rng(7);
    struct One {
        const char* name;
        float (*ours)(float);
        float lo, hi;
    };
    const One ones[] = {
        {"sinf", [](float x) { return eng::sin(x); }, -4, 4},
        {"cosf", [](float x) { return eng::cos(x); }, -4, 4},
        {"asinf", [](float x) { return eng::asin(x); }, -1, 1},
        {"acosf", [](float x) { return eng::acos(x); }, -1, 1},
    };
    for (const One& f : ones) {
        const F1 glibc = libs.c_library<F1>(f.name);
        const F1 seen = libs.seen_by_shared_libraries<F1>(f.name);
        ASSERT_TRUE(glibc && seen) << f.name;
        float x = 0, unused = 0;
        ASSERT_TRUE(find_argument(rng, f.lo, f.hi, &x, &unused,
                                  [&](float a, float) { return !same_bits(glibc(a), f.ours(a)); }))
            << f.name << ": glibc's and ours never differ, so this cannot tell them apart";
        EXPECT_TRUE(same_bits(seen(x), f.ours(x))) << f.name << "(" << x << ") is the C library's";
    }
    struct Two {
        const char* name;
        float (*ours)(float, float);
        float lo, hi;
    };
    const Two twos[] = {
        {"atan2f", [](float y, float x) { return eng::atan2(y, x); }, -3, 3},
        {"powf", [](float x, float y) { return eng::pow(x, y); }, 0.01f, 3},
    };
    for (const Two& f : twos) {
        const F2 glibc = libs.c_library<F2>(f.name);
        const F2 seen = libs.seen_by_shared_libraries<F2>(f.name);
        ASSERT_TRUE(glibc && seen) << f.name;
        float x = 0, y = 0;
        ASSERT_TRUE(find_argument(rng, f.lo, f.hi, &x, &y,
                                  [&](float a, float b) { return !same_bits(glibc(a, b), f.ours(a, b)); }))
            << f.name << ": glibc's and ours never differ";
        EXPECT_TRUE(same_bits(seen(x, y), f.ours(x, y))) << f.name << "(" << x << ", " << y << ") is the C library's";
    }
    const SinCos glibc = libs.c_library<SinCos>("sincosf");
    const SinCos seen = libs.seen_by_shared_libraries<SinCos>("sincosf");
    ASSERT_TRUE(glibc && seen);
    float x = 0, unused = 0;
    ASSERT_TRUE(find_argument(rng, -4, 4, &x, &unused, [&](float a, float) {
        float s, c;
        glibc(a, &s, &c);
        return !same_bits(s, eng::sin(a)) || !same_bits(c, eng::cos(a));
    }));
    float s = 0, c = 0;
    seen(x, &s, &c);
    EXPECT_TRUE(same_bits(s, eng::sin(x)) && same_bits(c, eng::cos(x))) << "sincosf(" << x << ") is the C library's";
}

}  // namespace
