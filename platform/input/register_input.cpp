/*
 * Registers the two touch-control components under their content names; only the view exposes a
 * field, the control it stands for.
 */
#include "platform/input/register_input.h"

#include "platform/content/reflect.h"
#include "platform/input/touch_control_view.h"

namespace eng {

void register_input_types(Registry& r) {
    reflect<TouchControlView>(r, "TouchControlView").field("control", &TouchControlView::control);
    reflect<TouchControlsCover>(r, "TouchControlsCover");
}

}  // namespace eng
