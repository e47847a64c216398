#pragma once
// The input room's system: at the start of every frame it turns what the
// window layer or a script fed into this frame's Input, then works out the
// touch controls' axes and buttons from it. Add it to the engine before any
// component reads input:
//
//   engine.add_system<eng::InputSystem>();
//   if (eng::touch_controls().button_down("Fire1")) ...
#include "platform/core/system.h"
#include "platform/input/input.h"
#include "platform/input/touch_controls.h"

namespace eng {

class InputSystem : public System {
public:
    void read_input() override;
    void pause(bool paused) override;  // going to the background lets go of everything

    Input& input() { return input_; }
    TouchControls& touch_controls() { return touch_; }

private:
    Input input_;
    TouchControls touch_;
};

// The current engine's input and touch controls. Throws std::logic_error when
// the engine has no InputSystem: add one with engine.add_system<eng::InputSystem>().
Input& input();
TouchControls& touch_controls();
// The same, or null when the engine has no InputSystem (a world built only to
// be looked at, a benchmark): readers then see no input at all.
InputSystem* find_input_system();

}  // namespace eng
