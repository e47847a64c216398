#pragma once
// The 3D scene as the window draws it, read out of the engine in one pass:
// unit primitives with their world matrices and colours, and the particles.
//
//   - every enabled Renderer on an active object, from its shape and colour;
//   - an object with colliders but no Renderer: each solid collider's shape
//     (triggers are volumes the player never sees) in the colour the game
//     paints it (the paint lookup, asked of the object and then its parents),
//     else a default colour picked by the object's tag, else by whether it
//     moves, else by its layer, so arenas and fighters read before content
//     gives them colours; a body that wraps bodies of its own (a fighter's
//     main capsule round its ragdoll parts) is not drawn, its parts are;
//   - capsules as a cylinder and two spheres;
//   - bodies between their last two physics steps (pose_history.h).
//
// Unit primitives: a box of side 1, a sphere of radius 1, a cylinder of radius
// 1 and height 1 along Y, all centred on the origin.
//
// Building the list only reads the scene.
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/content/codecs.h"
#include "platform/math/math.h"

namespace eng {

class Engine;
class Object;
class PoseHistory;

enum class Primitive { Box, Sphere, Cylinder };

struct DrawItem {
    Primitive primitive = Primitive::Box;
    Mat4 model{1};
    Color color{};
    bool cast_shadows = true;
};

struct DrawParticle {
    Vec3 position{0};
    float size = 0.1f;
    Color color{};
};

struct DrawList {
    std::vector<DrawItem> items;
    std::vector<DrawParticle> particles;
    void clear() {
        items.clear();
        particles.clear();
    }
};

// The colour a collider is drawn in when its object has no Renderer.
Color default_collider_color(std::string_view tag, int layer, bool moves);

// The colour the game paints an object's shapes in, or nothing: the game
// hands this in, since the engine knows none of its components.
using PaintLookup = std::function<std::optional<Color>(const Object&)>;

class Renderer;
// Adds one Renderer's shape placed at `world` (its object's world matrix), as
// the scene's are added: for drawing what is not in a scene (model_draw_list.h).
void add_renderer_shape(DrawList& out, const Mat4& world, const Renderer& r);

// Fills `out` from the engine's scene. `history` may be null (no interpolation);
// `fraction` is how far the frame loop is into the next physics step (0..1).
void build_draw_list(Engine& engine, const PoseHistory* history, float fraction, DrawList& out,
                     const PaintLookup& paint = {});

}  // namespace eng
