#pragma once
// What the content cache keeps of an object tree after reading and checking it:
// plain values, copied when a template is placed or derived. Private to the
// content room.
#include <string>
#include <vector>

#include "platform/content/decode.h"
#include "platform/math/math.h"

namespace eng {

// One field value with where it was written. `scope_up` counts the parent steps
// from the component's object to the top of the file that wrote the value, so
// its references resolve there however deep the template is placed later.
// For scene files it reaches one past the roots: the scene's top.
struct FieldValue {
    std::string name;
    json value;
    std::string file;
    std::string pointer;
    int scope_up = 0;
};

struct ComponentProto {
    const TypeInfo* type = nullptr;
    std::string file;
    std::string pointer;
    std::vector<FieldValue> fields;
    void set(FieldValue v);  // replaces a field of the same name
};

struct ObjectProto {
    std::string name;
    std::string tag = "Untagged";
    std::string id;
    int layer = 0;
    bool active = true;
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};
    std::vector<ComponentProto> components;
    std::vector<ObjectProto> children;

    const ObjectProto* find(std::string_view path) const;
    ObjectProto* find(std::string_view path);
    const ObjectProto* find_id(std::string_view id) const;
    std::size_t count() const;
};

}  // namespace eng
