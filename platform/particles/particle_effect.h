#pragma once
// A particle effect: emits particles for `duration` seconds of game time (again
// and again when looping), each living `lifetime` seconds. Only the count and
// the ages are simulated here; the window layer draws from them.
//
// Alive: emitting, or some particle of it still living. "Alive, counting
// children" adds every effect on active objects below it: a finished burst
// whose sparks child still flies is alive. Effects playing on awake start when
// their object becomes active (also again on each re-activation), like a
// victory effect switched on by the match.
//
// Playing, stopping and the alive test act on the child effects too unless
// told otherwise. Time is scaled game time, advanced in the frame hook.
#include <vector>

#include "platform/core/component.h"

namespace eng {

class ParticleEffect : public Component {
public:
    float duration = 1;          // seconds of one emission cycle
    bool looping = false;
    bool play_on_awake = true;
    float lifetime = 1;          // seconds each particle lives
    float rate = 10;             // particles per second while emitting
    int burst = 0;               // particles at the start of each cycle
    int max_particles = 1000;

    void play(bool with_children = true);
    // Stops emitting; particles already out live on unless `clear`.
    void stop(bool with_children = true, bool clear = false);
    void clear(bool with_children = true);

    bool is_alive(bool with_children = true) const;
    bool is_playing() const { return playing_; }
    bool is_emitting() const { return emitting_; }
    int particle_count() const { return static_cast<int>(ages_.size()); }
    float time() const { return time_; }  // into the current cycle
    // Each living particle's age in seconds, oldest first (the window draws them).
    const std::vector<float>& ages() const { return ages_; }

    // Advances by dt seconds (the frame hook does this with scaled time).
    void simulate(float dt);

protected:
    void on_enable() override;
    void update() override;

private:
    std::vector<ParticleEffect*> children() const;  // effects below this one, not itself
    void emit(int n);

    std::vector<float> ages_;
    float time_ = 0;
    float owed_ = 0;  // fraction of a particle owed by the rate
    bool playing_ = false;
    bool emitting_ = false;
};

}  // namespace eng
