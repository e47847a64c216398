/*
 * Registers the Sprite asset: the keys content may set and the check that judges their values. The
 * check goes through the plain numbers, then the model, then the image file. It uses the
 * DecodeContext both to reach the content (loading the template, resolving the image path) and to
 * report an error under the key it concerns.
 */
#include "platform/ui/sprite.h"

#include <filesystem>

#include "platform/content/content.h"
#include "platform/content/proto.h"
#include "platform/content/reflect.h"
#include "platform/content/template.h"

namespace eng {

namespace {

// A picture of a model: the template must load, and name the objects asked for.
void check_model(const Sprite& s, DecodeContext& ctx) {
    // Part and focus are paths inside a template, so either one without a model is an error. With
    // both set, it is reported at model_part.
    if (s.model.empty()) {
        if (!s.model_part.empty() || !s.model_focus.empty()) {
            auto at = ctx.at(s.model_part.empty() ? "model_focus" : "model_part");
            ctx.fail("a \"model\" (a template path) for the object to draw of it");
        }
        return;
    }
    if (!s.image.empty()) {
        auto at = ctx.at("model");
        ctx.fail("either an \"image\" or a \"model\", not both");
    }
    // Written as a negated range so that NaN, which fails both comparisons, is refused too; 1 and
    // 10 themselves pass.
    if (!(s.model_margin >= 1 && s.model_margin <= 10)) {
        auto at = ctx.at("model_margin");
        ctx.fail("a model_margin in 1..10 (the frame over the framed shapes' size)");
    }
    std::shared_ptr<const Template> t;
    {
        // Held in a block of its own, so that this key's entry is gone before the loop below makes
        // one for another key.
        auto at = ctx.at("model");
        t = ctx.content().load_template(s.model);
    }
    for (auto [key, path] : {std::pair<const char*, const std::string*>{"model_part", &s.model_part},
                             {"model_focus", &s.model_focus}}) {
        // An empty path is no error: it stands for the whole template.
        if (path->empty() || t->root().find(*path)) continue;
        auto at = ctx.at(key);
        ctx.fail("the path of an object in " + s.model + "; nothing at \"" + *path + "\"");
    }
}

}  // namespace

void register_sprite(Registry& r) {
    reflect_asset<Sprite>(r, "Sprite")
        .field("color", &Sprite::color)
        .field("shape", &Sprite::shape)
        .field("corner_radius", &Sprite::corner_radius)
        .field("image", &Sprite::image)
        .field("size", &Sprite::size)
        .field("model", &Sprite::model)
        .field("model_part", &Sprite::model_part)
        .field("model_focus", &Sprite::model_focus)
        .field("model_yaw", &Sprite::model_yaw)
        .field("model_margin", &Sprite::model_margin)
        .check([](const Sprite& s, DecodeContext& ctx) {
            if (s.size.x <= 0 || s.size.y <= 0) ctx.fail("a sprite size above zero in both directions");
            if (s.corner_radius < 0 || s.corner_radius > 0.5f) ctx.fail("a corner_radius in 0..0.5");
            check_model(s, ctx);
            if (s.image.empty()) return;
            auto at = ctx.at("image");
            std::filesystem::path p;
            try {
                p = ctx.content().resolve(s.image);
            } catch (const std::exception&) {
                ctx.fail("an image path inside the content folder, found \"" + s.image + "\"");
            }
            // With an error_code the file test does not throw; a path that cannot be examined
            // counts as no file and gets the same message.
            std::error_code ec;
            if (!std::filesystem::is_regular_file(p, ec))
                ctx.fail("an existing image file, found no file at \"" + s.image + "\"");
        });
}

}  // namespace eng
