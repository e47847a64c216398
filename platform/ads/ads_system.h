#pragma once
// Pumps the ad network at the start of every frame with the frame's real time
// (ads do not wait for game time: a paused match still shows its ad), and tells
// it when the app goes to the background or comes back.
#include "platform/core/system.h"

namespace eng {

class AdsSystem : public System {
public:
    void read_input() override;
    void pause(bool paused) override;
};

}  // namespace eng
