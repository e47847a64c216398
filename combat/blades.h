#pragma once
// Blades: a spinning hazard that strikes any standing fighter it touches,
// always pushing towards world -x, with no team (it never wins a neutral
// fighter over).
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace eng {
class Registry;
class Rigidbody;
struct Collision;
}  // namespace eng

namespace rumble {

class Blades : public eng::Component {
public:
    eng::Ref<eng::Rigidbody> rb;  // not read

protected:
    void on_collision_enter(const eng::Collision& collision) override;
};

void register_blades(eng::Registry& registry);

}  // namespace rumble
