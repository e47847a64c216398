#pragma once
// Registers every UI component type and the Sprite asset with their content
// names. Call once at start-up, before loading content that uses them.
//
// Content field names, by type:
//   RectTransform  anchor_min, anchor_max, pivot, anchored_position, size_delta
//   Canvas         render_mode, sort_order, reference_resolution
//   CanvasGroup    alpha, interactable, blocks_raycasts, ignore_parent_groups
//   Text           text, font_size, color, alignment, bold
//   Image          sprite, color, image_type, fill_method, fill_amount, preserve_aspect
//   Outline        effect_color, effect_distance, use_graphic_alpha
//   Button         interactable, on_click
//   Slider         interactable, min_value, max_value, whole_numbers, direction, value, on_value_changed
//   ScrollRect     interactable, content, horizontal, vertical,
//                  horizontal_normalized_position, vertical_normalized_position, on_value_changed
//   InputField     interactable, text, character_limit, placeholder, on_value_changed, on_end_edit
//   Sprite (asset) color, shape, corner_radius, image, size
namespace eng {

class Registry;
void register_ui_types(Registry& r);

}  // namespace eng
