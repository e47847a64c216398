#pragma once
// A camera: the view the window draws from its object's pose. The main camera
// is the first camera, in creation order, that is enabled on an active object
// tagged "MainCamera".
#include "platform/core/component.h"

namespace eng {

class Camera : public Component {
public:
    float field_of_view = 60;  // vertical, degrees
    float near_clip = 0.3f;
    float far_clip = 1000;

    // The main camera, or nullptr when no camera qualifies.
    static Camera* main();
};

}  // namespace eng
