#pragma once
// What the window draws for an object: one shape in one colour, placed like a
// collider (a centre offset in the object's own space, sizes in metres, scaled
// by the object's transform). Registered in every build, so content can carry
// it whether or not a window ever opens; headless runs simply never read it.
//
//   {"type": "Renderer", "shape": "Capsule", "radius": 0.3, "height": 1.6, "color": "#E84A3C"}
//
// An object that has colliders but no Renderer is still drawn: its colliders'
// shapes in a default colour picked by its tag or layer (see draw_list.h).
#include <array>

#include "platform/content/codecs.h"
#include "platform/core/component.h"
#include "platform/math/math.h"

namespace eng {

class Registry;

enum class RenderShape { Box, Sphere, Capsule, Cylinder };
template <>
struct EnumNames<RenderShape> {
    static constexpr std::array names{"Box", "Sphere", "Capsule", "Cylinder"};
};

// The local axis a capsule or cylinder lies along.
enum class RenderAxis { X, Y, Z };
template <>
struct EnumNames<RenderAxis> {
    static constexpr std::array names{"X", "Y", "Z"};
};

class Renderer : public Component {
public:
    RenderShape shape = RenderShape::Box;
    Color color{0.8f, 0.8f, 0.8f, 1};
    Vec3 center{0};
    Vec3 size{1};          // Box: full extents
    float radius = 0.5f;   // Sphere, Capsule, Cylinder
    float height = 2.0f;   // Capsule (tip to tip), Cylinder
    RenderAxis direction = RenderAxis::Y;
    bool cast_shadows = true;
};

// Registers "Renderer" with the fields above under their names, and
// "Cosmetic" (core/cosmetic.h), the mark of a subtree only looked at.
void register_render_types(Registry& r);

}  // namespace eng
