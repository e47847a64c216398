#pragma once
// A button. `on_click` holds the bindings written in content (handlers by name,
// see binding.h) and any listeners added in code.
//
//   {"type": "Button", "on_click": [{"target": "Canvas", "type": "MainManager", "method": "PlayBtn"}]}
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace eng {

class Button : public Selectable {
public:
    UiEvent<> on_click;

    // A press: runs on_click (bindings in order, then listeners) when the button
    // is interactable (see Selectable); otherwise nothing. True if it ran.
    bool click();
};

}  // namespace eng
