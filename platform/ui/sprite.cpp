/*
 * Registers the Sprite asset's fields with a check that reports bad sizes, radii and image paths
 * while content is decoded, before anything tries to draw them.
 */
#include "platform/ui/sprite.h"

#include <filesystem>

#include "platform/content/content.h"
#include "platform/content/reflect.h"

namespace eng {

void register_sprite(Registry& r) {
    reflect_asset<Sprite>(r, "Sprite")
        .field("color", &Sprite::color)
        .field("shape", &Sprite::shape)
        .field("corner_radius", &Sprite::corner_radius)
        .field("image", &Sprite::image)
        .field("size", &Sprite::size)
        .check([](const Sprite& s, DecodeContext& ctx) {
            if (s.size.x <= 0 || s.size.y <= 0) ctx.fail("a sprite size above zero in both directions");
            // The radius is a fraction of the shorter side, so 0.5 already rounds that side
            // completely: 16 units on a 64 by 32 sprite.
            if (s.corner_radius < 0 || s.corner_radius > 0.5f) ctx.fail("a corner_radius in 0..0.5");
            if (s.image.empty()) return;
            auto at = ctx.at("image");
            std::filesystem::path p;
            try {
                p = ctx.content().resolve(s.image);
            } catch (const std::exception&) {
                ctx.fail("an image path inside the content folder, found \"" + s.image + "\"");
            }
            // With an error_code the query returns false instead of throwing, so a file system
            // error is reported as a missing file.
            std::error_code ec;
            if (!std::filesystem::is_regular_file(p, ec))
                ctx.fail("an existing image file, found no file at \"" + s.image + "\"");
        });
}

}  // namespace eng
