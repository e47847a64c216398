#pragma once
// The type registry: every component type, record type and content asset type
// the content can name, with its fields under their exact names and the methods
// that buttons, event lists and delayed calls can reach by name. Methods take no
// argument, an int, or a component; a method that makes a timed sequence is
// started by the call.
//
// Fields are registered through platform/content/reflect.h, which knows how to
// read each C++ type from content; methods are registered here.
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/component.h"

namespace eng {

class DecodeContext;  // content loader's state while reading a value

enum class MethodArgKind { None, Int, Component };

struct MethodArg {
    MethodArgKind kind = MethodArgKind::None;
    int i = 0;
    Component* component = nullptr;
};

struct MethodInfo {
    std::string name;
    MethodArgKind arg = MethodArgKind::None;
    std::type_index arg_type = typeid(void);  // for Component arguments
    std::function<void(Component&, const MethodArg&)> call;
};

struct FieldInfo {
    std::string name;
    std::string expected;  // what content must hold here, for error messages
    // Reads the value into the field of `target` (a pointer to the owning type).
    std::function<void(void* target, const nlohmann::json& value, DecodeContext& ctx)> decode;
};

enum class TypeKind { Component, Record, Asset };

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    TypeKind kind = TypeKind::Component;
    std::function<std::unique_ptr<Component>()> create_component;
    std::function<std::shared_ptr<void>()> create_record;  // records and assets
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::vector<const TypeInfo*> bases;  // registered base types, fields inherited
    // Optional check after all fields of a value were read (content's reflect.h).
    std::function<void(const void* value, DecodeContext& ctx)> check;

    const FieldInfo* field(std::string_view n) const;
    const MethodInfo* method(std::string_view n) const;
    bool derives_from(const TypeInfo& other) const;
};

class Registry {
public:
    static Registry& global();

    // Adds or returns the entry for C under `name`. Re-registering is harmless.
    template <class C>
    TypeInfo& add_component(std::string name) {
        TypeInfo& t = add(std::move(name), typeid(C), TypeKind::Component);
        if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>)
            t.create_component = [] { return std::unique_ptr<Component>(new C()); };
        return t;
    }
    template <class C>
    TypeInfo& add_record(std::string name, TypeKind kind = TypeKind::Record) {
        TypeInfo& t = add(std::move(name), typeid(C), kind);
        t.create_record = [] { return std::static_pointer_cast<void>(std::make_shared<C>()); };
        return t;
    }

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    template <class C> const TypeInfo* find() const { return find(typeid(C)); }

    // A method by name on a live component, looking through its registered bases.
    const MethodInfo* method_of(const Component& c, std::string_view name) const;

    std::vector<const TypeInfo*> all() const;

    // Layer names content may use instead of numbers (0 is "Default").
    void set_layer_name(int layer, std::string name);
    int layer(std::string_view name) const;  // -1 when unknown
    const std::string& layer_name(int layer) const;

private:
    TypeInfo& add(std::string name, std::type_index type, TypeKind kind);
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::vector<std::string> layers_ = std::vector<std::string>(32);
};

// Method registration: handlers with no argument, an int, or a component.
template <class C>
void add_method(TypeInfo& t, std::string name, void (C::*m)()) {
    t.methods.push_back({std::move(name), MethodArgKind::None, typeid(void),
                         [m](Component& c, const MethodArg&) { (static_cast<C&>(c).*m)(); }});
}
template <class C>
void add_method(TypeInfo& t, std::string name, void (C::*m)(int)) {
    t.methods.push_back({std::move(name), MethodArgKind::Int, typeid(void),
                         [m](Component& c, const MethodArg& a) { (static_cast<C&>(c).*m)(a.i); }});
}
// A timed sequence by name: calling it starts the sequence on the component
// (an animation event or a delayed call can begin a panel's sequence).
template <class C>
void add_method(TypeInfo& t, std::string name, Sequence (C::*m)()) {
    t.methods.push_back({std::move(name), MethodArgKind::None, typeid(void),
                         [m](Component& c, const MethodArg&) { c.start_sequence((static_cast<C&>(c).*m)()); }});
}
template <class C, class A>
    requires std::is_base_of_v<Component, A>
void add_method(TypeInfo& t, std::string name, void (C::*m)(A*)) {
    t.methods.push_back({std::move(name), MethodArgKind::Component, typeid(A),
                         [m](Component& c, const MethodArg& a) {
                             (static_cast<C&>(c).*m)(dynamic_cast<A*>(a.component));
                         }});
}

// Calls a registered method by name; logs an error naming the component and the
// method when there is none (or the argument does not fit) and returns false.
bool call_method(Component& c, std::string_view name, const MethodArg& arg = {});

}  // namespace eng
