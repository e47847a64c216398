#pragma once
// A template's shapes as content describes them, for a picture of it: the draw
// list of every enabled Renderer on an active object of the template's tree,
// placed by the tree's own transforms (the template's root at the origin,
// unturned), without making any object. Needs no display; the window's
// model pictures (model_pictures.h) draw it.
#include <string_view>

#include "platform/render/draw_list.h"

namespace eng {

class Template;

struct ModelShapes {
    DrawList list;
    // The box round what is framed (the focus object's shapes, else all),
    // in the template's space; empty (min > max) when nothing is drawn.
    Vec3 min{1}, max{-1};
    bool empty() const { return min.x > max.x; }
};

// `part`: an object inside the template (a path from its root) drawn alone,
// even while it or an object above it is hidden; empty: the whole template.
// `focus`: an object whose shapes the box is taken round; empty: all drawn.
// Shapes are turned `yaw_degrees` about the up axis through the box's middle.
// Returns false when `part` or `focus` names nothing.
bool build_model_shapes(const Template& t, std::string_view part, std::string_view focus, float yaw_degrees,
                        ModelShapes& out);

}  // namespace eng
