/*
 * Turns JSON values into typed C++ fields through specialisations of Codec, picked at compile time
 * from the field's type. expected() supplies the wording for errors, while decode() checks the
 * JSON's kind and then writes the field; lists, rotations and records hand their parts to other
 * codecs. Code after fail and fail_type counts on those calls not returning. References to objects
 * and components go to the context with a callback that fills the field, whereas assets and
 * templates come straight from a loader. Component, asset and record codecs look their type up in
 * the global Registry, so registration must come before decoding.
 */
#pragma once
// The codecs of the field types content can hold: numbers, flags, texts,
// enumerations, vectors, rotations (Euler degrees), colours, lists, references
// to objects and components of the same file, assets and templates by path,
// and registered records (nested objects with their own fields).
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/content/decode.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"

namespace eng {

// Opaque white by default; equality is exact, so colours one rounding step apart differ.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

template <>
struct Codec<bool> {
    static std::string expected() { return "true or false"; }
    static void decode(const json& j, bool& out, DecodeContext& ctx) {
        // Strict about kind: 0 and 1 are numbers in JSON and are refused here.
        if (!j.is_boolean()) ctx.fail_type(expected(), j);
        out = j.get<bool>();
    }
};

// Out-of-range numbers fail instead of wrapping: 300 for an 8-bit unsigned field is an error, not
// 44. 3.0 is refused too, because JSON holds it as a floating-point number.
template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static std::string expected() { return "a whole number"; }
    static void decode(const json& j, T& out, DecodeContext& ctx) {
        if (j.is_number_integer()) {
            auto v = j.get<long long>();
            // The upper bound is compared as unsigned because the maximum of a 64-bit unsigned T
            // does not fit long long. Testing v > 0 first keeps a negative value from turning into
            // a huge unsigned one.
            if (v < static_cast<long long>(std::numeric_limits<T>::lowest()) ||
                (v > 0 && static_cast<unsigned long long>(v) > static_cast<unsigned long long>(std::numeric_limits<T>::max())))
                ctx.fail("a whole number in range, found " + j.dump());
            out = static_cast<T>(v);
            return;
        }
        if (j.is_number_unsigned()) {
            auto v = j.get<unsigned long long>();
            if (v > static_cast<unsigned long long>(std::numeric_limits<T>::max()))
                ctx.fail("a whole number in range, found " + j.dump());
            out = static_cast<T>(v);
            return;
        }
        ctx.fail_type(expected(), j);
    }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static std::string expected() { return "a number"; }
    static void decode(const json& j, T& out, DecodeContext& ctx) {
        if (!j.is_number()) ctx.fail_type(expected(), j);
        double v = j.get<double>();
        // Checked as a double, before narrowing: 1e39 is finite here but too large for a float
        // field, so it fails instead of reaching the cast.
        if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<T>::max()))
            ctx.fail("a finite number, found " + j.dump());
        out = static_cast<T>(v);
    }
};

template <>
struct Codec<std::string> {
    static std::string expected() { return "a text"; }
    static void decode(const json& j, std::string& out, DecodeContext& ctx) {
        if (!j.is_string()) ctx.fail_type(expected(), j);
        out = j.get<std::string>();
    }
};

// An enum with EnumNames accepts a name or its index; one without goes through the codec of its
// underlying integer type.
template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::string expected() {
        if constexpr (HasEnumNames<E>::value) {
            std::string s = "one of";
            for (auto* n : EnumNames<E>::names) s += std::string(" \"") + n + "\"";
            return s;
        } else {
            return "a whole number";
        }
    }
    static void decode(const json& j, E& out, DecodeContext& ctx) {
        using U = std::underlying_type_t<E>;
        if constexpr (HasEnumNames<E>::value) {
            const auto& names = EnumNames<E>::names;
            if (j.is_string()) {
                for (std::size_t i = 0; i < names.size(); ++i)
                    if (j.get<std::string>() == names[i]) {
                        // The position in names becomes the value, so names must follow the
                        // enumerators in order, from 0 and without gaps.
                        out = static_cast<E>(i);
                        return;
                    }
                ctx.fail(expected() + ", found " + j.dump());
            }
            if (j.is_number_integer()) {
                auto v = j.get<long long>();
                // With three names the accepted numbers are 0 to 2.
                if (v < 0 || v >= static_cast<long long>(names.size())) ctx.fail(expected() + ", found " + j.dump());
                out = static_cast<E>(v);
                return;
            }
            ctx.fail_type(expected(), j);
        } else {
            U v{};
            // Decoded into a local of the underlying type, so out changes only once the number has
            // been accepted.
            Codec<U>::decode(j, v, ctx);
            out = static_cast<E>(v);
        }
    }
};

namespace detail {
// Reads N floats from a list or from an object keyed by part. A list needs at least min_count
// entries, by default all N, while an object may leave parts out; whatever is not given keeps its
// default. So {"y": 2} read as a Vec3 gives 0, 2, 0, but the list [2] fails.
template <std::size_t N>
std::array<float, N> read_floats(const json& j, DecodeContext& ctx, const std::string& what,
                                  const std::array<const char*, N>& keys, std::size_t min_count = N,
                                  std::array<float, N> defaults = {}) {
    std::array<float, N> out = defaults;
    if (j.is_array()) {
        if (j.size() < min_count || j.size() > N) ctx.fail_type(what, j);
        for (std::size_t i = 0; i < j.size(); ++i) {
            // Held in a variable so it lasts through the decode of this element; an unnamed result
            // would be destroyed at the end of its own statement.
            auto s = ctx.at(i);
            Codec<float>::decode(j[i], out[i], ctx);
        }
        return out;
    }
    if (j.is_object()) {
        for (auto& [k, v] : j.items()) {
            std::size_t i = 0;
            while (i < N && k != keys[i]) ++i;
            // A misspelt key is an error, not a part silently left at its default.
            if (i == N) {
                auto s = ctx.at(k);
                ctx.fail("no such part; " + what);
            }
            auto s = ctx.at(k);
            Codec<float>::decode(v, out[i], ctx);
        }
        return out;
    }
    // Nothing is returned after this call, so it must not come back.
    ctx.fail_type(what, j);
}
}  // namespace detail

template <>
struct Codec<Vec2> {
    static std::string expected() { return "a vector [x, y]"; }
    static void decode(const json& j, Vec2& out, DecodeContext& ctx) {
        auto a = detail::read_floats<2>(j, ctx, expected(), {"x", "y"});
        out = {a[0], a[1]};
    }
};

template <>
struct Codec<Vec3> {
    static std::string expected() { return "a vector [x, y, z]"; }
    static void decode(const json& j, Vec3& out, DecodeContext& ctx) {
        auto a = detail::read_floats<3>(j, ctx, expected(), {"x", "y", "z"});
        out = {a[0], a[1], a[2]};
    }
};

// Rotations are written as Euler angles in degrees.
template <>
struct Codec<Quat> {
    static std::string expected() { return "Euler angles in degrees [x, y, z]"; }
    static void decode(const json& j, Quat& out, DecodeContext& ctx) {
        // Going through the Vec3 codec also allows the keyed form: {"y": 90} is a turn of 90
        // degrees about y, with x and z at 0.
        Vec3 e;
        Codec<Vec3>::decode(j, e, ctx);
        out = euler(e);
    }
};

// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct Codec<Color> {
    static std::string expected() { return "a colour [r, g, b, a] in 0..1 or \"#RRGGBB\""; }
    static void decode(const json& j, Color& out, DecodeContext& ctx);
};

template <class T>
struct Codec<std::vector<T>> {
    static std::string expected() { return "a list of " + Codec<T>::expected(); }
    static void decode(const json& j, std::vector<T>& out, DecodeContext& ctx) {
        if (!j.is_array()) ctx.fail_type(expected(), j);
        // Emptied before resizing so that elements start from their defaults; otherwise a record
        // in the list could keep old values for keys its JSON omits.
        out.clear();
        // Sized once, before elements are decoded: reference codecs give away callbacks that hold
        // an element's address, and a later reallocation would leave them dangling.
        out.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            auto s = ctx.at(i);
            Codec<T>::decode(j[i], out[i], ctx);
        }
    }
};

// A reference to an object of the same file: its path from the file's top
// ("Canvas/Panel"), or null for none.
template <>
struct Codec<Ref<Object>> {
    static std::string expected() { return "the path of an object in this file, or null"; }
    static void decode(const json& j, Ref<Object>& out, DecodeContext& ctx) {
        // Cleared first, so null leaves the field empty whatever it held before.
        out.reset();
        if (j.is_null()) return;
        if (!j.is_string()) ctx.fail_type(expected(), j);
        // The callback captures the field by reference, so the field must stay alive and in place
        // until it has run.
        ctx.object_ref(j.get<std::string>(), [&out](Object* o) { out = Ref<Object>(o); });
    }
};

// A reference to a component: the path of its object; the first component of
// the field's type there is taken.
template <class C>
struct Codec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static std::string expected() { return "the path of an object with this component, or null"; }
    static void decode(const json& j, Ref<C>& out, DecodeContext& ctx) {
        out.reset();
        if (j.is_null()) return;
        if (!j.is_string()) ctx.fail_type(expected(), j);
        // The lookup gives the context a runtime description of C, which it needs because
        // component_ref is not a template.
        const TypeInfo* t = Registry::global().find<C>();
        if (!t) ctx.fail("a registered component type for this reference (register it first)");
        // The callback gets a plain Component, and dynamic_cast yields null if that is not a C. As
        // with object references, the field must not move before it runs.
        ctx.component_ref(j.get<std::string>(), *t, [&out](Component* c) { out = Ref<C>(dynamic_cast<C*>(c)); });
    }
};

// Records: plain structs registered with reflect_record, written as objects.
// A key equal to `skip_key` is left out (an asset's "type").
void decode_fields(const TypeInfo& type, void* target, const json& j, DecodeContext& ctx,
                   std::string_view skip_key = {});

template <class R>
struct RecordCodec {
    static std::string expected() {
        // Looked up at each call, so the wording improves once R is registered; until then it
        // falls back to a general phrase.
        const TypeInfo* t = Registry::global().find<R>();
        return t ? "a " + t->name + " (an object of its fields)" : "a record";
    }
    static void decode(const json& j, R& out, DecodeContext& ctx) {
        const TypeInfo* t = Registry::global().find<R>();
        if (!t) ctx.fail("a registered record type (register it before the types that hold it)");
        // The target is passed on untyped, so the TypeInfo must describe R exactly; looking it up
        // by R ensures that.
        decode_fields(*t, &out, j, ctx);
    }
};

// Assets and templates by path, shared and read-only once loaded.
std::shared_ptr<const void> load_asset_for(DecodeContext& ctx, const std::string& path, const TypeInfo& type);
std::shared_ptr<const Template> load_template_for(DecodeContext& ctx, const std::string& path);

// Templates are left to the codec below, which calls its own loader and needs no registry lookup.
template <class A>
struct Codec<std::shared_ptr<const A>, std::enable_if_t<!std::is_same_v<A, Template>>> {
    static std::string expected() { return "the path of an asset file, or null"; }
    static void decode(const json& j, std::shared_ptr<const A>& out, DecodeContext& ctx) {
        out.reset();
        if (j.is_null()) return;
        if (!j.is_string()) ctx.fail_type(expected(), j);
        const TypeInfo* t = Registry::global().find<A>();
        if (!t) ctx.fail("a registered asset type for this field");
        // The cast from const void is unchecked and relies on the loader having honoured the
        // TypeInfo of A passed to it. The result shares ownership with the loader's pointer, so
        // the asset lives at least as long as the field holds it.
        out = std::static_pointer_cast<const A>(load_asset_for(ctx, j.get<std::string>(), *t));
    }
};

template <>
struct Codec<std::shared_ptr<const Template>> {
    static std::string expected() { return "the path of a template file, or null"; }
    static void decode(const json& j, std::shared_ptr<const Template>& out, DecodeContext& ctx) {
        out.reset();
        if (j.is_null()) return;
        if (!j.is_string()) ctx.fail_type(expected(), j);
        out = load_template_for(ctx, j.get<std::string>());
    }
};

// Types registered as records decode as records unless they have a codec.
template <class R>
struct Codec<R, std::enable_if_t<std::is_class_v<R> && std::is_same_v<typename R::IsRecord, std::true_type>>>
    : RecordCodec<R> {};

}  // namespace eng
