#include "platform/physics/world_hash.h"

#include <cstdio>
#include <cstring>

#include "platform/core/cosmetic.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/rigidbody.h"

namespace eng {

namespace {

// FNV-1a over 64 bits: small, and the same everywhere.
struct Hasher {
    std::uint64_t h = 14695981039346656037ull;
    void bytes(const void* p, std::size_t n) {
        auto* c = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= c[i];
            h *= 1099511628211ull;
        }
    }
    void u64(std::uint64_t v) { bytes(&v, sizeof v); }
    void f(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        bytes(&bits, sizeof bits);
    }
    void vec(Vec3 v) {
        f(v.x);
        f(v.y);
        f(v.z);
    }
    void quat(Quat q) {
        f(q.w);
        f(q.x);
        f(q.y);
        f(q.z);
    }
};

bool cosmetic(const Object& o) { return o.get_component<Cosmetic>() != nullptr; }

void hash_tree(Hasher& h, const Object& o) {
    const Transform& t = o.transform();
    h.vec(t.local_position());
    h.quat(t.local_rotation());
    h.vec(t.local_scale());
    // What is only looked at is not counted: a cosmetic child is as if absent.
    std::uint64_t counted = 0;
    for (auto& ch : o.children())
        if (!cosmetic(*ch)) ++counted;
    h.u64(counted);
    for (auto& ch : o.children())
        if (!cosmetic(*ch)) hash_tree(h, *ch);
}

std::uint64_t counted_roots(const Scene& scene) {
    std::uint64_t n = 0;
    for (auto& root : scene.roots())
        if (!cosmetic(*root)) ++n;
    return n;
}

}  // namespace

std::uint64_t world_hash(Engine& engine) {
    Hasher h;
    for (Rigidbody* rb : engine.find_objects_of_type<Rigidbody>()) {
        if (!rb->enabled()) continue;
        h.u64(rb->serial());
        h.vec(rb->position());
        h.quat(rb->rotation());
        h.vec(rb->velocity());
        h.vec(rb->angular_velocity());
    }
    for (Scene* scene : {&engine.active_scene(), &engine.survivors()}) {
        h.u64(counted_roots(*scene));
        for (auto& root : scene->roots())
            if (!cosmetic(*root)) hash_tree(h, *root);
    }
    // The source's state, read through a copy so the game's draws stay untouched.
    Random copy = engine.random();
    h.u64(copy.next_u32());
    h.u64(copy.next_u32());
    return h.h;
}

std::uint64_t scene_hash(Engine& engine) {
    Hasher h;
    Scene& scene = engine.active_scene();
    std::uint64_t order = 0;
    for (Rigidbody* rb : engine.find_objects_of_type<Rigidbody>()) {
        if (!rb->enabled() || rb->object().root().scene() != &scene) continue;
        h.u64(order++);
        h.vec(rb->position());
        h.quat(rb->rotation());
        h.vec(rb->velocity());
        h.vec(rb->angular_velocity());
    }
    h.u64(counted_roots(scene));
    for (auto& root : scene.roots())
        if (!cosmetic(*root)) hash_tree(h, *root);
    Random copy = engine.random();
    h.u64(copy.next_u32());
    h.u64(copy.next_u32());
    return h.h;
}

namespace {

struct StateText {
    std::string out;
    void f(float v) {
        char t[32];
        std::snprintf(t, sizeof t, " %.9g", static_cast<double>(v));
        out += t;
    }
    void vec(char tag, Vec3 v) {
        out += ' ';
        out += tag;
        f(v.x);
        f(v.y);
        f(v.z);
    }
    void quat(char tag, Quat q) {
        out += ' ';
        out += tag;
        f(q.w);
        f(q.x);
        f(q.y);
        f(q.z);
    }
    void tree(const Object& o) {
        const Transform& t = o.transform();
        out += "object " + o.path();
        vec('p', t.local_position());
        quat('r', t.local_rotation());
        vec('s', t.local_scale());
        out += '\n';
        for (auto& ch : o.children())
            if (!cosmetic(*ch)) tree(*ch);
    }
};

}  // namespace

std::string scene_state_text(Engine& engine) {
    StateText s;
    Scene& scene = engine.active_scene();
    std::uint64_t order = 0;
    for (Rigidbody* rb : engine.find_objects_of_type<Rigidbody>()) {
        if (!rb->enabled() || rb->object().root().scene() != &scene) continue;
        s.out += "body " + std::to_string(order++) + " " + rb->object().path();
        s.vec('p', rb->position());
        s.quat('r', rb->rotation());
        s.vec('v', rb->velocity());
        s.vec('a', rb->angular_velocity());
        s.out += '\n';
    }
    for (auto& root : scene.roots())
        if (!cosmetic(*root)) s.tree(*root);
    Random copy = engine.random();
    const std::uint32_t a = copy.next_u32();
    const std::uint32_t b = copy.next_u32();
    s.out += "random " + std::to_string(a) + " " + std::to_string(b) + "\n";
    return s.out;
}

std::string hash_text(std::uint64_t hash) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace eng
