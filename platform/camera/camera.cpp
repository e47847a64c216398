#include "platform/camera/camera.h"

#include "platform/core/engine.h"

namespace eng {

Camera* Camera::main() {
    if (!Engine::has_current()) return nullptr;
    // The engine's list of cameras, not a search of every component.
    Camera* found = nullptr;
    Engine::current().track<Camera>().for_each_active([&](Camera& c) {
        if (!found && c.object().compare_tag("MainCamera")) found = &c;
    });
    return found;
}

}  // namespace eng
