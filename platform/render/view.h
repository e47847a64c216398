#pragma once
// What the window sees the scene through: the main camera's pose and field of
// view, the sun and the sky (the scene's current sky, RenderSettings::skybox,
// else the default gradient below). With no main camera the view looks nearly level
// across the origin from behind, so a scene without one shows the sky and
// whatever it holds near the middle.
//
// The world is left-handed (forward +Z, right +X, up +Y); the view matrix
// mirrors it into OpenGL's right-handed eye space, so triangles wound
// counter-clockwise seen from outside come out clockwise on screen.
#include "platform/content/codecs.h"
#include "platform/math/math.h"

namespace eng {

class Engine;

struct SkyColors {
    Color zenith{0.24f, 0.47f, 0.85f, 1};
    Color horizon{0.72f, 0.84f, 0.95f, 1};
    Color ground{0.42f, 0.45f, 0.40f, 1};
};

struct SceneView {
    Mat4 view{1};
    Mat4 projection{1};
    Vec3 eye{0};
    Vec3 sun_direction{0};  // towards the sun
    Color sun_color{1.0f, 0.96f, 0.88f, 1};
    Color ambient{0.42f, 0.46f, 0.55f, 1};
    SkyColors sky;
};

// A view matrix for an eye at `position` turned by `rotation`.
Mat4 view_matrix(Vec3 position, Quat rotation);

// The view of the main camera (or the stand-in) for a target of that aspect.
SceneView scene_view(Engine& engine, float aspect);

}  // namespace eng
