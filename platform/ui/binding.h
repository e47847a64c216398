#pragma once
// A click or change binding: a registered method of a component, called by name
// with no argument, an int, or a component. Buttons, sliders and input fields
// hold lists of them, written in content as
//
//   {"target": "Canvas/Menu", "type": "MainManager", "method": "PlayBtn"}
//   {"target": "Canvas/Maps", "type": "LevelSelectionManager", "method": "SelectMap", "int": 2}
//   {"target": "Canvas/Maps", "type": "LevelSelectionManager", "method": "MapOk", "component": "Canvas/Maps/Map2"}
//
// `target` and `component` are paths of objects in the same file; the target
// object must carry a `type` component, the `component` object one of the
// method's argument type. The method must be registered on `type` (or a base)
// and take exactly the argument written: anything else is a content error at
// load time, so a button never meets a misspelt handler at click time.
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/content/codecs.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"

namespace eng {

struct MethodBinding {
    Ref<Component> target;
    const TypeInfo* type = nullptr;  // the type the method was looked up on
    std::string method;
    MethodArgKind arg = MethodArgKind::None;
    int int_arg = 0;
    Ref<Component> component_arg;

    // Calls the method. False, with a warning, when the target (or the component
    // argument) is gone: nothing is called then.
    bool invoke() const;

    // Bindings made in code, checked against the registry like content ones:
    // they throw std::invalid_argument saying what is wrong.
    static MethodBinding make(Component& target, std::string method);
    static MethodBinding make(Component& target, std::string method, int arg);
    static MethodBinding make(Component& target, std::string method, Component& arg);
};

// Why `method` with an argument of kind `given` cannot be bound on `type`, or ""
// when it can. `arg_type` is the registered type of a component argument.
std::string binding_problem(const TypeInfo& type, std::string_view method, MethodArgKind given,
                            const TypeInfo* arg_type = nullptr);

template <>
struct Codec<MethodBinding> {
    static std::string expected() {
        return "a binding {\"target\": path, \"type\": component type, \"method\": name, "
               "optional \"int\" or \"component\"}";
    }
    static void decode(const json& j, MethodBinding& out, DecodeContext& ctx);
};

}  // namespace eng
