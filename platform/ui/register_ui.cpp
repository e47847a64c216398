/*
 * Tells the registry which content field name writes which member of the UI components. Each
 * reflect call pairs names with member pointers, and the controls built on Selectable take its
 * field through base. Values go straight into the members, private ones included since this
 * function is a friend, so no setter runs and no change event fires; the awake of the class
 * concerned then brings such a private value within its limits.
 */
#include "platform/ui/register_ui.h"

#include "platform/content/reflect.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/outline.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"

namespace eng {

void register_ui_types(Registry& r) {
    register_sprite(r);
    reflect<RectTransform>(r, "RectTransform")
        .field("anchor_min", &RectTransform::anchor_min)
        .field("anchor_max", &RectTransform::anchor_max)
        .field("pivot", &RectTransform::pivot)
        .field("anchored_position", &RectTransform::anchored_position)
        .field("size_delta", &RectTransform::size_delta);
    reflect<Canvas>(r, "Canvas")
        .field("render_mode", &Canvas::render_mode)
        .field("sort_order", &Canvas::sort_order)
        .field("reference_resolution", &Canvas::reference_resolution);
    reflect<CanvasGroup>(r, "CanvasGroup")
        .field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocks_raycasts", &CanvasGroup::blocks_raycasts)
        .field("ignore_parent_groups", &CanvasGroup::ignore_parent_groups);
    reflect<Text>(r, "Text")
        .field("text", &Text::text)
        .field("font_size", &Text::font_size)
        .field("color", &Text::color)
        .field("alignment", &Text::alignment)
        .field("bold", &Text::bold);
    // fill_amount names the private member, so a content value such as 1.5 stays there until awake
    // passes it through set_fill_amount, which makes it 1.
    reflect<Image>(r, "Image")
        .field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .field("image_type", &Image::image_type)
        .field("fill_method", &Image::fill_method)
        .field("fill_amount", &Image::fill_amount_)
        .field("preserve_aspect", &Image::preserve_aspect);
    reflect<Outline>(r, "Outline")
        .field("effect_color", &Outline::effect_color)
        .field("effect_distance", &Outline::effect_distance)
        .field("use_graphic_alpha", &Outline::use_graphic_alpha);

    reflect<Selectable>(r, "Selectable").field("interactable", &Selectable::interactable);
    reflect<Button>(r, "Button").base<Selectable>().field("on_click", &Button::on_click);
    // Clamping while decoding would depend on whether min_value and max_value had been read yet,
    // so value is stored raw and awake clamps it against the final range.
    reflect<Slider>(r, "Slider")
        .base<Selectable>()
        .field("min_value", &Slider::min_value)
        .field("max_value", &Slider::max_value)
        .field("whole_numbers", &Slider::whole_numbers)
        .field("direction", &Slider::direction)
        .field("value", &Slider::value_)
        .field("on_value_changed", &Slider::on_value_changed);
    reflect<ScrollRect>(r, "ScrollRect")
        .base<Selectable>()
        .field("content", &ScrollRect::content)
        .field("horizontal", &ScrollRect::horizontal)
        .field("vertical", &ScrollRect::vertical)
        .field("on_value_changed", &ScrollRect::on_value_changed);
    // Positions are parts of one private vector; content writes them by name.
    {
        TypeInfo& t = r.add_component<ScrollRect>("ScrollRect");
        auto add_axis = [&t](const char* name, int axis) {
            // A name already in the list is skipped, so the same TypeInfo never gets an axis
            // twice.
            for (auto& f : t.fields)
                if (f.name == name) return;
            // The decoder captures axis by value because it stays in the field list after add_axis
            // returns. It receives the component as void*, so the cast holds only for fields kept
            // in ScrollRect's own TypeInfo.
            t.fields.push_back({name, Codec<float>::expected(), [axis](void* target, const json& j, DecodeContext& ctx) {
                                    float v = 0;
                                    Codec<float>::decode(j, v, ctx);
                                    // Goes around move_to: no event, and no clamp to 0..1 until
                                    // awake.
                                    static_cast<ScrollRect*>(target)->position_[axis] = v;
                                }});
        };
        add_axis("horizontal_normalized_position", 0);
        add_axis("vertical_normalized_position", 1);
    }
    // A text over the limit is likewise stored whole and cut in awake, so content may give text
    // and character_limit in either order.
    reflect<InputField>(r, "InputField")
        .base<Selectable>()
        .field("text", &InputField::text_)
        .field("character_limit", &InputField::character_limit)
        .field("placeholder", &InputField::placeholder)
        .field("on_value_changed", &InputField::on_value_changed)
        .field("on_end_edit", &InputField::on_end_edit);
}

}  // namespace eng
