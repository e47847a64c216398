#pragma once
// Registering types for content:
//
//   void register_types(eng::Registry& r) {
//       eng::reflect<Splash>(r, "Splash")
//           .field("waitTime", &Splash::waitTime)
//           .field("_loading", &Splash::_loading);
//       eng::reflect<Loading>(r, "Loading").method("LoadScene", &Loading::LoadScene);
//   }
//
// Field names are the names content uses, letter for letter. A type registered
// with .base<B>() takes B's fields and methods too (register B first).
// Records (plain structs held in fields or lists) use reflect_record and carry
// `using IsRecord = std::true_type;`; asset types (files of their own) use
// reflect_asset and may add a check that runs after their fields are read.
#include <functional>
#include <string>

#include "platform/content/codecs.h"
#include "platform/core/registry.h"

namespace eng {

template <class C>
class Reflect {
public:
    explicit Reflect(TypeInfo& t) : t_(t) {}

    template <class F>
    Reflect& field(std::string name, F C::*member) {
        for (auto& f : t_.fields)
            if (f.name == name) return *this;  // registered already
        t_.fields.push_back({std::move(name), Codec<F>::expected(),
                             [member](void* target, const json& j, DecodeContext& ctx) {
                                 Codec<F>::decode(j, static_cast<C*>(target)->*member, ctx);
                             }});
        return *this;
    }
    template <class M>
    Reflect& method(std::string name, M m) {
        if (!t_.method(name)) add_method<C>(t_, std::move(name), m);
        return *this;
    }
    template <class B>
    Reflect& base() {
        if (const TypeInfo* b = Registry::global().find<B>()) {
            for (auto* existing : t_.bases)
                if (existing == b) return *this;
            t_.bases.push_back(b);
        }
        return *this;
    }
    // Runs after all fields were read, with the place at the value's top: check
    // what one field cannot (ids that must match, sizes that must agree).
    Reflect& check(std::function<void(const C&, DecodeContext&)> fn) {
        t_.check = [fn = std::move(fn)](const void* v, DecodeContext& ctx) { fn(*static_cast<const C*>(v), ctx); };
        return *this;
    }
    TypeInfo& info() { return t_; }

private:
    TypeInfo& t_;
};

template <class C>
Reflect<C> reflect(Registry& r, std::string name) {
    return Reflect<C>(r.add_component<C>(std::move(name)));
}
template <class R>
Reflect<R> reflect_record(Registry& r, std::string name) {
    return Reflect<R>(r.add_record<R>(std::move(name), TypeKind::Record));
}
template <class A>
Reflect<A> reflect_asset(Registry& r, std::string name) {
    return Reflect<A>(r.add_record<A>(std::move(name), TypeKind::Asset));
}

}  // namespace eng
