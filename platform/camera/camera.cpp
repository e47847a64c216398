#include "platform/camera/camera.h"

#include "platform/core/engine.h"

namespace eng {

Camera* Camera::main() {
    if (!Engine::has_current()) return nullptr;
    for (Camera* c : Engine::current().find_objects_of_type<Camera>())
        if (c->enabled() && c->object().compare_tag("MainCamera")) return c;
    return nullptr;
}

}  // namespace eng
