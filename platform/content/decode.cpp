/*
 * Keeps track of the place a value is read from, turns it into a JSON pointer when something
 * fails, and fills registered types from JSON. decode_fields pushes each key before its field
 * decodes, so an error further down carries the whole path. References inside a file take one of
 * two routes: while checking they are looked up at once, while building they are queued until
 * run_deferred. References to other files go through the Content cache.
 */
#include "platform/content/decode.h"

#include <cstdio>

#include "platform/content/codecs.h"
#include "platform/content/content.h"

namespace eng {

DecodeContext::DecodeContext(Content& content, std::string file, bool building)
    : content_(content), own_file_(std::move(file)), file_(&own_file_), building_(building) {}

// Stores addresses only, so the source and the node must outlive their use here. The place stack
// starts over, as its parts count from the new node.
void DecodeContext::set_place(const SourceFile& source, const json* node) {
    file_ = &source.path;
    source_ = &source;
    node_ = node;
    place_.clear();
}

namespace {
// Depth-first search by address, not by value, so equal values in different places are told apart.
// Each failed branch is cut off again at mark: for the 7 in {"a": [5, 7]}, out grows to "/a", then
// "/a/0", goes back to "/a" and ends as "/a/1".
bool find_pointer(const json& at, const json* node, std::string& out) {
    if (&at == node) return true;
    const std::size_t mark = out.size();
    if (at.is_object()) {
        for (auto it = at.begin(); it != at.end(); ++it) {
            append_pointer_token(out, it.key());
            if (find_pointer(*it, node, out)) return true;
            out.resize(mark);
        }
    } else if (at.is_array()) {
        for (std::size_t i = 0; i < at.size(); ++i) {
            out += '/' + std::to_string(i);
            if (find_pointer(at[i], node, out)) return true;
            out.resize(mark);
        }
    }
    return false;
}
}  // namespace

std::string pointer_of(const json& doc, const json* node) {
    std::string p;
    if (!node || !find_pointer(doc, node, p)) return {};
    return p;
}

// The node's pointer comes first, then the parts pushed since: a node at /objects/2 with
// "components" and 0 pushed gives /objects/2/components/0. Without set_place the parts count from
// the top of the document.
std::string DecodeContext::pointer() const {
    std::string p = source_ ? pointer_of(source_->doc, node_) : std::string();
    for (auto& part : place_) {
        if (part.is_index)
            p += '/' + std::to_string(part.index);
        else
            append_pointer_token(p, part.key);
    }
    return p;
}

void DecodeContext::fail(const std::string& expected) const { throw ContentError(*file_, pointer(), expected); }

void DecodeContext::fail_type(const std::string& expected, const json& found) const {
    std::string shown = found.dump();
    // A longer rendering ends up at exactly 60 characters: 57 of its own and the three dots.
    if (shown.size() > 60) shown = shown.substr(0, 57) + "...";
    fail("expected " + expected + ", found " + shown);
}

void DecodeContext::object_ref(const std::string& path, std::function<void(Object*)> assign) {
    if (!refs_) fail("no reference to objects here (assets cannot point at objects of a scene)");
    if (!building_) {
        if (!refs_->has(path, nullptr)) fail("the path of an object in this file; nothing at \"" + path + "\"");
        return;
    }
    // The closure holds its own copies of the resolver pointer and the path; whatever assign
    // writes to has to stay in place until run_deferred.
    deferred_.push_back([refs = refs_, path, assign = std::move(assign)] { assign(refs->object(path)); });
}

void DecodeContext::component_ref(const std::string& path, const TypeInfo& type,
                                  std::function<void(Component*)> assign) {
    if (!refs_) fail("no reference to components here (assets cannot point at objects of a scene)");
    if (!building_) {
        // Asked twice, first without the type, so a wrong path and an object that lacks the
        // component get different messages.
        if (!refs_->has(path, nullptr)) fail("the path of an object in this file; nothing at \"" + path + "\"");
        if (!refs_->has(path, &type)) fail("an object with a " + type.name + " at \"" + path + "\"");
        return;
    }
    deferred_.push_back([refs = refs_, path, &type, assign = std::move(assign)] {
        Object* o = refs->object(path);
        // The first matching component in the object's order wins; with no object or no match,
        // assign receives null.
        Component* found = nullptr;
        if (o)
            for (auto& c : o->components()) {
                const Component& comp = *c;
                const TypeInfo* t = Registry::global().find(typeid(comp));
                if (t && t->derives_from(type)) {
                    found = c.get();
                    break;
                }
            }
        assign(found);
    });
}

void DecodeContext::run_deferred() {
    // The list is moved out first, so a reference queued by one of the calls lands in a fresh
    // deferred_ and cannot disturb the loop; it waits for the next run_deferred.
    auto list = std::move(deferred_);
    deferred_.clear();
    for (auto& f : list) f();
}

// ---- codecs that live out of line ------------------------------------------

void Codec<Color>::decode(const json& j, Color& out, DecodeContext& ctx) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        unsigned r = 0, g = 0, b = 0, a = 255;
        bool ok = false;
        if (s.size() == 7 && s[0] == '#') ok = std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b) == 3;
        // The lengths rule each other out, so at most one scan runs; the 7-character form leaves
        // alpha at 255. "#ff8000" gives 255, 128, 0 and so 1, about 0.5, 0 and 1.
        if (s.size() == 9 && s[0] == '#') ok = std::sscanf(s.c_str() + 1, "%2x%2x%2x%2x", &r, &g, &b, &a) == 4;
        // The scan alone would take signs and spaces: "#+1+2+3" has 7 characters and reads as 1,
        // 2, 3. The character test refuses it.
        if (!ok || s.find_first_not_of("#0123456789abcdefABCDEF") != std::string::npos) ctx.fail_type(expected(), j);
        out = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
        return;
    }
    auto v = detail::read_floats<4>(j, ctx, expected(), {"r", "g", "b", "a"}, 3, {1, 1, 1, 1});
    out = {v[0], v[1], v[2], v[3]};
}

// Walks the keys of the JSON, not the fields of the type, so a field that is not written keeps the
// value target already had. A key the type does not know is an error.
void decode_fields(const TypeInfo& type, void* target, const json& j, DecodeContext& ctx, std::string_view skip_key) {
    if (!j.is_object()) ctx.fail_type("an object with the fields of " + type.name, j);
    for (auto& [key, value] : j.items()) {
        if (!skip_key.empty() && key == skip_key) continue;
        auto s = ctx.at(key);
        const FieldInfo* f = type.field(key);
        if (!f) {
            std::string names;
            for (auto& fi : type.fields) names += (names.empty() ? "" : ", ") + fi.name;
            ctx.fail("a field of " + type.name + (names.empty() ? " (it has none)" : " (one of: " + names + ")"));
        }
        f->decode(target, value, ctx);
    }
    // Runs after all keys are decoded, so it can compare fields with one another, and with the
    // last key popped, so its errors point at the object as a whole.
    if (type.check) type.check(target, ctx);
}

std::shared_ptr<const void> load_asset_for(DecodeContext& ctx, const std::string& path, const TypeInfo& type) {
    try {
        return ctx.content().load_asset(path, type);
    } catch (const ContentError& e) {
        // An empty pointer means the file failed as a whole, which includes a cycle found by the
        // guard; the error is then moved to the place that names the path. If asset b names a
        // missing c, the error names b and the field, and a loader of b passes it on unchanged.
        if (e.file() == path && e.pointer().empty())
            ctx.fail("the path of a " + type.name + " asset: " + e.expected());  // missing or unreadable here
        throw;  // an error inside the asset names its own file
    }
}

std::shared_ptr<const Template> load_template_for(DecodeContext& ctx, const std::string& path) {
    try {
        return ctx.content().load_template(path);
    } catch (const ContentError& e) {
        if (e.file() == path && e.pointer().empty()) ctx.fail("the path of a template: " + e.expected());
        throw;
    }
}

}  // namespace eng
