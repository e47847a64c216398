#pragma once
// Virtual cameras and the brain.
//
// A VirtualCamera is a shot: its object's pose (and, when set, a field of
// view). The live shot is the enabled virtual camera on an active object with
// the highest priority; among equal priorities, the one enabled last.
//
// A CameraBrain sits on a camera. While the brain is enabled and a shot is
// live, the brain puts its camera on that shot every frame after animation;
// when the live shot changes (or the brain is enabled), it eases from where the
// camera was to the new shot over `blend_time` seconds of game time, following
// the shot if it moves meanwhile. Without a live shot the camera stays put and
// whatever else drives it (a follow camera) keeps it.
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/math/math.h"

namespace eng {

class Camera;

class VirtualCamera : public Component {
public:
    int priority = 10;
    float field_of_view = 0;  // degrees; 0 keeps the camera's own

    bool is_live() const;
    static VirtualCamera* live();

protected:
    void on_enable() override;

private:
    std::uint64_t enabled_order_ = 0;
};

class CameraBrain : public Component {
public:
    float blend_time = 0.5f;  // seconds of game time; 0 cuts

    VirtualCamera* active_virtual_camera() const { return current_.get(); }
    bool is_blending() const { return current_ && blend_elapsed_ < blend_time; }

protected:
    void on_enable() override;
    void late_update() override;

private:
    Ref<VirtualCamera> current_;
    float blend_elapsed_ = 0;
    Vec3 from_position_{0};
    Quat from_rotation_{1, 0, 0, 0};
    float from_fov_ = 0;
};

}  // namespace eng
