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
    // What the walks below hand over (the text writer takes the same).
    void body(std::uint64_t id, const Rigidbody& rb) {
        u64(id);
        vec(rb.position());
        quat(rb.rotation());
        vec(rb.velocity());
        vec(rb.angular_velocity());
    }
    void object(const Object& o) {
        const Transform& t = o.transform();
        vec(t.local_position());
        quat(t.local_rotation());
        vec(t.local_scale());
    }
    void count(std::uint64_t n) { u64(n); }
    void random(std::uint32_t a, std::uint32_t b) {
        u64(a);
        u64(b);
    }
};

// The same walk written out as text, one line a body or object; counts are
// left out (the lines show them).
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
    void body(std::uint64_t id, const Rigidbody& rb) {
        out += "body " + std::to_string(id) + " " + rb.object().path();
        vec('p', rb.position());
        quat('r', rb.rotation());
        vec('v', rb.velocity());
        vec('a', rb.angular_velocity());
        out += '\n';
    }
    void object(const Object& o) {
        const Transform& t = o.transform();
        out += "object " + o.path();
        vec('p', t.local_position());
        quat('r', t.local_rotation());
        vec('s', t.local_scale());
        out += '\n';
    }
    void count(std::uint64_t) {}
    void random(std::uint32_t a, std::uint32_t b) {
        out += "random " + std::to_string(a) + " " + std::to_string(b) + "\n";
    }
};

bool cosmetic(const Object& o) { return o.get_component<Cosmetic>() != nullptr; }

template <class Sink>
void walk_tree(Sink& sink, const Object& o) {
    sink.object(o);
    // What is only looked at is not counted: a cosmetic child is as if absent.
    std::uint64_t counted = 0;
    for (auto& ch : o.children())
        if (!cosmetic(*ch)) ++counted;
    sink.count(counted);
    for (auto& ch : o.children())
        if (!cosmetic(*ch)) walk_tree(sink, *ch);
}

template <class Sink>
void walk_roots(Sink& sink, const Scene& scene) {
    std::uint64_t counted = 0;
    for (auto& root : scene.roots())
        if (!cosmetic(*root)) ++counted;
    sink.count(counted);
    for (auto& root : scene.roots())
        if (!cosmetic(*root)) walk_tree(sink, *root);
}

// The source's state, read through a copy so the game's draws stay untouched.
template <class Sink>
void walk_random(Sink& sink, Engine& engine) {
    Random copy = engine.random();
    const std::uint32_t a = copy.next_u32();
    const std::uint32_t b = copy.next_u32();
    sink.random(a, b);
}

// The active scene alone: its enabled bodies numbered in order (not by
// serial, which counts what earlier scenes made), its counted objects, the
// random source.
template <class Sink>
void walk_scene(Sink& sink, Engine& engine) {
    Scene& scene = engine.active_scene();
    std::uint64_t order = 0;
    for (Rigidbody* rb : engine.find_objects_of_type<Rigidbody>())
        if (rb->enabled() && rb->object().root().scene() == &scene) sink.body(order++, *rb);
    walk_roots(sink, scene);
    walk_random(sink, engine);
}

}  // namespace

std::uint64_t world_hash(Engine& engine) {
    Hasher h;
    for (Rigidbody* rb : engine.find_objects_of_type<Rigidbody>())
        if (rb->enabled()) h.body(rb->serial(), *rb);
    walk_roots(h, engine.active_scene());
    walk_roots(h, engine.survivors());
    walk_random(h, engine);
    return h.h;
}

std::uint64_t scene_hash(Engine& engine) {
    Hasher h;
    walk_scene(h, engine);
    return h.h;
}

std::string scene_state_text(Engine& engine) {
    StateText s;
    walk_scene(s, engine);
    return s.out;
}

std::string hash_text(std::uint64_t hash) {
    char text[17];
    // Sixteen digits and the closing null fill the buffer; 255 becomes 00000000000000ff.
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace eng
