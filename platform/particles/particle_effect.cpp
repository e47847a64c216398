/*
 * Tracks a particle effect as a list of ages plus an emission clock. Each frame update passes the
 * scaled time step to simulate, which ages and removes old particles before emitting new ones, so
 * newcomers start at age 0. Emission and playing are separate states: a stopped effect keeps
 * playing until its last particle expires.
 */
#include "platform/particles/particle_effect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"

namespace eng {

std::vector<ParticleEffect*> ParticleEffect::children() const {
    std::vector<ParticleEffect*> out;
    for (auto& child : object().children())
        for (ParticleEffect* e : child->get_components_in_children<ParticleEffect>()) out.push_back(e);
    return out;
}

void ParticleEffect::on_enable() {
    // Only this effect: children on their own objects get their own on_enable.
    if (play_on_awake) play(false);
}

void ParticleEffect::update() { simulate(eng::time().delta_time); }

void ParticleEffect::play(bool with_children) {
    // An effect still emitting is left alone; one that is only draining restarts its cycle and
    // keeps its old particles.
    if (!playing_ || !emitting_) {
        time_ = 0;
        owed_ = 0;
        playing_ = emitting_ = true;
        emit(burst);
    }
    // The children are told false because the list already holds the deeper effects, which would
    // otherwise be visited repeatedly.
    if (with_children)
        for (ParticleEffect* c : children()) c->play(false);
}

void ParticleEffect::stop(bool with_children, bool clear_particles) {
    emitting_ = false;
    if (clear_particles) ages_.clear();
    playing_ = !ages_.empty();
    if (with_children)
        for (ParticleEffect* c : children()) c->stop(false, clear_particles);
}

void ParticleEffect::clear(bool with_children) {
    ages_.clear();
    if (!emitting_) playing_ = false;
    if (with_children)
        for (ParticleEffect* c : children()) c->clear(false);
}

bool ParticleEffect::is_alive(bool with_children) const {
    if (emitting_ || !ages_.empty()) return true;
    if (!with_children) return false;
    for (ParticleEffect* c : children())
        if (c->is_alive(false)) return true;
    return false;
}

void ParticleEffect::emit(int n) {
    int room = std::max(0, max_particles - static_cast<int>(ages_.size()));
    // Appending at the end keeps ages_ ordered oldest first; particles beyond max_particles are
    // dropped, not postponed.
    ages_.insert(ages_.end(), static_cast<std::size_t>(std::min(n, room)), 0.0f);
}

void ParticleEffect::simulate(float dt) {
    if (dt <= 0) return;
    for (float& a : ages_) a += dt;
    ages_.erase(std::remove_if(ages_.begin(), ages_.end(), [this](float a) { return a >= lifetime; }), ages_.end());
    if (emitting_) {
        float left = dt;
        while (left > 0) {
            float span = std::min(left, std::max(0.0f, duration - time_));
            // At rate 10 a step of 0.25 s owes 2.5 particles: two are emitted and 0.5 carries
            // over.
            owed_ += rate * span;
            int n = static_cast<int>(std::floor(owed_));
            owed_ -= static_cast<float>(n);
            emit(n);
            time_ += span;
            left -= span;
            if (time_ < duration) break;
            if (!looping) {
                emitting_ = false;
                break;
            }
            // A step may cross cycles: with duration 1, time 0.9 and dt 0.25, 0.1 s ends this
            // cycle and 0.15 s goes to the next.
            time_ = 0;  // next cycle
            emit(burst);
            // Without this break, span stays 0 and left never shrinks, so the loop would not end.
            if (duration <= 0) break;  // a zero-length loop emits its burst once a frame
        }
    }
    if (!emitting_ && ages_.empty()) playing_ = false;
}

}  // namespace eng
