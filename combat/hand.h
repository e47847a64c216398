#pragma once
// Hand: the fist. Each physics step it samples its own velocity; a collision
// with another fighter's ragdoll part during the striker's attack lands a hit
// on that fighter's HitController.
#include <array>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/math/math.h"

namespace eng {
class Registry;
struct Collision;
}  // namespace eng

namespace rumble {

class HitController;
class Redirector;

class Hand : public eng::Component {
public:
    eng::Ref<Redirector> redirector;        // of the fist's root object, found on the first frame
    eng::Ref<HitController> hitController;  // redirector's hitController
    std::array<eng::Vec3, 2> velocities{};  // newest first
    eng::Vec3 oldPos{0};

    // Writing shifts the samples; reading is the mean of the two.
    eng::Vec3 Velocity() const { return (velocities[0] + velocities[1]) * 0.5f; }
    void Velocity(eng::Vec3 v) {
        velocities[1] = velocities[0];
        velocities[0] = v;
    }

protected:
    void start() override;
    void fixed_update() override;
    void on_collision_enter(const eng::Collision& collision) override;

private:
    bool sampled_ = false;  // oldPos holds a real position (the first step only seeds it)
};

void register_hand(eng::Registry& registry);

}  // namespace rumble
