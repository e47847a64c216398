/*
 * Checks method bindings when they are made and calls them later. binding_problem() holds the
 * rules for both sources: make_checked() turns its message into an exception for bindings made in
 * code, and the codec turns it into a content error. A binding stores the type and the method's
 * name, so invoke() looks the method up again on each call and also checks that the objects still
 * exist.
 */
#include "platform/ui/binding.h"

#include "platform/core/log.h"
#include "platform/core/object.h"

namespace eng {

namespace {

const char* kind_text(MethodArgKind k) {
    switch (k) {
        case MethodArgKind::None: return "no argument";
        case MethodArgKind::Int: return "an int";
        case MethodArgKind::Component: return "a component";
    }
    return "?";
}

// Lists the type's own methods first, then those of its bases, recursively. The lambda receives
// itself as a parameter because it cannot refer to itself by name.
std::string method_list(const TypeInfo& type) {
    std::string names;
    auto add = [&](const TypeInfo& t, auto& self) -> void {
        for (auto& m : t.methods) names += (names.empty() ? "" : ", ") + m.name;
        for (auto* b : t.bases) self(*b, self);
    };
    add(type, add);
    return names.empty() ? "it has none registered" : "registered: " + names;
}

// typeid on the reference gives the object's actual class, so a binding made through a plain
// Component& is still checked against the derived type's methods.
const TypeInfo& type_of(const Component& c) {
    const TypeInfo* t = Registry::global().find(typeid(c));
    if (!t)
        throw std::invalid_argument("binding target " + c.type_name() +
                                    " is not a registered component type; register it before binding to it");
    return *t;
}

// Fills in everything but the argument's value; the make() overloads for an int or a component add
// that afterwards.
MethodBinding make_checked(Component& target, std::string method, MethodArgKind kind, const TypeInfo* arg_type) {
    const TypeInfo& t = type_of(target);
    std::string problem = binding_problem(t, method, kind, arg_type);
    if (!problem.empty()) throw std::invalid_argument(problem);
    MethodBinding b;
    b.target = Ref<Component>(&target);
    b.type = &t;
    b.method = std::move(method);
    b.arg = kind;
    return b;
}

}  // namespace

// The checks run from the type to the method to the argument, and the first problem is returned.
// For a method that takes an int and a binding without one, the text ends "takes an int, but the
// binding gives no argument (write "int": n)".
std::string binding_problem(const TypeInfo& type, std::string_view method, MethodArgKind given,
                            const TypeInfo* arg_type) {
    if (type.kind != TypeKind::Component) return type.name + " is not a component type";
    const MethodInfo* m = type.method(method);
    if (!m) return "a method of " + type.name + " named \"" + std::string(method) + "\" (" + method_list(type) + ")";
    if (m->arg != given)
        return type.name + "." + m->name + " takes " + kind_text(m->arg) + ", but the binding gives " +
               kind_text(given) + (m->arg == MethodArgKind::Int         ? " (write \"int\": n)"
                                   : m->arg == MethodArgKind::Component ? " (write \"component\": path)"
                                                                        : " (write neither \"int\" nor \"component\")");
    if (given == MethodArgKind::Component) {
        const TypeInfo* wanted = Registry::global().find(m->arg_type);
        if (!wanted) return type.name + "." + m->name + " takes a component type that is not registered; register it";
        // Content bindings pass no arg_type, since only a path is known at that point. For them
        // the decoder hands the wanted type to component_ref() instead.
        if (arg_type && !arg_type->derives_from(*wanted))
            return type.name + "." + m->name + " takes a " + wanted->name + ", not a " + arg_type->name;
    }
    return {};
}

// A binding without a type, such as a default-constructed one, also ends in the warning, with "?"
// as its type name.
bool MethodBinding::invoke() const {
    Component* t = target.get();
    const MethodInfo* m = type ? type->method(method) : nullptr;
    if (!t || !m) {
        log_warning("UI binding " + (type ? type->name : std::string("?")) + "." + method +
                    " skipped: its target is gone");
        return false;
    }
    MethodArg a;
    a.kind = arg;
    a.i = int_arg;
    // The argument is fetched at call time because it can disappear independently of the target. A
    // method that expects a component is therefore not called with null from here.
    if (arg == MethodArgKind::Component) {
        a.component = component_arg.get();
        if (!a.component) {
            log_warning("UI binding " + type->name + "." + method + " skipped: its component argument is gone");
            return false;
        }
    }
    m->call(*t, a);
    return true;
}

MethodBinding MethodBinding::make(Component& target, std::string method) {
    return make_checked(target, std::move(method), MethodArgKind::None, nullptr);
}

MethodBinding MethodBinding::make(Component& target, std::string method, int arg) {
    MethodBinding b = make_checked(target, std::move(method), MethodArgKind::Int, nullptr);
    b.int_arg = arg;
    return b;
}

MethodBinding MethodBinding::make(Component& target, std::string method, Component& arg) {
    // Passing the argument's registered type lets binding_problem() refuse a component of the
    // wrong class. An unregistered argument class already throws in type_of().
    MethodBinding b = make_checked(target, std::move(method), MethodArgKind::Component, &type_of(arg));
    b.component_arg = Ref<Component>(&arg);
    return b;
}

// The order matters: the type must be resolved before the method can be checked, and the method
// before its argument is decoded. Each block keeps its ctx.at() scope to one key, so an error is
// tied to the part that caused it.
void Codec<MethodBinding>::decode(const json& j, MethodBinding& out, DecodeContext& ctx) {
    if (!j.is_object()) ctx.fail_type(expected(), j);
    out = MethodBinding{};
    // Unknown keys are refused, so a misspelt "componant" is reported and not silently read as a
    // binding without an argument.
    for (auto& [key, value] : j.items()) {
        if (key != "target" && key != "type" && key != "method" && key != "int" && key != "component") {
            auto s = ctx.at(key);
            ctx.fail("a part of a binding (one of: target, type, method, int, component)");
        }
    }
    auto need_text = [&](const char* key) -> std::string {
        if (!j.contains(key)) ctx.fail(std::string("a binding with \"") + key + "\"; " + expected());
        auto s = ctx.at(key);
        std::string v;
        Codec<std::string>::decode(j[key], v, ctx);
        return v;
    };
    std::string target = need_text("target");
    std::string type_name = need_text("type");
    out.method = need_text("method");

    const TypeInfo* type = Registry::global().find(type_name);
    {
        auto s = ctx.at("type");
        if (!type) ctx.fail("a registered component type, found \"" + type_name + "\"");
        if (type->kind != TypeKind::Component) ctx.fail("a component type, found the " + type_name + " record");
    }
    out.type = type;

    // A binding has a single argument kind, so both keys together would be ambiguous. With neither
    // key the kind is None, which only fits a method that takes nothing.
    if (j.contains("int") && j.contains("component")) ctx.fail("a binding with \"int\" or \"component\", not both");
    out.arg = j.contains("int") ? MethodArgKind::Int : j.contains("component") ? MethodArgKind::Component
                                                                               : MethodArgKind::None;
    {
        auto s = ctx.at("method");
        std::string problem = binding_problem(*type, out.method, out.arg);
        if (!problem.empty()) ctx.fail(problem);
    }
    {
        auto s = ctx.at("target");
        // The callback writes through a reference to out, so out must stay at the same address
        // until ctx has resolved the path.
        ctx.component_ref(target, *type, [&out](Component* c) { out.target = Ref<Component>(c); });
    }
    if (out.arg == MethodArgKind::Int) {
        auto s = ctx.at("int");
        Codec<int>::decode(j["int"], out.int_arg, ctx);
    }
    if (out.arg == MethodArgKind::Component) {
        auto s = ctx.at("component");
        std::string path;
        Codec<std::string>::decode(j["component"], path, ctx);
        // Both lookups are used without a null check because binding_problem() has already
        // established that the method exists and that its argument type is registered.
        const TypeInfo* wanted = Registry::global().find(type->method(out.method)->arg_type);
        ctx.component_ref(path, *wanted, [&out](Component* c) { out.component_arg = Ref<Component>(c); });
    }
}

}  // namespace eng
