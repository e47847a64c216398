/*
 * Ties the names used in content to members of the camera components and then registers the sky
 * material, so the strings are the contract with content files: a member can be renamed freely,
 * its string cannot.
 */
#include "platform/camera/register_camera.h"

#include "platform/camera/camera.h"
#include "platform/camera/sky.h"
#include "platform/camera/virtual_camera.h"
#include "platform/content/reflect.h"

namespace eng {

void register_camera_types(Registry& r) {
    reflect<Camera>(r, "Camera")
        .field("field_of_view", &Camera::field_of_view)
        .field("near_clip", &Camera::near_clip)
        .field("far_clip", &Camera::far_clip);
    reflect<VirtualCamera>(r, "VirtualCamera")
        .field("priority", &VirtualCamera::priority)
        .field("field_of_view", &VirtualCamera::field_of_view);
    reflect<CameraBrain>(r, "CameraBrain").field("blend_time", &CameraBrain::blend_time);
    register_sky(r);
}

}  // namespace eng
