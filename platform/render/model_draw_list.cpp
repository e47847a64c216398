/*
 * Turns a template's object tree into a draw list, then rotates the shapes and measures the box to
 * frame. build_model_shapes() first follows `part` down from the root, gathering matrix and path;
 * Walk then adds shapes parent first and flags in `framed` those inside the focus. The flags share
 * indexes with list.items, so both must grow together. The framed items are measured twice: once
 * for the middle to turn about, once after turning for the final box.
 */
#include "platform/render/model_draw_list.h"

#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/content/content.h"
#include "platform/content/proto.h"
#include "platform/content/template.h"
#include "platform/render/renderer.h"

namespace eng {

namespace {

Mat4 local_matrix(const ObjectProto& o) {
    // Scale acts first, then rotation, then position; a parent's matrix multiplied on the left
    // then places the child.
    return glm::scale(glm::translate(Mat4(1), o.position) * glm::mat4_cast(o.rotation), o.scale);
}

// The unit primitive's corners (draw_list.h) through the item's matrix.
void grow(Vec3& lo, Vec3& hi, const DrawItem& it) {
    // A sphere counts as its enclosing cube and a cylinder as its enclosing box, so the measured
    // box may be larger than the shape but not smaller.
    const Vec3 half = it.primitive == Primitive::Box ? Vec3(0.5f) : it.primitive == Primitive::Sphere ? Vec3(1) : Vec3(1, 0.5f, 1);
    for (int i = 0; i < 8; ++i) {
        const Vec3 c{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z};
        const Vec3 p = Vec3(it.model * Vec4(c, 1));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
}

struct Walk {
    DecodeContext ctx;
    std::string_view focus;
    DrawList& list;
    std::vector<bool> framed;  // per item: inside the focus

    Walk(const Template& t, std::string_view f, DrawList& out) : ctx(Content::current(), t.file(), false), focus(f), list(out) {}

    static bool inside(const std::string& path, std::string_view focus) {
        if (focus.empty()) return true;
        // The '/' check keeps names whole: focus "a/b" takes in "a/b" and "a/b/c" but not "a/bc".
        return path.size() >= focus.size() && path.compare(0, focus.size(), focus) == 0 &&
               (path.size() == focus.size() || path[focus.size()] == '/');
    }

    // `o` is drawn as active (the caller decided); its children by their own flag.
    void run(const ObjectProto& o, const Mat4& world, const std::string& path) {
        const bool in_focus = inside(path, focus);
        for (const ComponentProto& c : o.components) {
            if (!c.enabled || !c.type || c.type->type != typeid(Renderer)) continue;
            Renderer r;
            for (const FieldValue& f : c.fields) {
                ctx.set_place(*f.source, f.value);
                f.field->decode(static_cast<Component*>(&r), *f.value, ctx);
            }
            const std::size_t before = list.items.size();
            add_renderer_shape(list, world, r);
            framed.resize(list.items.size(), false);
            for (std::size_t i = before; i < list.items.size(); ++i) framed[i] = in_focus;
        }
        for (const ObjectProto& ch : o.children)
            if (ch.active) run(ch, world * local_matrix(ch), path.empty() ? ch.name : path + "/" + ch.name);
    }
};

}  // namespace

bool build_model_shapes(const Template& t, std::string_view part, std::string_view focus, float yaw_degrees,
                        ModelShapes& out) {
    out.list.clear();
    out.min = Vec3(1);
    out.max = Vec3(-1);
    // The root stands at the origin; the part where the tree puts it.
    const ObjectProto* top = &t.root();
    Mat4 world(1);
    std::string path;
    for (std::string_view rest = part; !rest.empty();) {
        const auto slash = rest.find('/');
        const std::string_view name = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        // Empty and "." steps are skipped, so "a//b" and "a/b" reach the same object.
        if (name.empty() || name == ".") continue;
        const ObjectProto* next = nullptr;
        for (const ObjectProto& ch : top->children)
            if (ch.name == name) {
                next = &ch;
                break;
            }
        if (!next) return false;
        top = next;
        world = world * local_matrix(*top);
        // The path is kept from the template's root even when only `part` is drawn, because the
        // focus is compared from there too.
        path = path.empty() ? std::string(name) : path + "/" + std::string(name);
    }
    if (!focus.empty() && !t.root().find(focus)) return false;
    Walk walk(t, focus, out.list);
    walk.run(*top, world, path);

    // Turned about the up axis through the middle of what is framed.
    Vec3 lo(1e30f), hi(-1e30f);
    for (std::size_t i = 0; i < out.list.items.size(); ++i)
        if (walk.framed[i]) grow(lo, hi, out.list.items[i]);
    // Nothing is framed, though items may exist when the focus lies outside `part`: the box stays
    // inverted and no shape is turned.
    if (lo.x > hi.x) return true;
    const Vec3 mid = (lo + hi) * 0.5f;
    const Mat4 turn = glm::translate(Mat4(1), mid) * glm::rotate(Mat4(1), glm::radians(yaw_degrees), Vec3(0, 1, 0)) *
                      glm::translate(Mat4(1), -mid);
    // Turning changes the extents, so the box is taken afresh: a unit cube turned 45 degrees
    // widens from 1 to about 1.41 in x and z.
    lo = Vec3(1e30f);
    hi = Vec3(-1e30f);
    for (std::size_t i = 0; i < out.list.items.size(); ++i) {
        out.list.items[i].model = turn * out.list.items[i].model;
        if (walk.framed[i]) grow(lo, hi, out.list.items[i]);
    }
    out.min = lo;
    out.max = hi;
    return true;
}

}  // namespace eng
