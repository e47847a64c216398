#pragma once
// What the content cache keeps of an object tree after reading and checking it:
// plain values, copied when a template is placed or derived. Private to the
// content room.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/decode.h"
#include "platform/math/math.h"

namespace eng {

// One field value, referred to in place in the file that wrote it (the
// template or scene holding this keeps that file). `scope_up` counts the parent
// steps from the component's object to the top of the file that wrote the
// value, so its references resolve there however deep the template is placed
// later. For scene files it reaches one past the roots: the scene's top.
struct FieldValue {
    std::string_view name;  // a key of source->doc
    const FieldInfo* field = nullptr;
    const json* value = nullptr;
    const SourceFile* source = nullptr;
    int scope_up = 0;
};

struct ComponentProto {
    const TypeInfo* type = nullptr;
    const SourceFile* source = nullptr;
    const json* entry = nullptr;  // the component's entry in source->doc
    bool enabled = true;          // "enabled": false makes it disabled (awake runs, on_enable waits)
    std::vector<FieldValue> fields;
    void set(FieldValue v);  // replaces a field of the same name
};

// The files a tree of protos refers into, each once.
struct SourceList {
    std::vector<std::shared_ptr<const SourceFile>> files;
    void add(const std::shared_ptr<const SourceFile>& f) {
        for (auto& have : files)
            if (have == f) return;
        files.push_back(f);
    }
    void add(const SourceList& other) {
        for (auto& f : other.files) add(f);
    }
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
    int depth() const;  // levels below this one: 0 without children
};

}  // namespace eng
