/*
 * Gates a click on the control's own state, its active hierarchy and the canvas groups, then
 * invokes on_click.
 */
#include "platform/ui/button.h"

#include "platform/core/object.h"
#include "platform/ui/canvas.h"

namespace eng {

bool Selectable::is_interactable() const {
    return interactable && enabled() && object().active_in_hierarchy() && groups_allow_interaction(object());
}

bool Button::click() {
    if (!is_interactable()) return false;
    on_click.invoke();
    return true;
}

}  // namespace eng
