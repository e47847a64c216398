#include "arena/ball_pooling.h"

#include "arena/object_pooler.h"
#include "platform/content/reflect.h"
#include "platform/content/template.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/physics/rigidbody.h"

using namespace eng;

namespace rumble {

void Ballpooling::start() { start_sequence(Fire()); }

Sequence Ballpooling::Fire() {
    for (;;) {
        Zed_ObjectPooler* pooler = Zed_ObjectPooler::instance.get();
        // Without a muzzle the cannon fires from where it stands.
        Transform& muzzle = Canon ? Canon->transform() : transform();
        Object* ball = pooler ? pooler->SpawnFromPool("ball", muzzle.position(), muzzle.rotation()) : nullptr;
        if (ball) {
            rb = ball->get_component<Rigidbody>();
            if (Rigidbody* body = rb.get()) {
                // The ring hands a ball out again whether or not its last flight
                // ended: without this it would leave the muzzle with the speed it
                // fell at, and every reuse would fire it wilder.
                body->set_velocity({0, 0, 0});
                body->set_angular_velocity({0, 0, 0});
                body->add_force(muzzle.forward() * x, ForceMode::Force);
            }
            log_warning("BallToSpawn");
        }
        co_await seconds(kShotInterval);
    }
}

void Ballpooling::BallPar(Vec3 point) {
    if (ballParticle) instantiate(*ballParticle, point, identity_quat());
}

void register_ball_pooling(Registry& registry) {
    reflect<Ballpooling>(registry, "Ballpooling")
        .field("Canon", &Ballpooling::Canon)
        .field("ballParticle", &Ballpooling::ballParticle)
        .field("rb", &Ballpooling::rb)
        .field("x", &Ballpooling::x);
}

}  // namespace rumble
