/*
 * Stores type descriptions and answers lookups by name or C++ type, along with layer names. Fields
 * and methods are searched in the type itself and then through its registered bases. call_method
 * ties this together: it finds the component's type, finds the method by name and invokes the
 * stored callable.
 */
#include "platform/core/registry.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/object.h"

namespace eng {

const FieldInfo* TypeInfo::field(std::string_view n) const {
    // Own fields come before those of the bases, so a derived type's field hides a base field of
    // the same name.
    for (auto& f : fields)
        if (f.name == n) return &f;
    for (auto* b : bases)
        if (auto* f = b->field(n)) return f;
    return nullptr;
}

const MethodInfo* TypeInfo::method(std::string_view n) const {
    for (auto& m : methods)
        if (m.name == n) return &m;
    for (auto* b : bases)
        if (auto* m = b->method(n)) return m;
    return nullptr;
}

bool TypeInfo::derives_from(const TypeInfo& other) const {
    if (this == &other) return true;
    return std::any_of(bases.begin(), bases.end(), [&](auto* b) { return b->derives_from(other); });
}

Registry& Registry::global() {
    static Registry r;
    return r;
}

TypeInfo& Registry::add(std::string name, std::type_index type, TypeKind kind) {
    // The C++ type is the key: adding it again returns the first entry and ignores the new name
    // and kind. Entries are held by pointer, so returned references survive growth of the list.
    for (auto& t : types_)
        if (t->type == type) return *t;
    auto t = std::make_unique<TypeInfo>();
    t->name = std::move(name);
    t->type = type;
    t->kind = kind;
    types_.push_back(std::move(t));
    return *types_.back();
}

const TypeInfo* Registry::find(std::string_view name) const {
    for (auto& t : types_)
        if (t->name == name) return t.get();
    return nullptr;
}

const TypeInfo* Registry::find(std::type_index type) const {
    for (auto& t : types_)
        if (t->type == type) return t.get();
    return nullptr;
}

const MethodInfo* Registry::method_of(const Component& c, std::string_view name) const {
    // typeid sees the object's most derived class. If that class is not registered nothing is
    // found, even when a base of it is.
    const TypeInfo* t = find(typeid(c));
    return t ? t->method(name) : nullptr;
}

std::vector<const TypeInfo*> Registry::all() const {
    std::vector<const TypeInfo*> out;
    for (auto& t : types_) out.push_back(t.get());
    return out;
}

void Registry::set_layer_name(int layer, std::string name) {
    if (layer >= 0 && layer < 32) layers_[static_cast<std::size_t>(layer)] = std::move(name);
}

int Registry::layer(std::string_view name) const {
    if (name == "Default") return 0;
    // Unnamed layers are skipped, so an empty name gives -1 and not the first free slot.
    for (std::size_t i = 0; i < layers_.size(); ++i)
        if (!layers_[i].empty() && layers_[i] == name) return static_cast<int>(i);
    return -1;
}

const std::string& Registry::layer_name(int layer) const {
    static const std::string none;
    return layer >= 0 && layer < 32 ? layers_[static_cast<std::size_t>(layer)] : none;
}

bool call_method(Component& c, std::string_view name, const MethodArg& arg) {
    const MethodInfo* m = Registry::global().method_of(c, name);
    if (!m) {
        log_error("No method '" + std::string(name) + "' on " + c.type_name() + " of '" + c.object().name() +
                  "': register it with add_method, or fix the name in content");
        return false;
    }
    m->call(c, arg);
    return true;
}

}  // namespace eng
