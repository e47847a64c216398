#include "platform/render/view.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/camera/camera.h"
#include "platform/camera/sky.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace eng {

Mat4 view_matrix(Vec3 position, Quat rotation) {
    // Eye space: x right, y up, looking down -z. The camera's forward is +Z.
    Mat4 camera_to_world = glm::translate(Mat4(1), position) * glm::mat4_cast(rotation);
    // Negates z after the inverse: a point 10 units ahead of the camera, at z = 10, lands at z =
    // -10 in eye space.
    Mat4 flip = glm::scale(Mat4(1), Vec3(1, 1, -1));
    return flip * glm::inverse(camera_to_world);
}

SceneView scene_view(Engine& engine, float aspect) {
    SceneView v;
    float fov = 60, near_clip = 0.3f, far_clip = 1000;
    // The stand-in looks nearly level across the origin, the sky above.
    Vec3 eye{0, 4, -14};
    Quat turn = look_rotation(Vec3(0, 2.5f, 0) - eye);
    if (Camera* cam = Camera::main(); cam && &cam->object().engine() == &engine) {
        eye = cam->object().transform().position();
        turn = cam->object().transform().rotation();
        fov = cam->field_of_view;
        near_clip = cam->near_clip;
        far_clip = cam->far_clip;
    }
    v.eye = eye;
    v.view = view_matrix(eye, turn);
    // The limits keep the matrix finite: an aspect of 0 becomes 0.001, and with near at 0.3 a far
    // of 0.1 becomes 0.31.
    v.projection = glm::perspective(glm::radians(std::clamp(fov, 1.0f, 179.0f)), std::max(aspect, 1e-3f),
                                    std::max(near_clip, 1e-3f), std::max(far_clip, near_clip + 1e-2f));
    v.sun_direction = normalized(Vec3(-0.45f, 0.8f, -0.35f));
    if (const auto& sky = RenderSettings::skybox) v.sky = {sky->zenith, sky->horizon, sky->ground};
    return v;
}

}  // namespace eng
