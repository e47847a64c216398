/*
 * Runs the input step of a frame and hands out its results. The frame edge comes first, then the
 * scene's views and covers, so that the control update works from this frame's touches and
 * visibility.
 */
#include "platform/input/input_system.h"

#include <stdexcept>

#include "platform/core/engine.h"
#include "platform/input/touch_control_view.h"

namespace eng {

void InputSystem::read_input() {
    input_.begin_frame();
    apply_touch_control_views(touch_);
    touch_.update(input_, Engine::current().time().unscaled_delta_time);
}

void InputSystem::pause(bool paused) {
    if (paused) input_.release_all();
}

namespace {
InputSystem& input_system() {
    auto* s = Engine::current().system<InputSystem>();
    if (!s) throw std::logic_error("The engine has no InputSystem: add one with engine.add_system<eng::InputSystem>()");
    return *s;
}
}  // namespace

InputSystem* find_input_system() {
    // Asks has_current() first, so null also covers having no engine at all.
    return Engine::has_current() ? Engine::current().system<InputSystem>() : nullptr;
}

Input& input() { return input_system().input(); }
TouchControls& touch_controls() { return input_system().touch_controls(); }

}  // namespace eng
