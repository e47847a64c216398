#pragma once
// Reading values out of content. DecodeContext walks a JSON document, keeps the
// JSON pointer of where it is, fails with a ContentError that says what was
// expected, and collects references to objects and components of the same file
// (resolved once the whole file's objects exist) and to other files (loaded
// through the content cache).
//
// Each C++ field type has a Codec<T> with
//   static std::string expected();                 // "a number", for messages
//   static void decode(const json&, T&, DecodeContext&);
// Specialise Codec for your own types next to them.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/content/error.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"
#include "platform/math/math.h"

namespace eng {

using json = nlohmann::json;

class Content;
class Template;
class Object;
class Component;

// Resolves a path written in content to an object of the file being built.
class RefResolver {
public:
    virtual ~RefResolver() = default;
    // Validation: does the path name an object of this file (and, when `type`
    // is given, one with a component of that type)?
    virtual bool has(std::string_view path, const TypeInfo* component_type) const = 0;
    // Building: the object itself.
    virtual Object* object(std::string_view path) const = 0;
};

// The text of one content file as read, kept whole while anything made from it
// lives (templates and scenes keep the files their values came from), so values
// are referred to in place and their JSON pointers are worked out only when an
// error is reported.
struct SourceFile {
    std::string path;
    json doc;
};

class DecodeContext {
public:
    DecodeContext(Content& content, std::string file, bool building);

    // Where the value being read came from (a node of the file's document), and
    // how its references resolve.
    void set_place(const SourceFile& source, const json* node);
    void set_refs(std::shared_ptr<const RefResolver> refs) { refs_ = std::move(refs); }

    const std::string& file() const { return *file_; }
    // The JSON pointer of the place, made when asked for (messages only).
    std::string pointer() const;
    Content& content() const { return content_; }
    bool building() const { return building_; }  // false while only checking

    // The place stack below the node set by set_place. A key is kept by view:
    // pass keys of the document being read, or literals, never a temporary.
    void push(std::string_view key) { place_.push_back({key, 0, false}); }
    void push(std::size_t index) { place_.push_back({{}, index, true}); }
    void pop() {
        if (!place_.empty()) place_.pop_back();
    }
    struct Scope {
        DecodeContext& ctx;
        ~Scope() { ctx.pop(); }
    };
    [[nodiscard]] Scope at(std::string_view key) {
        push(key);
        return {*this};
    }
    [[nodiscard]] Scope at(std::size_t index) {
        push(index);
        return {*this};
    }

    [[noreturn]] void fail(const std::string& expected) const;
    // "expected X, found Y" with a short rendering of the value found.
    [[noreturn]] void fail_type(const std::string& expected, const json& found) const;

    // Same-file references. While checking, the path is verified; while
    // building, `assign` runs after all objects of the file exist.
    void object_ref(const std::string& path, std::function<void(Object*)> assign);
    void component_ref(const std::string& path, const TypeInfo& type, std::function<void(Component*)> assign);
    void run_deferred();  // building: apply the collected references

private:
    struct Part {
        std::string_view key;
        std::size_t index;
        bool is_index;
    };
    Content& content_;
    std::string own_file_;
    const std::string* file_;
    const SourceFile* source_ = nullptr;
    const json* node_ = nullptr;
    std::shared_ptr<const RefResolver> refs_;
    bool building_;
    std::vector<Part> place_;
    std::vector<std::function<void()>> deferred_;
};

// The JSON pointer of `node` inside `doc` ("" for the top, or when it is not
// there): a search of the document, for error messages only.
std::string pointer_of(const json& doc, const json* node);

template <class T, class Enable = void>
struct Codec;

// A value read by its codec, with the place pushed already.
template <class T>
void decode_value(const json& j, T& out, DecodeContext& ctx) {
    Codec<T>::decode(j, out, ctx);
}

// Enumerations are written by name or by number; give the names with
//   template <> struct EnumNames<MyEnum> { static constexpr std::array names{"A","B"}; };
// (values 0, 1, ... in order). Without names, numbers only.
template <class E>
struct EnumNames;

template <class E, class = void>
struct HasEnumNames : std::false_type {};
template <class E>
struct HasEnumNames<E, std::void_t<decltype(EnumNames<E>::names)>> : std::true_type {};

}  // namespace eng
