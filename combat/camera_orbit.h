#pragma once
// CameraOrbit: the fight camera. It orbits the followed fighter at a fixed
// pitch around a point at head height, turns with the "Mouse X" drag, and
// eases towards its goal by speed x scaled frame time, so it trails smoothly
// and holds still while the game is paused. It also has a slow-motion look
// (narrower view, pulled-back orbit, quieter audio) driven by targetTimeScale.
// "Jump" ends that look; the touch controls offer it only while the look is
// on (or a second fighter is framed) and this camera runs.
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace eng {
class AudioSource;
class Camera;
class Registry;
}  // namespace eng

namespace rumble {

class HitController;
class MatchFace;

class CameraOrbit : public eng::Component {
public:
    eng::Ref<HitController> target;
    eng::Ref<HitController> secondTarget;  // not offered to content
    // The match, handed over with the target at the spawn; it says whether the
    // game is paused (without one it never is). Not offered to content.
    eng::Ref<MatchFace> match;
    float speed = 1;
    float radius = 5;
    float height = 0.5f;
    float rotX = 20;
    float targetTimeScale = 1;
    eng::Ref<eng::AudioSource> audioSource;

    void SetTarget(HitController* hitController);
    float RotY() const { return rotY; }
    float CurrentTimeScale() const { return timeScale; }

protected:
    void start() override;
    void update() override;
    void late_update() override;
    void on_disable() override;

private:
    friend void register_camera_orbit(eng::Registry& registry);
    float rotY = 0;
    eng::Ref<eng::Camera> cam;
    float timeScale = 1;
};

void register_camera_orbit(eng::Registry& registry);

}  // namespace rumble
