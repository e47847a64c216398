/*
 * Turns the engine's scene into a flat list of unit primitives with world matrices and colours,
 * plus particles. build_draw_list empties the list, then walks renderers, colliders and particle
 * effects in turn. The first two go through drawn_matrix, which swaps in a body's interpolated
 * pose, and add_shape, which breaks a shape into primitives. Particle paths are worked out afresh
 * from hashes, so no state is kept here between calls.
 */
#include "platform/render/draw_list.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/particles/particle_effect.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/pose_history.h"
#include "platform/render/renderer.h"

#include <glm/gtc/matrix_transform.hpp>

namespace eng {

// The tag is tested before `moves`, so a tagged fighter keeps its colour even without a body.
Color default_collider_color(std::string_view tag, int layer, bool moves) {
    if (tag == "Player") return {0.22f, 0.52f, 0.92f, 1};
    if (tag == "Enemy") return {0.90f, 0.30f, 0.24f, 1};
    if (tag == "BodyPart") return {0.96f, 0.62f, 0.30f, 1};
    if (!moves) return {0.58f, 0.63f, 0.55f, 1};  // floors, walls, arena pieces
    // Anything else that moves: a hue of its own per layer.
    float h = std::fmod(static_cast<float>(layer) * 0.137f + 0.55f, 1.0f);
    // Hue to RGB at full saturation, then softened by mixing with white. Layer 0 gives h = 0.55,
    // which becomes (0, 0.7, 1) and after the mix about (0.45, 0.84, 1), a light blue.
    Vec3 rgb = glm::clamp(glm::abs(glm::mod(h * 6.0f + Vec3(0, 4, 2), 6.0f) - 3.0f) - 1.0f, 0.0f, 1.0f);
    rgb = glm::mix(Vec3(1), rgb, 0.55f);
    return {rgb.r, rgb.g, rgb.b, 1};
}

namespace {

// Scale applies first, then rotation, then translation, so the scale runs along the object's own
// axes.
Mat4 trs(Vec3 p, Quat q, Vec3 s) { return glm::scale(glm::translate(Mat4(1), p) * glm::mat4_cast(q), s); }

// Rotation taking the unit primitives' Y axis onto a local axis.
Quat axis_turn(int axis) {
    // Turning by -90 degrees about Z carries +Y onto +X; below, +90 degrees about X carries +Y
    // onto +Z. Axis 1 needs no turn.
    if (axis == 0) return glm::angleAxis(-kPi / 2, Vec3(0, 0, 1));
    if (axis == 2) return glm::angleAxis(kPi / 2, Vec3(1, 0, 0));
    return identity_quat();
}
Vec3 axis_vector(int axis) { return axis == 0 ? Vec3(1, 0, 0) : axis == 2 ? Vec3(0, 0, 1) : Vec3(0, 1, 0); }

// The nearest body at or above the object, or null when none of its ancestors has one.
Object* body_owner(Object& o) {
    for (Object* p = &o; p; p = p->parent())
        if (p->get_component<Rigidbody>()) return p;
    return nullptr;
}

// The object's world matrix as drawn: a body (or a part of one) between its
// steps, everything else as it stands.
Mat4 drawn_matrix(Object& o, const PoseHistory* history, float fraction) {
    Vec3 p, s;
    Quat q;
    o.transform().world_pose(p, q, s);
    Mat4 now = trs(p, q, s);
    if (!history) return now;
    Object* body = body_owner(o);
    Pose drawn;
    // Without a body, or when the history has no pose for it, the object is drawn where it stands
    // now.
    if (!body || !history->drawn_pose(*body, fraction, drawn)) return now;
    Vec3 bp, bs;
    Quat bq;
    body->transform().world_pose(bp, bq, bs);
    if (body == &o) return trs(drawn.position, drawn.rotation, s);
    // A child shape rides on its body: the body's drawn pose times where the
    // child sits on it now.
    Mat4 body_now = glm::translate(Mat4(1), bp) * glm::mat4_cast(bq);
    Mat4 body_drawn = glm::translate(Mat4(1), drawn.position) * glm::mat4_cast(drawn.rotation);
    return body_drawn * glm::inverse(body_now) * now;
}

// `center` is in the object's own space, so the world matrix scales and turns it too. Each shape
// reads only the measures it needs: `size` for a box, `radius` for a sphere, and `radius`,
// `height` and `axis` for the other two.
void add_shape(DrawList& out, const Mat4& world, RenderShape shape, Vec3 center, Vec3 size, float radius,
               float height, int axis, Color color, bool shadows) {
    Mat4 at = glm::translate(world, center);
    switch (shape) {
        case RenderShape::Box:
            out.items.push_back({Primitive::Box, glm::scale(at, size), color, shadows});
            break;
        case RenderShape::Sphere:
            out.items.push_back({Primitive::Sphere, glm::scale(at, Vec3(radius)), color, shadows});
            break;
        case RenderShape::Cylinder:
            out.items.push_back({Primitive::Cylinder,
                                 glm::scale(at * glm::mat4_cast(axis_turn(axis)), Vec3(radius, height, radius)),
                                 color, shadows});
            break;
        case RenderShape::Capsule: {
            // `height` counts the round ends. Height 2 with radius 0.5 leaves a shaft of 1 and
            // spheres at -0.5 and +0.5 along the axis. At height 2 * radius or less the shaft is
            // 0, the cylinder is left out and both spheres sit on the centre.
            float shaft = std::max(0.0f, height - 2 * radius);
            if (shaft > 0)
                out.items.push_back({Primitive::Cylinder,
                                     glm::scale(at * glm::mat4_cast(axis_turn(axis)), Vec3(radius, shaft, radius)),
                                     color, shadows});
            for (float side : {-1.0f, 1.0f})
                out.items.push_back({Primitive::Sphere,
                                     glm::scale(glm::translate(at, axis_vector(axis) * (side * shaft * 0.5f)),
                                                Vec3(radius)),
                                     color, shadows});
            break;
        }
    }
}

// The tag that picks a default colour: the object's own, else the nearest
// telling one above it (a fighter's part under a "Player" root).
std::string_view colour_tag(const Object& o) {
    // Only "Player" and "Enemy" stop the climb, so a "BodyPart" under an "Enemy" root takes the
    // enemy colour and shows its own only when neither tag is above it.
    for (const Object* p = &o; p; p = p->parent())
        if (p->tag() == "Player" || p->tag() == "Enemy") return p->tag();
    return o.tag();
}

std::optional<Color> painted(const Object& o, const PaintLookup& paint) {
    // Calling an empty std::function throws, so a missing lookup has to be caught here. Below, the
    // closest painted ancestor wins over those further up.
    if (!paint) return std::nullopt;
    for (const Object* p = &o; p; p = p->parent())
        if (auto c = paint(*p)) return c;
    return std::nullopt;
}

// A body with bodies of its own below it: the hull round a ragdoll's parts.
bool wraps_bodies(const Object& o, const Rigidbody* own) {
    // A collider on a child object can be attached to a body higher up; that child is not the hull
    // itself, so it is still drawn.
    if (!own || &own->object() != &o) return false;
    struct Walk {
        static bool run(const Object& x) {
            for (auto& ch : x.children()) {
                if (!ch->active_in_hierarchy()) continue;
                if (ch->get_component<Rigidbody>() && ch->get_component<Collider>()) return true;
                if (run(*ch)) return true;
            }
            return false;
        }
    };
    return Walk::run(o);
}

// Disabled renderers do not count, so switching an object's renderer off brings its collider
// shapes back into view.
bool has_renderer(const Object& o) {
    for (auto* r : o.get_components<Renderer>())
        if (r->enabled()) return true;
    return false;
}

// Spreads nearby inputs over all 32 bits; the unsigned multiplications are meant to wrap.
std::uint32_t mix(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
}
// Advances `h` and returns a value from 0 up to but not including 1. Keeping the top 24 bits lets
// a float hold the number exactly.
float unit(std::uint32_t& h) {
    h = mix(h + 0x9e3779b9U);
    return static_cast<float>(h >> 8) / 16777216.0f;
}

// Particles fly out of their effect's object as sparks. The effect simulates
// ages only; where each one is comes from its birth time, so a particle keeps
// its own path from frame to frame.
void add_particles(DrawList& out, ParticleEffect& e, double now, const PaintLookup& paint) {
    const auto& ages = e.ages();
    if (ages.empty()) return;
    Vec3 origin = e.object().transform().position();
    Color base = painted(e.object(), paint).value_or(Color{1.0f, 0.85f, 0.35f, 1});
    // An enabled renderer on the effect's object overrides the painted colour, which itself
    // overrides the default yellow.
    if (auto* r = e.object().get_component<Renderer>(); r && r->enabled()) base = r->color;
    auto id = e.object().handle_id();
    // The floor keeps the division by `life` below from dividing by zero.
    float life = std::max(1e-3f, e.lifetime);
    long long previous_birth = 0;
    std::uint32_t rank = 0;
    for (std::size_t i = 0; i < ages.size(); ++i) {
        float age = ages[i];
        // Birth time in milliseconds stays the same from frame to frame while age and clock
        // advance together: now 10.0 with age 0.5 and now 10.1 with age 0.6 both give 9500.
        // Seeding from the index instead would change a particle's path whenever an older one left
        // the list.
        long long birth = std::llround((now - age) * 1000.0);
        // Neighbours born in the same millisecond would hash alike and overlap, so each gets the
        // next rank.
        rank = (i > 0 && birth == previous_birth) ? rank + 1 : 0;
        previous_birth = birth;
        std::uint32_t h = mix(id.index * 2654435761U ^ static_cast<std::uint32_t>(birth) ^ (rank * 40503U));
        // The three draws advance the same `h`, so reordering them changes the path of each
        // particle.
        float yaw = unit(h) * 2 * kPi, up = 0.3f + 0.7f * unit(h), speed = 1.5f + 2.5f * unit(h);
        Vec3 dir = normalized(Vec3(std::cos(yaw) * (1 - up * 0.5f), up, std::sin(yaw) * (1 - up * 0.5f)));
        float t = age / life;
        // The start is the object's current position, so live particles shift along with a moving
        // effect. The fall of 2.5 * age² amounts to 5 units per second squared, along world Y.
        Vec3 p = origin + dir * (speed * age) + Vec3(0, -2.5f * age * age, 0);
        Color c = base;
        c.a *= 1 - t;
        // Over its life a particle shrinks from 0.16 to 0.064 while its alpha fades to 0.
        out.particles.push_back({p, 0.16f * (1 - 0.6f * t), c});
    }
}

}  // namespace

// Does not look at whether the renderer is enabled; that choice is the caller's. The cast needs
// `direction` to number X, Y, Z as 0, 1, 2.
void add_renderer_shape(DrawList& out, const Mat4& world, const Renderer& r) {
    add_shape(out, world, r.shape, r.center, r.size, r.radius, r.height, static_cast<int>(r.direction), r.color,
              r.cast_shadows);
}

void build_draw_list(Engine& engine, const PoseHistory* history, float fraction, DrawList& out,
                     const PaintLookup& paint) {
    out.clear();
    engine.track<Renderer>().for_each_active([&](Renderer& r) {
        Mat4 world = drawn_matrix(r.object(), history, fraction);
        add_shape(out, world, r.shape, r.center, r.size, r.radius, r.height, static_cast<int>(r.direction), r.color,
                  r.cast_shadows);
    });
    engine.track<Collider>().for_each_active([&](Collider& c) {
        Object& o = c.object();
        // Only a renderer on the collider's own object replaces its shape; one on a parent or
        // child does not.
        if (c.is_trigger || has_renderer(o)) return;
        Rigidbody* body = c.attached_rigidbody();
        if (wraps_bodies(o, body)) return;
        Mat4 world = drawn_matrix(o, history, fraction);
        Color color = painted(o, paint).value_or(default_collider_color(colour_tag(o), o.layer(), body != nullptr));
        // The casts below rely on shape() matching the collider's concrete class, so a new shape
        // needs its own case here.
        switch (c.shape()) {
            case Collider::Shape::Box:
                add_shape(out, world, RenderShape::Box, c.center, static_cast<BoxCollider&>(c).size, 0, 0, 1, color,
                          true);
                break;
            case Collider::Shape::Sphere:
                add_shape(out, world, RenderShape::Sphere, c.center, Vec3(0), static_cast<SphereCollider&>(c).radius,
                          0, 1, color, true);
                break;
            case Collider::Shape::Capsule: {
                auto& k = static_cast<CapsuleCollider&>(c);
                add_shape(out, world, RenderShape::Capsule, c.center, Vec3(0), k.radius, k.height,
                          static_cast<int>(k.direction), color, true);
                break;
            }
            case Collider::Shape::Cylinder: {
                auto& k = static_cast<CylinderCollider&>(c);
                add_shape(out, world, RenderShape::Cylinder, c.center, Vec3(0), k.radius, k.height,
                          static_cast<int>(k.direction), color, true);
                break;
            }
        }
    });
    const double now = engine.time().time;
    engine.track<ParticleEffect>().for_each_active([&](ParticleEffect& e) { add_particles(out, e, now, paint); });
}

}  // namespace eng
