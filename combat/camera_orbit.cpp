#include "combat/camera_orbit.h"

#include <cmath>

#include "combat/hit_controller.h"
#include "combat/match_face.h"
#include "platform/audio/audio_source.h"
#include "platform/camera/camera.h"
#include "platform/content/reflect.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/input/input_system.h"

namespace rumble {

namespace {
constexpr float kEasing = 0.1f;  // share of the slow-motion gap closed per frame

// The match says whether the player paused it; without a match nothing is paused.
bool game_paused(const eng::Ref<MatchFace>& match) {
    const MatchFace* m = match.get();
    return m && m->Paused();
}

// The touch controls, when the world has input at all.
bool jump_pressed() {
    eng::InputSystem* in = eng::find_input_system();
    return in && in->touch_controls().button_down("Jump");
}
// "Jump" does something only while the slow look is on: it is offered then.
void offer_jump(bool offered) {
    if (eng::InputSystem* in = eng::find_input_system()) in->touch_controls().set_offered("Jump", offered);
}
float drag() {
    eng::InputSystem* in = eng::find_input_system();
    return in ? in->touch_controls().axis("Mouse X") : 0.0f;
}

// The followed point of a fighter: under its body, at its head's height.
eng::Vec3 pivot_of(const HitController& fighter) {
    eng::Vec3 p = fighter.transform().position();
    if (const eng::Object* head = fighter.head.get()) p.y = head->transform().position().y;
    return p;
}
}  // namespace

void CameraOrbit::SetTarget(HitController* hitController) { target = hitController; }

void CameraOrbit::start() {
    eng::Camera* c = eng::Camera::main();
    cam = c ? c : get_component<eng::Camera>();
}

void CameraOrbit::update() {
    if (game_paused(match)) return;
    timeScale += (eng::clamp01(targetTimeScale) - timeScale) * kEasing;
    radius += (1 - timeScale) * 6;  // pulled back while slowed, and left there
    if (eng::Camera* c = cam.get()) c->field_of_view = 10 + 30 * timeScale;
    if (eng::AudioSource* a = audioSource.get()) a->volume = 0.3f + 0.7f * timeScale;
    if (targetTimeScale > 0.8f && secondTarget) secondTarget.reset();
    if (jump_pressed()) {
        secondTarget.reset();
        targetTimeScale = 1;
    }
    offer_jump(secondTarget || eng::clamp01(targetTimeScale) < 1);
}

void CameraOrbit::on_disable() { offer_jump(false); }

void CameraOrbit::late_update() {
    // The drag turns the goal also while paused; the camera catches up after.
    // Wrapped by the remainder, so even a long drag in one frame stays inside
    // (-360, 360).
    rotY = std::fmod(rotY + drag(), 360.0f);
    eng::Quat goal = eng::euler(rotX, rotY, 0);

    const HitController* followed = target.get();
    if (!followed) return;  // nothing to orbit until the match hands it a fighter
    eng::Vec3 pivot = pivot_of(*followed);
    if (const HitController* second = secondTarget.get()) pivot = (pivot + pivot_of(*second)) * 0.5f;
    eng::Vec3 goal_position = pivot + eng::kUp * height + goal * eng::Vec3(0, 0, -radius);

    // Scaled time: the trailing holds while paused and slows in slow motion.
    float f = eng::clamp01(eng::time().delta_time * speed);
    eng::Transform& t = transform();
    t.set_position_and_rotation(eng::lerp(t.position(), goal_position, f), eng::slerp(t.rotation(), goal, f));
}

void register_camera_orbit(eng::Registry& registry) {
    eng::reflect<CameraOrbit>(registry, "CameraOrbit")
        .field("target", &CameraOrbit::target)
        .field("speed", &CameraOrbit::speed)
        .field("radius", &CameraOrbit::radius)
        .field("height", &CameraOrbit::height)
        .field("rotX", &CameraOrbit::rotX)
        .field("targetTimeScale", &CameraOrbit::targetTimeScale)
        .field("audioSource", &CameraOrbit::audioSource);
}

}  // namespace rumble
