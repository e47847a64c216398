#pragma once
// The on-screen controls as the window draws them over the game: the stick
// (its ring where the layout puts it and the knob where the finger holds it),
// the punch and jump buttons (lit while held), all from the touch-control
// layer's state, so what is drawn is what the game reads: a hidden control is
// not drawn, and none is while a panel covers them. Draws are in window
// pixels with y up, like a canvas of one unit per pixel.
#include "platform/input/touch_controls.h"
#include "platform/render/ui_layout.h"

namespace eng {

void layout_touch_controls(const TouchControls& controls, Vec2 window, UiLayout& out);

// The label a touch button shows ("PUNCH" for Fire1, "JUMP" for Jump, else its name).
const char* touch_button_label(std::string_view name);

}  // namespace eng
