/*
 * Keeps the object tree consistent while objects are moved, switched on or off, or given
 * components. Each object caches whether it and its ancestors are all active; set_active() and
 * set_parent() refresh that cache first and then run component hooks over the part of the subtree
 * that flipped. These two and attach() ask the engine before they change anything. Layer and tree
 * changes advance process-wide counters, and destroy() only passes the request on to the engine or
 * its scheduler.
 */
#include "platform/core/object.h"

#include <algorithm>
#include <cstddef>

#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace eng {

Object::Object(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)), transform_(*this) {
    // The physics write-back asks for a transform ahead of its turn and for
    // the parent link as the bytes straight after it (physics_world.cpp).
    static_assert(offsetof(Object, parent_) == offsetof(Object, transform_) + sizeof(Transform),
                  "an object's parent link no longer follows its transform: move it back, or change "
                  "prefetch_for_write in platform/physics/physics_world.cpp");
}

Object::~Object() = default;

Engine& Object::engine() const { return *engine_; }

namespace {
std::uint64_t g_layer_changes = 0;
std::uint64_t g_tree_changes = 0;
}  // namespace

void Object::set_layer(int l) {
    if (l == layer_) return;
    layer_ = l;
    ++g_layer_changes;
}

std::uint64_t Object::layer_changes() { return g_layer_changes; }

std::uint64_t Object::tree_changes() { return g_tree_changes; }
void Object::note_tree_change() { ++g_tree_changes; }

void Object::refresh_active() {
    bool now = active_self_ && (!parent_ || parent_->active_in_hierarchy_);
    // Stopping here saves walking the subtree: a child's flag depends only on its own switch and
    // this one.
    if (now == active_in_hierarchy_) return;  // then the children's flags hold too
    active_in_hierarchy_ = now;
    for (auto& ch : children_) ch->refresh_active();
}

namespace {
// Objects of a subtree in pre-order, stopping at children that are inactive
// themselves (their state does not follow the parent's).
void collect_following(Object& o, std::vector<Ref<Object>>& out) {
    // The starting object goes in untested, because on deactivation its own switch is already off
    // and its components still need their hooks.
    out.emplace_back(&o);
    for (auto& ch : o.children())
        if (ch->active_self()) collect_following(*ch, out);
}
}  // namespace

void Object::set_active(bool on) {
    if (active_self_ == on) return;
    engine_->refuse_scene_change("Activating or deactivating an object");
    bool before = active_in_hierarchy();
    active_self_ = on;
    refresh_active();
    // Under an inactive parent only the object's own switch changes, so no hooks run until the
    // parent comes on.
    if (active_in_hierarchy() != before) hierarchy_changed(!before);
}

void Object::hierarchy_changed(bool on) {
    // Handles are gathered before the first hook runs, since a hook may move or destroy objects
    // and upset a live walk over the children.
    std::vector<Ref<Object>> affected;
    collect_following(*this, affected);
    for (auto& ref : affected) {
        Object* o = ref.get();
        if (!o || o->active_in_hierarchy() != on) continue;  // changed again by a hook
        // Index loop: a hook may add components to this object.
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (on) {
                engine_->activate_component(c);
            } else {
                engine_->deactivate_component(c);
                engine_->scheduler().stop_all(c);
            }
        }
    }
}

Object& Object::root() {
    Object* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

// Walks one segment at a time and takes the first child of that name. An empty path gives this
// object, empty segments are skipped, so "A//B" equals "A/B", and ".." above a root gives null.
Object* Object::find(std::string_view path) const {
    const Object* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            cur = cur->parent_;
            if (!cur) return nullptr;
            continue;
        }
        const Object* next = nullptr;
        for (auto& ch : cur->children_)
            if (ch->name_ == part) {
                next = ch.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Object*>(cur);
}

bool Object::is_child_of(const Object& ancestor) const {
    for (const Object* o = this; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

std::string Object::path() const {
    std::string p = name_;
    for (const Object* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
    return p;
}

void Object::set_scene_recursive(Scene* s) {
    scene_ = s;
    for (auto& ch : children_) ch->set_scene_recursive(s);
}

void Object::set_parent(Object* new_parent, bool keep_world) {
    if (new_parent == parent_) return;
    // is_child_of() counts the object itself, so this also refuses making an object its own
    // parent.
    if (new_parent && new_parent->is_child_of(*this)) return;  // would make a loop
    engine_->refuse_scene_change("Moving an object to another parent");
    // The world pose must be read while the old parent link still stands; afterwards it would be
    // worked out from the new parent.
    Vec3 wp = transform_.position();
    Quat wr = transform_.rotation();
    Vec3 ws = transform_.lossy_scale();
    bool was_active = active_in_hierarchy();

    // Take ownership out of the old place.
    std::unique_ptr<Object> self;
    auto& from = parent_ ? parent_->children_ : scene_->roots_;
    for (auto it = from.begin(); it != from.end(); ++it)
        if (it->get() == this) {
            // Holding the pointer here keeps this object alive when its emptied entry is erased
            // from the old list.
            self = std::move(*it);
            from.erase(it);
            break;
        }
    if (new_parent) {
        parent_ = new_parent;
        set_scene_recursive(new_parent->scene_);
        new_parent->children_.push_back(std::move(self));
    } else {
        parent_ = nullptr;
        scene_->roots_.push_back(std::move(self));
    }
    if (keep_world) {
        // Local scale is world scale divided by the parent's, per axis: world 6 under a parent of
        // 2 gives 3. An axis where the parent's scale is 0 takes the world value, avoiding a
        // division by zero.
        Vec3 ps = new_parent ? new_parent->transform_.lossy_scale() : Vec3(1);
        transform_.local_scale_ = Vec3(ps.x ? ws.x / ps.x : ws.x, ps.y ? ws.y / ps.y : ws.y, ps.z ? ws.z / ps.z : ws.z);
        transform_.set_position(wp);
        transform_.set_rotation(wr);
    }
    transform_.touch();
    note_tree_change();
    refresh_active();

    if (active_in_hierarchy() != was_active) hierarchy_changed(!was_active);
}

Component* Object::attach(std::unique_ptr<Component> c) {
    engine_->refuse_scene_change("Adding a component");
    Component* raw = c.get();
    // The owner link is set before the engine sees the component, so hooks run by activation can
    // reach their object.
    raw->object_ = this;
    components_.push_back(std::move(c));
    note_tree_change();
    engine_->register_component(*raw);
    engine_->activate_component(*raw);
    return raw;
}

void destroy(Object* object) {
    if (object) object->engine().mark_destroy(*object);
}

void destroy(Component* component) {
    if (component) component->engine().mark_destroy(*component);
}

void destroy(Object* object, float delay) {
    if (!object) return;
    if (delay <= 0) return destroy(object);
    // The scheduler gets the handle, not the pointer, as the object may be gone before the delay
    // ends.
    object->engine().scheduler().destroy_later(object->handle_id(), delay);
}

}  // namespace eng
