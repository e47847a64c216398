#pragma once
// The launch scene's splash: on its first frame it waits `waitTime` seconds of
// game time, then has the scene's loader bring up the main menu (scene 1).
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace eng {
class Registry;
}

namespace rumble {

class Loading;

class Splash : public eng::Component {
public:
    float waitTime = 1;
    eng::Ref<Loading> _loading;

protected:
    void start() override;

private:
    eng::Sequence LoadMenu();
};

void register_splash(eng::Registry& registry);

}  // namespace rumble
