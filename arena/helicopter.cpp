/*
 * Sways a prop with two independent chains of sequences that count frames, not seconds. The yaw
 * chain moves b and is the one that writes the body's rotation; the pitch chain only moves c,
 * which shows when the yaw chain next poses the body. Each sequence draws a fresh amplitude,
 * counts towards it and starts its partner.
 */
#include "arena/helicopter.h"

#include "platform/content/reflect.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/transform.h"
#include "platform/device/device.h"

using namespace eng;

namespace rumble {

namespace {
// At 60 frames a second, one degree takes 300 frames, or 5 seconds.
constexpr float kCountsPerDegree = 300;
constexpr float kPitchRest = 0.5f;  // seconds the pitch rests at its upper turn
}  // namespace

void Helicopter::awake() { device().set_vsync_count(1); }

// The counters survive a disable, so the sway resumes from the same pose, though both chains begin
// again with their upward half.
void Helicopter::on_enable() {
    start_sequence(Effect1());
    start_sequence(Effect3());
}

void Helicopter::on_disable() { stop_all_sequences(); }

void Helicopter::late_update() {
    if (Object* blades = Blades.get()) blades->transform().rotate({0, _bladeSpeed / 10, 0});
}

// Replaces the local rotation outright with zero roll, so a turn the prop was placed with does not
// last.
void Helicopter::pose_body() {
    transform().set_local_euler_angles({c / kCountsPerDegree, b / kCountsPerDegree, 0});
}

Sequence Helicopter::Effect1() {
    a = eng::random().range(_minrange, _maxrange);
    transform().rotate({0, a, 0});
    bool spent_frame = false;
    while (b / kCountsPerDegree < a) {
        pose_body();
        b += 1;
        spent_frame = true;
        co_await end_of_frame();
    }
    if (!spent_frame) {
        // The turn by `a` above is only ever seen when the loop wrote no pose:
        // put the body back on its counters, or an amplitude at or below 0
        // would turn it a little further at every hand-over.
        pose_body();
        co_await next_frame();
    }
    start_sequence(Effect2());
}

Sequence Helicopter::Effect2() {
    a = eng::random().range(_minrange, _maxrange);
    bool spent_frame = false;
    // With b at 600 and a new amplitude of 1, this runs 900 frames, until b is -300.
    while (b / kCountsPerDegree > -a) {
        pose_body();
        b -= 1;
        spent_frame = true;
        co_await end_of_frame();
    }
    if (!spent_frame) {
        pose_body();
        co_await next_frame();
    }
    start_sequence(Effect1());
}

Sequence Helicopter::Effect3() {
    d = eng::random().range(_minrange, _maxrange);
    while (c / kCountsPerDegree < d) {
        c += 1;
        co_await end_of_frame();
    }
    // This wait also spends time when the loop made no pass, so no spent_frame check is needed
    // here.
    co_await seconds(kPitchRest);
    start_sequence(Effect4());
}

Sequence Helicopter::Effect4() {
    d = eng::random().range(_minrange, _maxrange);
    bool spent_frame = false;
    while (c / kCountsPerDegree > -d) {
        c -= 1;
        spent_frame = true;
        co_await end_of_frame();
    }
    if (!spent_frame) co_await next_frame();
    // The partner starts before the wait below, so the pitch turns upward again without resting.
    start_sequence(Effect3());
    co_await seconds(kPitchRest);
}

void register_helicopter(Registry& registry) {
    reflect<Helicopter>(registry, "Helicopter")
        .field("Blades", &Helicopter::Blades)
        .field("_bladeSpeed", &Helicopter::_bladeSpeed)
        .field("_minrange", &Helicopter::_minrange)
        .field("_maxrange", &Helicopter::_maxrange)
        .field("a", &Helicopter::a)
        .field("b", &Helicopter::b)
        .field("c", &Helicopter::c)
        .field("d", &Helicopter::d)
        .method("Effect1", &Helicopter::Effect1)
        .method("Effect2", &Helicopter::Effect2)
        .method("Effect3", &Helicopter::Effect3)
        .method("Effect4", &Helicopter::Effect4);
}

}  // namespace rumble
