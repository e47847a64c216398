/*
 * Looks up a scene's root objects by name; the first match wins.
 */
#include "platform/core/scene.h"

#include "platform/core/object.h"

namespace eng {

Scene::~Scene() = default;

Object* Scene::find_root(std::string_view name) const {
    for (auto& r : roots_)
        if (r->name() == name) return r.get();
    return nullptr;
}

}  // namespace eng
