#pragma once
// The on-screen controls as the window draws them over the game, all from the
// touch-control layer's state, so what is drawn is what the game reads: a
// hidden control is not drawn, and none is while a panel covers them.
//
// A control is drawn once. Where the scene's interface has an image of its
// own for it (an object with a TouchControlView that the layout draws: the
// game's Joystick and hitBtn), that image is the control:
// fit_touch_controls_to_interface() moves the control's touch circle onto it
// (its centre, and the circle inside its rectangle), moves the stick's knob
// (what lies under the stick's view) with the stick's value and draws a held
// control a shade darker; the window's own copy of that control is then left
// out. The image of a control that reads nothing now (one the game does not
// offer, or any under a covering panel) is taken out of the layout with all
// under it. A control the interface has no image of is drawn here: a ring, a
// knob for the stick, a lit face and a label for a button.
// Draws are in window pixels with y up, like a canvas of one unit per pixel.
#include <string>
#include <vector>

#include "platform/input/touch_controls.h"
#include "platform/render/ui_layout.h"

namespace eng {

// Fits the controls to the interface's images of them in `layout` (laid out
// over a window of `window` pixels) and moves and shades those images as the
// controls' state says. Returns the controls the interface draws itself.
// The touch circles take effect at the next frame's touches.
std::vector<std::string> fit_touch_controls_to_interface(UiLayout& layout, Vec2 window, TouchControls& controls);

// Appends the window's own drawing of every shown control but those named in
// `drawn_by_interface`.
void layout_touch_controls(const TouchControls& controls, Vec2 window, UiLayout& out,
                           const std::vector<std::string>& drawn_by_interface = {});

// The label a touch button shows ("PUNCH" for Fire1, "SKIP SLOW-MO" for Jump, else its name).
const char* touch_button_label(std::string_view name);

}  // namespace eng
