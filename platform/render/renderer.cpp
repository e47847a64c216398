#include "platform/render/renderer.h"

#include "platform/content/reflect.h"
#include "platform/core/cosmetic.h"

namespace eng {

void register_render_types(Registry& r) {
    reflect<Renderer>(r, "Renderer")
        .field("shape", &Renderer::shape)
        .field("color", &Renderer::color)
        .field("center", &Renderer::center)
        .field("size", &Renderer::size)
        .field("radius", &Renderer::radius)
        .field("height", &Renderer::height)
        .field("direction", &Renderer::direction)
        .field("cast_shadows", &Renderer::cast_shadows);
    // Drawn things and only drawn: the hashes leave its subtree out.
    reflect<Cosmetic>(r, "Cosmetic");
}

}  // namespace eng
