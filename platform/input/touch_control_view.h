#pragma once
// The scene's say over the touch controls. The on-screen stick and buttons
// are drawn by the window from the touch-control layer, not from objects, so
// the interface tells the layer what it shows through two components, which
// the InputSystem reads at the start of every frame:
//
//   TouchControlView   on the object that stands for one on-screen control
//                      ("Stick", "Fire1", "Jump"): the control is shown while
//                      some view of it is enabled on an active object, hidden
//                      while every one is inactive (its object, or a parent
//                      such as the controls panel, switched off; also one
//                      that was never active since the scene loaded)
//   TouchControlsCover on a panel drawn over the controls (the pause panel):
//                      while one is enabled on an active object, the stick and
//                      the buttons read zero
//
// A control no view names keeps what TouchControls::set_shown last said.
#include <string>

#include "platform/core/component.h"

namespace eng {

class TouchControls;

class TouchControlView : public Component {
public:
    std::string control = "Stick";
    bool reported = false;  // a control name the layer lacks is told once
};

class TouchControlsCover : public Component {};

// Shows, hides and covers the controls as the views and covers of the
// current engine say.
void apply_touch_control_views(TouchControls& controls);

}  // namespace eng
