#pragma once
// Ballpooling: a ball cannon. From its first frame, every 2 seconds for as long
// as it exists, it takes a ball from the pool tagged "ball"
// (Zed_ObjectPooler::instance), puts it at the muzzle `Canon` and pushes it
// with a force of `x` along the muzzle's forward direction. When no ball comes
// (no pooler, no such pool, an empty one) that shot is skipped and the rhythm
// goes on. Each shot leaves the muzzle at rest before its push, also a ball
// handed out again while still in flight. The fall trigger puts balls that
// leave the arena away ("Ball" tag).
#include <memory>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/sequence.h"
#include "platform/math/math.h"

namespace eng {
class Object;
class Registry;
class Rigidbody;
class Template;
}  // namespace eng

namespace rumble {

class Ballpooling : public eng::Component {
public:
    static constexpr float kShotInterval = 2;  // seconds between shots

    eng::Ref<eng::Object> Canon;                      // the muzzle: position, rotation, forward
    std::shared_ptr<const eng::Template> ballParticle;  // impact effect
    eng::Ref<eng::Rigidbody> rb;                      // body of the last ball fired
    float x = 0;                                      // force given to each ball

    // An impact effect at `point`, unturned.
    void BallPar(eng::Vec3 point);

protected:
    void start() override;

private:
    eng::Sequence Fire();
};

void register_ball_pooling(eng::Registry& registry);

}  // namespace rumble
