#pragma once
// Props that turn about their own up axis.
//   Rotate: a platform on the physics clock, 75 degrees a second from angle 0
//   (both set on its first frame, whatever the scene said), wrapping past 360.
//   Spin: a decoration on the frame clock, `speed` degrees a second.
#include "platform/core/component.h"

namespace eng {
class Registry;
}

namespace rumble {

class Rotate : public eng::Component {
public:
    static constexpr float kSpeed = 75;  // degrees a second
    float y = 0;                         // current angle, degrees
    float rotationSpeed = 0;

protected:
    void start() override;
    void fixed_update() override;
};

class Spin : public eng::Component {
public:
    float speed = 20;  // degrees a second

protected:
    void update() override;
};

void register_turning(eng::Registry& registry);

}  // namespace rumble
