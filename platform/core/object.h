#pragma once
// Objects: a name, a tag, a layer, an active flag, a transform, components and
// children. A scene owns its root objects; an object owns its components and its
// children. Everyone else holds a Ref<Object>.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/transform.h"

namespace eng {

class Scene;
class Engine;

class Object {
public:
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void set_name(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string t) { tag_ = std::move(t); }
    bool compare_tag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void set_layer(int l);
    // Layer changes so far, of any object: physics compares it before each
    // step and looks at its colliders' layers only when it moved.
    static std::uint64_t layer_changes();
    // Changes to the tree so far, of any object: a child made, moved or gone,
    // a component added or gone. A body keeps its list of the bodies below it
    // while this stands still.
    static std::uint64_t tree_changes();

    bool active_self() const { return active_self_; }
    // Kept up to date when this object or a parent is activated, deactivated or moved.
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    // Activating runs awake (first time) and on_enable of every component that
    // becomes active; deactivating runs on_disable and ends their sequences.
    void set_active(bool on);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    Object* parent() const { return parent_; }
    Object& root();
    const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
    std::size_t child_count() const { return children_.size(); }
    Object* child(std::size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    // "Ragdoll/Head": names of children, one level per segment. Inactive ones too.
    Object* find(std::string_view path) const;
    // Moves this object under `parent` (nullptr: a root of its scene). With
    // keep_world the world pose stays where it was.
    void set_parent(Object* parent, bool keep_world = true);
    bool is_child_of(const Object& ancestor) const;
    // Path from the scene root ("Canvas/Panel/Bar"), for messages.
    std::string path() const;

    Scene* scene() const { return scene_; }
    Engine& engine() const;
    bool destroy_pending() const { return destroy_pending_; }
    HandleTable::Id handle_id() const { return handle_; }

    template <class T, class... Args>
    T* add_component(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    // Takes ownership of a component made elsewhere (the content loader).
    Component* attach(std::unique_ptr<Component> c);

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T> T* get_component() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> get_components() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Self first, then each parent up to the root. Inactive objects are skipped
    // unless asked for.
    template <class T> T* get_component_in_parent(bool include_inactive = false) const {
        for (const Object* o = this; o; o = o->parent_)
            if (include_inactive || o->active_in_hierarchy())
                if (auto* t = o->get_component<T>()) return t;
        return nullptr;
    }
    // Self first, then children depth first in order.
    template <class T> T* get_component_in_children(bool include_inactive = false) const {
        if (!include_inactive && !active_in_hierarchy()) return nullptr;
        if (auto* t = get_component<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->get_component_in_children<T>(include_inactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> get_components_in_children(bool include_inactive = false) const {
        std::vector<T*> out;
        collect_in_children<T>(out, include_inactive);
        return out;
    }

private:
    friend class Engine;
    friend class Scene;
    friend class Component;
    Object(Engine& engine, std::string name);

    template <class T> void collect_in_children(std::vector<T*>& out, bool include_inactive) const {
        if (!include_inactive && !active_in_hierarchy()) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& ch : children_) ch->collect_in_children<T>(out, include_inactive);
    }
    static void note_tree_change();
    void set_scene_recursive(Scene* s);
    void hierarchy_changed(bool now_active);  // hooks for the subtree that follows
    void refresh_active();                    // the cached flag, for the subtree

    Engine* engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_self_ = true;
    bool active_in_hierarchy_ = true;
    bool destroy_pending_ = false;
    Transform transform_;
    Object* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    HandleTable::Id handle_{};
};

template <class T> T* Component::get_component() const { return object_->get_component<T>(); }

// Deferred destruction: present until the end of this frame, then gone.
void destroy(Object* object);
void destroy(Component* component);
// Destroys after `delay` seconds of scaled time.
void destroy(Object* object, float delay);

}  // namespace eng
