/*
 * Ties each content key to the Renderer member it fills; the strings are what content must spell,
 * so renaming one breaks content that uses the old key.
 */
#include "platform/render/renderer.h"

#include "platform/content/reflect.h"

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
}

}  // namespace eng
