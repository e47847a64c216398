#pragma once
// A scene's object or component by path, for fixtures: a missing one throws
// with its path, so a test fails on the name it got wrong instead of crashing.
#include <stdexcept>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace rumble::test {

inline eng::Object& object_at(eng::Engine& engine, const std::string& path) {
    eng::Object* o = engine.find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
}

template <class T>
T& component_at(eng::Engine& engine, const std::string& path) {
    T* c = object_at(engine, path).get_component<T>();
    if (!c) throw std::runtime_error(path + " has no such component");
    return *c;
}

}  // namespace rumble::test
