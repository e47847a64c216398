/*
 * Builds one ring of inactive copies per tag and hands them out oldest first. A copy goes back to
 * the tail as it is handed out, so users never return it and must expect it to be taken back while
 * still in use. Callers reach the pooler through the shared instance, and the rings are built
 * once, by start or by the first spawn, whichever comes first.
 */
#include "arena/object_pooler.h"

#include "platform/content/reflect.h"
#include "platform/content/template.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/statics.h"
#include "platform/core/transform.h"

using namespace eng;

namespace rumble {

Ref<Zed_ObjectPooler> Zed_ObjectPooler::instance;

namespace {
// The most copies one pool may hold: past this an arena is plainly mistyped.
constexpr std::int32_t kMaxPoolSize = 10000;
}  // namespace

// With several poolers, the last one to awake is the one callers get.
void Zed_ObjectPooler::awake() { instance = this; }

void Zed_ObjectPooler::start() { make_pools(); }

void Zed_ObjectPooler::make_pools() {
    // Spawning calls this too, since another component may ask for a copy before this one has
    // started. Changes to _pools after the first call have no effect.
    if (made_) return;
    made_ = true;
    poolDictionary.clear();
    for (const Pool& pool : _pools) {
        if (poolDictionary.count(pool.tag)) {
            log_warning("Zed_ObjectPooler: pool tag \"" + pool.tag + "\" is listed again on " + object().name() +
                        "; the first pool of that tag is kept");
            continue;
        }
        // The entry is made before the template check, so a pool without a template is reported as
        // empty, not as unknown.
        auto& queue = poolDictionary[pool.tag];
        if (!pool.template_) continue;  // a pool with no template holds nothing
        for (std::int32_t i = 0; i < pool.size; ++i) {
            Object* copy = instantiate(*pool.template_);
            copy->set_active(false);
            queue.emplace_back(copy);
        }
    }
}

Object* Zed_ObjectPooler::SpawnFromPool(const std::string& s, Vec3 position, Quat rotation) {
    log_warning("SpawnFromPool");
    make_pools();
    auto it = poolDictionary.find(s);
    if (it == poolDictionary.end()) {
        log_warning("Zed_ObjectPooler: no pool tagged \"" + s + "\"; nothing handed out");
        return nullptr;
    }
    auto& queue = it->second;
    // A copy someone destroyed can never be handed out again: it leaves the ring.
    while (!queue.empty() && !queue.front()) queue.pop_front();
    if (queue.empty()) {
        log_warning("Zed_ObjectPooler: the pool tagged \"" + s + "\" is empty; nothing handed out");
        return nullptr;
    }
    Object* obj = queue.front().get();
    queue.pop_front();
    // The pose is set before the OnObjectSpawn calls, so they see the final position. Leftover
    // speed is not cleared here; Ballpooling::Fire does that itself.
    obj->set_active(true);
    obj->transform().set_position_and_rotation(position, rotation);
    for (auto& c : obj->components())
        if (auto* pooled = dynamic_cast<IPooledObject*>(c.get())) pooled->OnObjectSpawn();
    // With a size of 3, the fourth call hands out the first copy again, whether it was switched
    // off meanwhile or is still active.
    queue.emplace_back(obj);
    return obj;
}

void register_object_pooler(Registry& registry) {
    on_reset_statics("rumble::Zed_ObjectPooler", [] { Zed_ObjectPooler::instance = {}; });
    reflect_record<Zed_ObjectPooler::Pool>(registry, "Zed_ObjectPooler.Pool")
        .field("tag", &Zed_ObjectPooler::Pool::tag)
        .field("template", &Zed_ObjectPooler::Pool::template_)
        .field("size", &Zed_ObjectPooler::Pool::size)
        .check([](const Zed_ObjectPooler::Pool& p, DecodeContext& ctx) {
            if (p.size < 0 || p.size > kMaxPoolSize)
                ctx.fail("a pool size from 0 to " + std::to_string(kMaxPoolSize) + " (copies made at once), not " +
                         std::to_string(p.size));
        });
    reflect<Zed_ObjectPooler>(registry, "Zed_ObjectPooler").field("_pools", &Zed_ObjectPooler::_pools);
}

}  // namespace rumble
