#include "platform/content/template.h"

#include "platform/content/content.h"
#include "platform/content/proto.h"
#include "platform/core/engine.h"

namespace eng {

Template::Template(std::string file, std::shared_ptr<const ObjectProto> root, const SourceList& sources)
    : file_(std::move(file)), root_(std::move(root)), sources_(std::make_unique<const SourceList>(sources)),
      object_count_(root_->count()) {}
Template::~Template() = default;
const std::string& Template::name() const { return root_->name; }

SceneData::~SceneData() = default;
std::size_t SceneData::object_count() const {
    std::size_t n = 0;
    for (auto& r : roots) n += r->count();
    return n;
}

namespace {

// Resolves paths over the objects just made. `top` is the object the writing
// file's paths start from; null means the scene's top (its roots by name).
using IdList = std::vector<std::pair<Object*, std::string>>;  // ids live only in content

class BuiltRefs : public RefResolver {
public:
    BuiltRefs(Object* top, const std::vector<Object*>* scene_roots, const IdList* ids)
        : top_(top), roots_(scene_roots), ids_(ids) {}
    Object* top() const { return top_; }
    bool has(std::string_view path, const TypeInfo*) const override { return object(path) != nullptr; }
    Object* object(std::string_view path) const override {
        if (top_) return !path.empty() && path[0] == '#' ? find_id(*top_, path.substr(1)) : top_->find(path);
        if (!roots_) return nullptr;
        if (!path.empty() && path[0] == '#') {
            for (Object* r : *roots_)
                if (Object* o = find_id(*r, path.substr(1))) return o;
            return nullptr;
        }
        auto slash = path.find('/');
        auto first = path.substr(0, slash);
        auto rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        for (Object* r : *roots_)
            if (r && r->name() == first)
                if (Object* o = r->find(rest)) return o;
        return nullptr;
    }

private:
    Object* find_id(Object& under, std::string_view id) const {
        for (auto& [obj, name] : *ids_)
            if (name == id && obj->is_child_of(under)) return obj;
        return nullptr;
    }
    Object* top_;
    const std::vector<Object*>* roots_;
    const IdList* ids_;
};

struct Builder {
    Engine& engine;
    Content& content;
    DecodeContext ctx;
    std::vector<Object*> scene_roots;  // for scene builds
    bool scene = false;
    std::vector<std::pair<Object*, const ObjectProto*>> made;
    std::vector<Object*> chain;  // ancestors while walking
    IdList ids;

    Builder(Engine& e, Content& c) : engine(e), content(c), ctx(c, "", true) {}

    Object* make(const ObjectProto& p, Scene& s, Object* parent) {
        Object* o = engine.create_object_in(s, p.name, parent);
        o->set_tag(p.tag);
        o->set_layer(p.layer);
        o->transform().set_local_position(p.position);
        o->transform().set_local_rotation(p.rotation);
        o->transform().set_local_scale(p.scale);
        if (!p.active) o->set_active(false);
        made.emplace_back(o, &p);
        if (!p.id.empty()) ids.emplace_back(o, p.id);
        for (auto& ch : p.children) make(ch, s, o);
        return o;
    }

    void components(Object* o, const ObjectProto& p) {
        chain.push_back(o);
        for (auto& c : p.components) {
            std::unique_ptr<Component> comp = c.type->create_component();
            std::shared_ptr<const BuiltRefs> refs;
            for (auto& f : c.fields) {
                ctx.set_place(*f.source, f.value);
                int index = static_cast<int>(chain.size()) - 1 - f.scope_up;
                Object* top = index >= 0 ? chain[static_cast<std::size_t>(index)] : nullptr;
                if (!refs || refs->top() != top) refs = std::make_shared<BuiltRefs>(top, &scene_roots, &ids);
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
    for (auto& r : data.roots) b.scene_roots.push_back(b.make(*r, scene, nullptr));
    for (std::size_t i = 0; i < data.roots.size(); ++i) {
        // The scene's top sits above the roots: an empty chain entry stands for it.
        b.components(b.scene_roots[i], *data.roots[i]);
    }
    b.ctx.run_deferred();
    e.end_build();
}

}  // namespace eng
