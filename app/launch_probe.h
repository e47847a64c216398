#pragma once
// A stand-in for the launch scene's real contents until they exist: it says
// that the scene started and, after a wait, loads another scene by number.
#include <string>

#include "platform/core/component.h"

namespace eng {
class Registry;
}

namespace rumble {

class LaunchProbe : public eng::Component {
public:
    std::string message;
    float delay = 1.0f;
    int nextScene = -1;  // -1: stay

protected:
    void start() override;

private:
    eng::Sequence LoadNext();
};

void register_launch_probe(eng::Registry& registry);

}  // namespace rumble
