/*
 * Turns the JSON entries of scenes and templates into ObjectProto trees and then checks the values
 * in them. parse_object counts what a top entry expands to, copies the template it names, applies
 * attributes and overrides to the copy, and appends the entry's own components and children.
 * Object attributes are decoded on the way, but component fields are kept as pointers into the
 * source documents. Once the tree stands, collect_components pairs each component with its chain
 * of ancestors, and check_component decodes the fields into a throwaway component. References are
 * resolved over the proto tree through the ancestor chain or a SceneIndex.
 */
#include "platform/content/parse.h"

#include <algorithm>

#include "platform/content/codecs.h"
#include "platform/content/content.h"
#include "platform/content/template.h"

namespace eng {

namespace {

const std::vector<std::string>& object_keys() {
    static const std::vector<std::string> keys{"name",     "tag",   "layer",      "active",   "id",
                                               "position", "rotation", "scale",   "components", "children",
                                               "template", "overrides", "base"};
    return keys;
}

std::string list(const std::vector<std::string>& v) {
    std::string s;
    for (auto& k : v) s += (s.empty() ? "" : ", ") + k;
    return s;
}

// Stops at the first key that is not in `allowed`, with that key pushed so the error points at it.
// A misspelt key is thus refused instead of being silently ignored.
void check_keys(const json& j, DecodeContext& ctx, const std::vector<std::string>& allowed, const char* what) {
    for (auto& [k, v] : j.items()) {
        bool ok = false;
        for (auto& a : allowed) ok = ok || a == k;
        if (!ok) {
            auto s = ctx.at(k);
            ctx.fail(std::string("a key of ") + what + " (one of: " + list(allowed) + ")");
        }
    }
}

int parse_layer(const json& v, DecodeContext& ctx) {
    if (v.is_string()) {
        // The registry's answer is negative for a name it does not know; that is refused here, so
        // the result stays within 0..31 on the numeric path below too.
        int i = Registry::global().layer(v.get<std::string>());
        if (i < 0) ctx.fail("a layer number 0..31 or a layer name, found " + v.dump());
        return i;
    }
    int l = 0;
    Codec<int>::decode(v, l, ctx);
    if (l < 0 || l > 31) ctx.fail("a layer number 0..31, found " + v.dump());
    return l;
}

// Reads `key` into `out` with its codec when the entry has it.
template <class T>
void read_key(const json& j, const char* key, T& out, DecodeContext& ctx) {
    // An absent key leaves `out` as it was. This is what lets an entry or an override change one
    // attribute of a template's copy and keep the others.
    if (!j.contains(key)) return;
    auto s = ctx.at(key);
    Codec<T>::decode(j[key], out, ctx);
}

// Object attributes shared by plain entries and overrides.
void apply_attributes(ObjectProto& o, const json& j, DecodeContext& ctx) {
    if (j.contains("name")) {
        read_key(j, "name", o.name, ctx);
        auto s = ctx.at("name");
        // Paths are split at '/', so a name containing one could not be reached by
        // ObjectProto::find. The place is pushed again because read_key has popped its own.
        if (o.name.empty() || o.name.find('/') != std::string::npos) ctx.fail("a name without '/', not empty");
    }
    read_key(j, "tag", o.tag, ctx);
    read_key(j, "id", o.id, ctx);
    if (j.contains("layer")) {
        auto s = ctx.at("layer");
        o.layer = parse_layer(j["layer"], ctx);
    }
    read_key(j, "active", o.active, ctx);
    read_key(j, "position", o.position, ctx);
    read_key(j, "rotation", o.rotation, ctx);
    read_key(j, "scale", o.scale, ctx);
}

const TypeInfo& component_type(const json& name, DecodeContext& ctx) {
    if (!name.is_string()) ctx.fail_type("a component type name", name);
    const TypeInfo* t = Registry::global().find(name.get<std::string>());
    if (!t || t->kind != TypeKind::Component)
        ctx.fail("a registered component type, found " + name.dump() + " (check the spelling; types are case-sensitive)");
    // check_component calls create_component without testing it, so a type lacking it has to be
    // refused here.
    if (!t->create_component) ctx.fail("a component type that can be made from content; " + t->name + " is abstract");
    return *t;
}

// Records fields on the component without decoding them; a value's type is checked later by
// check_component. The stored pointers refer to nodes of the source document, which must therefore
// outlive the proto.
void set_fields(ComponentProto& c, const json& fields, DecodeContext& ctx, ParseState& st, int depth,
                bool skip_type_key) {
    for (auto& [key, value] : fields.items()) {
        // A component in a list carries "type" beside its fields. An override names the type as
        // the key outside, so there "type" is looked up like any other field.
        if (skip_type_key && key == "type") continue;
        auto s = ctx.at(key);
        if (key == "enabled") {  // the component's own switch, not a field
            Codec<bool>::decode(value, c.enabled, ctx);
            continue;
        }
        const FieldInfo* field = c.type->field(key);
        if (!field) {
            std::vector<std::string> names;
            // Walks up the first base of each type to gather the inherited field names, for the
            // message alone.
            for (const TypeInfo* t = c.type; t;) {
                for (auto& f : t->fields) names.push_back(f.name);
                t = t->bases.empty() ? nullptr : t->bases.front();
            }
            ctx.fail("a field of " + c.type->name + (names.empty() ? " (it has none)" : " (one of: " + list(names) + ")"));
        }
        // The last member is the number of levels to climb from the component's object to where
        // its references start. In a template file an object at depth 2 climbs 2, to the
        // template's root; in a scene it climbs 3, one past its root, which ProtoRefs takes to
        // mean the whole scene. The number stays right when the template is placed deeper
        // elsewhere, since both ends move together.
        c.set({key, field, &value, st.source.get(), depth + (st.scene ? 1 : 0)});
    }
}

// Resolves the type before the fields, because set_fields looks each key up in c.type. The source
// and entry are kept so that check_component can report a failure of the component as a whole.
ComponentProto parse_component(const json& j, DecodeContext& ctx, ParseState& st, int depth) {
    if (!j.is_object()) ctx.fail_type("a component: {\"type\": \"Name\", fields...}", j);
    if (!j.contains("type")) ctx.fail("a \"type\" naming the component type");
    ComponentProto c;
    {
        auto s = ctx.at("type");
        c.type = &component_type(j["type"], ctx);
    }
    c.source = st.source.get();
    c.entry = &j;
    set_fields(c, j, ctx, st, depth, true);
    return c;
}

// Parts are added after those copied from a template, and components of a type already present are
// not merged with them.
void append_parts(ObjectProto& o, const json& j, DecodeContext& ctx, ParseState& st, int depth) {
    if (j.contains("components")) {
        auto s = ctx.at("components");
        const json& cs = j["components"];
        if (!cs.is_array()) ctx.fail_type("a list of components", cs);
        for (std::size_t i = 0; i < cs.size(); ++i) {
            auto si = ctx.at(i);
            o.components.push_back(parse_component(cs[i], ctx, st, depth));
        }
    }
    if (j.contains("children")) {
        auto s = ctx.at("children");
        const json& ch = j["children"];
        if (!ch.is_array()) ctx.fail_type("a list of objects", ch);
        for (std::size_t i = 0; i < ch.size(); ++i) {
            auto si = ctx.at(i);
            o.children.push_back(parse_object(ch[i], ctx, st, depth + 1));
        }
    }
}

// Adds what one object entry expands to (itself or its template's copy, and
// its children) to the file's count, failing where the count passes the limit:
// a template that places others many times over is refused before any copy
// is made.
void count_expansion(const json& j, DecodeContext& ctx, ParseState& st) {
    // A plain entry counts as itself; a placed one counts as its template's whole object count. An
    // object with two children that each place a 10-object template makes 1 + 10 + 10 = 21.
    std::size_t n = 1;
    const char* from = !j.is_object()           ? nullptr
                       : j.contains("template") ? "template"
                       : j.contains("base")     ? "base"
                                                : nullptr;
    std::shared_ptr<const Template> t;
    if (from && j[from].is_string()) {
        auto s = ctx.at(from);
        t = load_template_for(ctx, j[from].get<std::string>());
        n = t->object_count();
    }
    const std::size_t limit = st.content.object_limit();
    // The total lives in the parse state, so it runs on across the entries parsed with the same
    // state.
    st.objects += n;
    if (st.objects > limit) {
        std::string chain = st.content.loading_chain();
        if (t) {
            auto s = ctx.at(from);
            ctx.fail("at most " + std::to_string(limit) + " objects in one scene or template; placing " + t->file() +
                     " (" + std::to_string(n) + " objects) here makes " + std::to_string(st.objects) + " (" + chain +
                     " → " + t->file() + "); place fewer copies or split the content");
        }
        ctx.fail("at most " + std::to_string(limit) + " objects in one scene or template; this one makes " +
                 std::to_string(st.objects) + " (" + chain + "); split the content");
    }
    // This walk runs before the entry is validated, so badly typed parts are stepped over here and
    // left for parse_object to refuse with a proper message.
    if (!j.is_object()) return;
    if (j.contains("children") && j["children"].is_array()) {
        auto s = ctx.at("children");
        const json& ch = j["children"];
        for (std::size_t i = 0; i < ch.size(); ++i) {
            auto si = ctx.at(i);
            count_expansion(ch[i], ctx, st);
        }
    }
    // Objects an override adds below a placed template count too.
    if (!j.contains("overrides") || !j["overrides"].is_object()) return;
    auto so = ctx.at("overrides");
    for (auto& [path, o] : j["overrides"].items()) {
        if (!o.is_object() || !o.contains("children") || !o["children"].is_array()) continue;
        auto sp = ctx.at(path);
        auto sc = ctx.at("children");
        const json& ch = o["children"];
        for (std::size_t i = 0; i < ch.size(); ++i) {
            auto si = ctx.at(i);
            count_expansion(ch[i], ctx, st);
        }
    }
}

}  // namespace

// Keeps one value per field name. If a template gives a field 3 and an override gives 5, the 5
// takes the same slot, together with its own source and climb count, so errors and references
// follow the file that wrote the override.
void ComponentProto::set(FieldValue v) {
    for (auto& f : fields)
        if (f.name == v.name) {
            f = std::move(v);
            return;
        }
    fields.push_back(std::move(v));
}

ObjectProto parse_object(const json& j, DecodeContext& ctx, ParseState& st, int depth) {
    constexpr int kMaxDepth = 200;  // deeper trees are mistakes, and would exhaust the stack
    if (depth > kMaxDepth) ctx.fail("an object tree at most " + std::to_string(kMaxDepth) + " levels deep");
    // Counting recurses through the children by itself, so it runs for the top entry alone;
    // repeating it at deeper levels would count objects twice. It comes before the template is
    // copied, which keeps an oversized expansion from being built.
    if (depth == 0) count_expansion(j, ctx, st);
    if (!j.is_object()) ctx.fail_type("an object entry", j);
    check_keys(j, ctx, object_keys(), "an object entry");
    ObjectProto o;
    // "template" places a template here; "base" (top of a template file only)
    // derives this template from another. Both copy it, then override.
    const char* from = j.contains("template") ? "template" : j.contains("base") ? "base" : nullptr;
    // The derived template replaces the root of its file, so "base" is refused in a scene and on
    // nested objects.
    if (from && std::string_view(from) == "base" && (depth != 0 || st.scene)) {
        auto s = ctx.at("base");
        ctx.fail("\"base\" only at the top of a template file; place templates with \"template\"");
    }
    if (j.contains("template") && j.contains("base")) ctx.fail("either \"template\" or \"base\", not both");
    if (from) {
        auto path = j[from];
        std::shared_ptr<const Template> t;
        {
            auto s = ctx.at(from);
            if (!path.is_string()) ctx.fail_type("the path of a template", path);
            t = load_template_for(ctx, path.get<std::string>());
            // Placed templates deepen the tree too; every later walk of it recurses.
            if (depth + t->depth() > kMaxDepth)
                ctx.fail("an object tree at most " + std::to_string(kMaxDepth) + " levels deep; " + t->file() +
                         " (" + std::to_string(t->depth()) + " deep) placed " + std::to_string(depth) +
                         " levels down makes it deeper");
        }
        // Copies the tree out of the shared, read-only template, so the changes below do not reach
        // other users of it.
        o = t->root();
        // The copied protos still point into the documents of the template's files, so those files
        // are recorded with this one's sources.
        st.sources.add(t->sources());
        apply_attributes(o, j, ctx);
        if (j.contains("overrides")) {
            auto s = ctx.at("overrides");
            // Runs after the entry's own attributes, so an override with the empty path, which
            // names the root, wins over them. It also runs before append_parts, so override paths
            // cannot reach children that this same entry adds.
            apply_overrides(o, j["overrides"], ctx, st, depth);
        }
    } else {
        if (j.contains("overrides")) {
            auto s = ctx.at("overrides");
            ctx.fail("overrides only with a \"template\" to override");
        }
        // Required only without a template, as a copy already brings its template's name.
        if (!j.contains("name")) ctx.fail("a \"name\" for the object");
        apply_attributes(o, j, ctx);
    }
    append_parts(o, j, ctx, st, depth);
    return o;
}

// Edits the copied tree in place: it can change attributes and fields and add components or
// children, but removes nothing. `root_depth` is the depth of `root` in the file being parsed,
// from which each target's depth is worked out.
void apply_overrides(ObjectProto& root, const json& j, DecodeContext& ctx, ParseState& st, int root_depth) {
    if (!j.is_object()) ctx.fail_type("overrides: {\"path/of/object\": {...}}", j);
    for (auto& [path, o] : j.items()) {
        auto s = ctx.at(path);
        // The path is looked up in the tree as earlier overrides left it, and nlohmann's default
        // object iterates in sorted key order. Once "Body" has been renamed, "Body/Arm" no longer
        // finds anything.
        ObjectProto* target = root.find(path);
        if (!target) ctx.fail("the path of an object in the template; nothing at \"" + path + "\"");
        if (!o.is_object()) ctx.fail_type("an override of object attributes and components", o);
        check_keys(o, ctx,
                   {"name", "tag", "layer", "active", "id", "position", "rotation", "scale", "components", "children"},
                   "an override");
        apply_attributes(*target, o, ctx);
        // Works out the target's depth by the same segment rules as find, skipping empty parts and
        // ".". With root_depth 1, "Body/./Arm" gives 3, so references written in the override
        // climb to the top of the file that holds it.
        int depth = root_depth;
        for (std::string_view p = path; !p.empty();) {
            auto slash = p.find('/');
            auto part = p.substr(0, slash);
            if (!part.empty() && part != ".") ++depth;
            p = slash == std::string_view::npos ? std::string_view{} : p.substr(slash + 1);
        }
        // "components" as an object edits the fields of components the object
        // has; as a list it adds new components, as a plain entry's list does
        // (a derived fighter puts its controller on the body it derives).
        if (o.contains("components") && o["components"].is_array()) {
            auto sc = ctx.at("components");
            const json& cs = o["components"];
            for (std::size_t i = 0; i < cs.size(); ++i) {
                auto si = ctx.at(i);
                target->components.push_back(parse_component(cs[i], ctx, st, depth));
            }
        } else if (o.contains("components")) {
            auto sc = ctx.at("components");
            const json& cs = o["components"];
            if (!cs.is_object()) ctx.fail_type("{\"ComponentType\": {fields...}} or a list of new components", cs);
            for (auto& [type_name, fields] : cs.items()) {
                auto st2 = ctx.at(type_name);
                ComponentProto* comp = nullptr;
                // The name must match exactly, with no regard to base types; of several components
                // of one type, the first is edited.
                for (auto& c : target->components)
                    if (c.type->name == type_name) {
                        comp = &c;
                        break;
                    }
                if (!comp) ctx.fail("a component the object has; \"" + target->name + "\" has no " + type_name);
                if (!fields.is_object()) ctx.fail_type("an object of field values", fields);
                set_fields(*comp, fields, ctx, st, depth, false);
            }
        }
        // "children" adds new objects below the target, after the ones it has
        // (a character's look on the parts of the body it derives).
        if (o.contains("children")) {
            auto sc = ctx.at("children");
            const json& ch = o["children"];
            if (!ch.is_array()) ctx.fail_type("a list of objects", ch);
            for (std::size_t i = 0; i < ch.size(); ++i) {
                auto si = ctx.at(i);
                // The depth is at least 1 here, so these objects are not counted again;
                // count_expansion has already gone through the overrides.
                target->children.push_back(parse_object(ch[i], ctx, st, depth + 1));
            }
        }
    }
}

// ---- checking values --------------------------------------------------------

namespace {

// Visits the tree parent first. While an object's components are added, the chain runs from the
// root to that object, which is last; the pop restores it for the next sibling.
void collect(const ObjectProto& o, std::vector<const ObjectProto*>& chain, std::vector<CheckItem>& out) {
    chain.push_back(&o);
    for (auto& c : o.components) out.push_back({&c, chain});
    for (auto& ch : o.children) collect(ch, chain, out);
    chain.pop_back();
}

// Resolves paths over the proto tree while checking.
class ProtoRefs : public RefResolver {
public:
    ProtoRefs(const std::vector<const ObjectProto*>& ancestors, int up, const SceneIndex* scene)
        : ancestors_(ancestors), up_(up), scene_(scene) {}
    int up() const { return up_; }

    bool has(std::string_view path, const TypeInfo* type) const override {
        const ObjectProto* o = resolve(path);
        if (!o) return false;
        if (!type) return true;
        for (auto& c : o->components)
            if (c.type->derives_from(*type)) return true;
        return false;
    }
    // Protos are not live objects, and checking asks only has().
    Object* object(std::string_view) const override { return nullptr; }

private:
    const ObjectProto* resolve(std::string_view path) const {
        // Climbs `up_` levels from the component's object at the end of the chain. With a chain of
        // Root, Arm, Hand and up 1, the index is 3 - 1 - 1 = 1, so paths start at Arm. A negative
        // index means above the root, where the scene's index takes over; without a scene the path
        // resolves to nothing.
        int index = static_cast<int>(ancestors_.size()) - 1 - up_;
        if (index >= 0) {
            const ObjectProto* top = ancestors_[static_cast<std::size_t>(index)];
            if (!path.empty() && path[0] == '#') return top->find_id(path.substr(1));
            return top->find(path);
        }
        return scene_ ? scene_->find(path) : nullptr;
    }
    const std::vector<const ObjectProto*>& ancestors_;  // the checked item's, alive while it is checked
    int up_;
    const SceneIndex* scene_;
};

void index_ids(const ObjectProto& o, std::map<std::string_view, const ObjectProto*, std::less<>>& out) {
    if (!o.id.empty()) out.try_emplace(o.id, &o);  // the first in file order wins
    for (auto& ch : o.children) index_ids(ch, out);
}

}  // namespace

std::vector<CheckItem> collect_components(const std::vector<const ObjectProto*>& roots) {
    std::vector<CheckItem> out;
    std::vector<const ObjectProto*> chain;
    for (auto* r : roots) collect(*r, chain, out);
    return out;
}

// Builds lookup tables of pointers to the protos, so the trees must outlive the index and not
// move. Roots sharing a name are kept together in the order given.
SceneIndex::SceneIndex(const std::vector<const ObjectProto*>& roots) {
    for (auto* r : roots) {
        roots_by_name_[r->name].push_back(r);
        index_ids(*r, first_with_id_);
    }
}

const ObjectProto* SceneIndex::find(std::string_view path) const {
    // The first segment names a root (or '#id' any object of the scene).
    if (!path.empty() && path[0] == '#') {
        auto it = first_with_id_.find(path.substr(1));
        return it == first_with_id_.end() ? nullptr : it->second;
    }
    auto slash = path.find('/');
    auto first = path.substr(0, slash);
    auto rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    auto it = roots_by_name_.find(first);
    if (it == roots_by_name_.end()) return nullptr;
    // Each root of that name is tried in turn. If two roots are called "Arena" and only the second
    // has a "Spawn", "Arena/Spawn" finds the second one's.
    for (auto* r : it->second)
        if (auto* o = r->find(rest)) return o;
    return nullptr;
}

// Decodes the recorded fields into a scratch component that is dropped at the end, so bad values
// and dangling references throw before anything is built. `scene` may be null, in which case
// references cannot reach above the root.
void check_component(const CheckItem& item, const SceneIndex* scene, Content& content) {
    const ComponentProto& c = *item.component;
    std::unique_ptr<Component> scratch = c.type->create_component();
    DecodeContext ctx(content, c.source->path, false);
    std::shared_ptr<const ProtoRefs> refs;
    for (auto& f : c.fields) {
        // Set anew for each field, since an overridden value may come from a different file than
        // the rest of the component.
        ctx.set_place(*f.source, f.value);
        // The resolver depends on the climb count alone within one component, so neighbouring
        // fields with the same count share it.
        if (!refs || refs->up() != f.scope_up)
            refs = std::make_shared<ProtoRefs>(item.ancestors, f.scope_up, scene);
        ctx.set_refs(refs);
        f.field->decode(scratch.get(), *f.value, ctx);
    }
    // The type's own check comes after all the fields are decoded, so it sees them together; its
    // errors point at the component's entry.
    if (c.type->check) {
        ctx.set_place(*c.source, c.entry);
        c.type->check(scratch.get(), ctx);
    }
}

// ---- proto helpers ----------------------------------------------------------

const ObjectProto* ObjectProto::find(std::string_view path) const {
    // An empty path gives this object. At each level the first child with the name is taken and
    // there is no going back: with two children "Arm", "Arm/Hand" looks only in the first.
    const ObjectProto* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        auto part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        const ObjectProto* next = nullptr;
        for (auto& ch : cur->children)
            if (ch.name == part) {
                next = &ch;
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return cur;
}

ObjectProto* ObjectProto::find(std::string_view path) {
    // Casting const away is sound because this overload is called on a non-const object, whose
    // descendants are part of it.
    return const_cast<ObjectProto*>(static_cast<const ObjectProto*>(this)->find(path));
}

// Searches parent first and in child order, so of duplicate ids it finds the same one that
// index_ids would keep.
const ObjectProto* ObjectProto::find_id(std::string_view want) const {
    if (id == want) return this;
    for (auto& ch : children)
        if (auto* o = ch.find_id(want)) return o;
    return nullptr;
}

// Counts levels below this object, 0 for one without children. parse_object adds it to the depth
// of placement: a template 60 deep placed 150 levels down makes 210 and is refused.
int ObjectProto::depth() const {
    int d = 0;
    for (auto& ch : children) d = std::max(d, ch.depth() + 1);
    return d;
}

// Includes this object, so the result is at least 1.
std::size_t ObjectProto::count() const {
    std::size_t n = 1;
    for (auto& ch : children) n += ch.count();
    return n;
}

}  // namespace eng
