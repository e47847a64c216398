#pragma once
// FighterController: the player's fighter. The stick ("Horizontal",
// "Vertical"), taken relative to the camera's heading, sets the animator's
// "direction" and "velocity"; the stick fully up runs; "Fire1" punches (and
// chains once a punch is past its middle) or, knocked out, asks to stand up.
#include <vector>

#include "combat/char_controller.h"
#include "platform/core/handle.h"
#include "platform/math/math.h"

namespace eng {
class Animator;
class Object;
class Registry;
class Rigidbody;
}  // namespace eng

namespace rumble {

class HitController;

class FighterController : public CharController {
public:
    eng::Ref<eng::Object> target;  // look-at and facing when set (nothing sets it)
    eng::Vec3 lookAtPos{0};
    float lookAtTimer = 0;
    bool lookAt = false;
    std::vector<eng::Ref<eng::Object>> targets;  // objects tagged "Enemy"
    eng::Ref<eng::Animator> animator;
    bool isRun = false;

    void WinAnimation();
    void Die() override;
    bool HasWon() const { return Win; }

protected:
    void start() override;
    void update() override;
    void late_update() override;
    void on_animator_ik(int layer) override;

private:
    friend void register_fighter_controller(eng::Registry& registry);
    void ChangeTarget(eng::Object* newTarget);
    void FindTarget();

    eng::Vec3 inputDirection{0};
    float inputVelocity = 0;
    eng::Ref<eng::Rigidbody> rb;
    eng::Ref<HitController> hitController;
    eng::Ref<eng::Object> cam;
    float findTargetTimer = 0;
    bool isFocused = false;
    bool Win = false;
};

void register_fighter_controller(eng::Registry& registry);

}  // namespace rumble
