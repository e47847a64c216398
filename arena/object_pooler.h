#pragma once
// Zed_ObjectPooler: per pool tag, a fixed ring of inactive copies of a template,
// handed out in turn (the cannon's balls). The pools are made once, on the
// pooler's first frame or at the first hand-out if that comes earlier (a
// cannon whose first frame runs before the pooler's still finds its balls),
// and never grow or shrink. A tag with no pool, or a pool of size 0, hands out
// nothing. A tag listed twice keeps its first pool and says so in the log.
//
// IPooledObject: a component on a pooled object that wants to hear each time
// its object is handed out.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/math/math.h"

namespace eng {
class Object;
class Registry;
class Template;
}  // namespace eng

namespace rumble {

class IPooledObject {
public:
    virtual ~IPooledObject() = default;
    virtual void OnObjectSpawn() = 0;
};

class Zed_ObjectPooler : public eng::Component {
public:
    struct Pool {
        using IsRecord = std::true_type;
        std::string tag;
        std::shared_ptr<const eng::Template> template_;  // content: "template"
        std::int32_t size = 0;
    };

    static eng::Ref<Zed_ObjectPooler> instance;  // the last one made

    std::map<std::string, std::deque<eng::Ref<eng::Object>>> poolDictionary;
    std::vector<Pool> _pools;

    // The next object of pool `s`, active at that pose; null when `s` has no
    // pool or its pool holds nothing.
    eng::Object* SpawnFromPool(const std::string& s, eng::Vec3 position, eng::Quat rotation);

    bool pools_made() const { return made_; }

protected:
    void awake() override;
    void start() override;

private:
    void make_pools();
    bool made_ = false;
};

void register_object_pooler(eng::Registry& registry);

}  // namespace rumble
