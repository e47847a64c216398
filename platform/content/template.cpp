#include "platform/content/template.h"

#include <map>
#include <string_view>

#include "platform/content/content.h"
#include "platform/content/proto.h"
#include "platform/core/engine.h"

namespace eng {

Template::Template(std::string file, std::shared_ptr<const ObjectProto> root, const SourceList& sources)
    : file_(std::move(file)), root_(std::move(root)), sources_(std::make_unique<const SourceList>(sources)),
      object_count_(root_->count()), depth_(root_->depth()) {}
Template::~Template() = default;
const std::string& Template::name() const { return root_->name; }

SceneData::~SceneData() = default;
std::size_t SceneData::object_count() const {
    std::size_t n = 0;
    for (auto& r : roots) n += r->count();
    return n;
}

namespace {

// The objects just made, as references find them. Ids live only in content:
// each made object's id, and the first object made with each id; the scene's
// roots by name. Lookups, never walks of everything made.
struct BuiltIndex {
    std::map<const Object*, std::string_view> id_of;  // looked up by object, never walked in order
    std::map<std::string_view, Object*, std::less<>> first_with_id;
    std::map<std::string_view, std::vector<Object*>, std::less<>> roots_by_name;
};

// Resolves paths over the objects just made. `top` is the object the writing
// file's paths start from; null means the scene's top (its roots by name).
class BuiltRefs : public RefResolver {
public:
    BuiltRefs(Object* top, const BuiltIndex* index) : top_(top), index_(index) {}
    Object* top() const { return top_; }
    bool has(std::string_view path, const TypeInfo*) const override { return object(path) != nullptr; }
    Object* object(std::string_view path) const override {
        if (top_) return !path.empty() && path[0] == '#' ? find_id(*top_, path.substr(1)) : top_->find(path);
        if (!path.empty() && path[0] == '#') {
            auto it = index_->first_with_id.find(path.substr(1));
            return it == index_->first_with_id.end() ? nullptr : it->second;
        }
        auto slash = path.find('/');
        auto first = path.substr(0, slash);
        auto rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        auto it = index_->roots_by_name.find(first);
        if (it == index_->roots_by_name.end()) return nullptr;
        for (Object* r : it->second)
            if (Object* o = r->find(rest)) return o;
        return nullptr;
    }

private:
    // The first object with the id under `under`, itself included, in the order made.
    Object* find_id(Object& under, std::string_view id) const {
        if (auto it = index_->id_of.find(&under); it != index_->id_of.end() && it->second == id) return &under;
        for (auto& ch : under.children())
            if (Object* o = find_id(*ch, id)) return o;
        return nullptr;
    }
    Object* top_;
    const BuiltIndex* index_;
};

struct Builder {
    Engine& engine;
    Content& content;
    DecodeContext ctx;
    std::vector<Object*> scene_roots;  // for scene builds
    bool scene = false;
    std::vector<Object*> chain;  // ancestors while walking
    BuiltIndex index;

    Builder(Engine& e, Content& c) : engine(e), content(c), ctx(c, "", true) {}

    Object* make(const ObjectProto& p, Scene& s, Object* parent) {
        Object* o = engine.create_object_in(s, p.name, parent);
        o->set_tag(p.tag);
        o->set_layer(p.layer);
        o->transform().set_local_position(p.position);
        o->transform().set_local_rotation(p.rotation);
        o->transform().set_local_scale(p.scale);
        if (!p.active) o->set_active(false);
        if (!p.id.empty()) {
            index.id_of.emplace(o, p.id);
            index.first_with_id.try_emplace(p.id, o);
        }
        for (auto& ch : p.children) make(ch, s, o);
        return o;
    }

    void components(Object* o, const ObjectProto& p) {
        chain.push_back(o);
        for (auto& c : p.components) {
            std::unique_ptr<Component> comp = c.type->create_component();
            if (!c.enabled) comp->set_enabled(false);  // before it joins: no on_enable
            std::shared_ptr<const BuiltRefs> refs;
            for (auto& f : c.fields) {
                ctx.set_place(*f.source, f.value);
                int at = static_cast<int>(chain.size()) - 1 - f.scope_up;
                Object* top = at >= 0 ? chain[static_cast<std::size_t>(at)] : nullptr;
                if (!refs || refs->top() != top) refs = std::make_shared<BuiltRefs>(top, &index);
                ctx.set_refs(refs);
                f.field->decode(comp.get(), *f.value, ctx);
            }
            o->attach(std::move(comp));
        }
        for (std::size_t i = 0; i < p.children.size(); ++i) components(o->child(i), p.children[i]);
        chain.pop_back();
    }
};

}  // namespace

Object* instantiate(const Template& t, Object* parent) {
    return instantiate(t, t.root().position, t.root().rotation, parent);
}

Object* instantiate(const Template& t, Vec3 position, Quat rotation, Object* parent) {
    Engine& e = Engine::current();
    Builder b(e, Content::current());
    e.begin_build();
    Object* root = b.make(t.root(), parent ? *parent->scene() : e.active_scene(), parent);
    root->transform().set_position(position);
    root->transform().set_rotation(rotation);
    b.components(root, t.root());
    b.ctx.run_deferred();
    e.end_build();
    return root;
}

void build_scene(const SceneData& data, Scene& scene) {
    Engine& e = Engine::current();
    Builder b(e, Content::current());
    b.scene = true;
    e.begin_build();
    for (auto& r : data.roots) {
        Object* root = b.make(*r, scene, nullptr);
        b.scene_roots.push_back(root);
        b.index.roots_by_name[root->name()].push_back(root);
    }
    for (std::size_t i = 0; i < data.roots.size(); ++i) {
        // The scene's top sits above the roots: an empty chain entry stands for it.
        b.components(b.scene_roots[i], *data.roots[i]);
    }
    b.ctx.run_deferred();
    e.end_build();
}

}  // namespace eng
