/*
 * Keeps a marker above a fighter's head, turned to the main camera, with one colour object shown
 * per team. The head is looked up once at start, and without it the per-frame update does nothing.
 * Colour changes arrive separately and need no head.
 */
#include "combat/lookatcamera.h"

#include "combat/hit_controller.h"
#include "platform/camera/camera.h"
#include "platform/content/reflect.h"
#include "platform/core/object.h"

namespace rumble {

namespace {
const eng::Vec3 kAboveHead{0, 0.5f, 0};
}

void lookatcamera::start() {
    if (auto* hc = object().get_component_in_parent<HitController>(true)) HeadTr = hc->head;
    if (!HeadTr) return;
    transform().set_position(HeadTr->transform().position() + kAboveHead);
    transform().set_rotation(eng::identity_quat());
}

void lookatcamera::late_update() {
    if (!HeadTr) return;
    const eng::Vec3 at = HeadTr->transform().position() + kAboveHead;
    transform().set_position(at);
    const eng::Camera* cam = eng::Camera::main();
    if (!cam) return;
    const eng::Vec3 to_camera = eng::normalized(cam->transform().position() - at);
    // A zero vector gives no direction to look along, so the marker keeps its last rotation.
    if (to_camera != eng::Vec3(0)) transform().set_rotation(eng::look_rotation(to_camera, eng::kUp));
}

void lookatcamera::UpdateTeamColour(int x) {
    // Teams are 1..n; a neutral fighter (0) keeps the look the marker has.
    if (x < 1 || x > static_cast<int>(TeamColourGOs.size())) return;
    // Hiding the whole set first leaves at most one colour on: x = 2 shows entry 1.
    for (auto& go : TeamColourGOs)
        if (go) go->set_active(false);
    if (auto& shown = TeamColourGOs[static_cast<std::size_t>(x - 1)]) shown->set_active(true);
}

void register_lookatcamera(eng::Registry& registry) {
    eng::reflect<lookatcamera>(registry, "lookatcamera")
        .field("TeamColourGOs", &lookatcamera::TeamColourGOs)
        .method("UpdateTeamColour", &lookatcamera::UpdateTeamColour);
}

}  // namespace rumble
