#include "platform/camera/virtual_camera.h"

#include "platform/camera/camera.h"
#include "platform/core/engine.h"
#include "platform/core/statics.h"

namespace eng {

namespace {
// Counts from the engine's start; its reset is registered at the first count.
std::uint64_t g_enable_counter = 0;

// Smoothstep: flat at both ends, so 0.25 gives 0.0625 * 2.5 = 0.156 and 0.5 stays 0.5.
float ease_in_out(float t) {
    t = clamp01(t);
    return t * t * (3 - 2 * t);
}
}  // namespace

void VirtualCamera::on_enable() {
    if (g_enable_counter == 0) on_reset_statics("eng::VirtualCamera", [] { g_enable_counter = 0; });
    enabled_order_ = ++g_enable_counter;
}

VirtualCamera* VirtualCamera::live() {
    if (!Engine::has_current()) return nullptr;
    VirtualCamera* best = nullptr;
    Engine::current().track<VirtualCamera>().for_each_active([&](VirtualCamera& v) {
        if (!best || v.priority > best->priority ||
            (v.priority == best->priority && v.enabled_order_ > best->enabled_order_))
            best = &v;
    });
    return best;
}

bool VirtualCamera::is_live() const { return live() == this; }

void CameraBrain::on_enable() {
    current_.reset();  // the next frame starts a blend from wherever the camera is
}

void CameraBrain::late_update() {
    VirtualCamera* shot = VirtualCamera::live();
    Camera* cam = get_component<Camera>();
    if (!shot) {
        current_.reset();
        return;
    }
    Transform& t = transform();
    if (current_.get() != shot) {
        current_ = shot;
        blend_elapsed_ = 0;
        from_position_ = t.position();
        from_rotation_ = t.rotation();
        from_fov_ = cam ? cam->field_of_view : 0;
    }
    blend_elapsed_ += time().delta_time;  // this frame counts: a blend of one frame's length ends in it
    const Transform& goal = shot->transform();
    // Past blend_time the clamp holds f at 1, which pins the camera to the shot; testing for zero
    // first avoids dividing by it.
    float f = blend_time > 0 ? ease_in_out(blend_elapsed_ / blend_time) : 1.0f;
    t.set_position_and_rotation(lerp(from_position_, goal.position(), f), slerp(from_rotation_, goal.rotation(), f));
    if (cam && shot->field_of_view > 0) cam->field_of_view = lerp(from_fov_, shot->field_of_view, f);
}

}  // namespace eng
