#pragma once
// Helicopter: a prop's rotor turns a fixed angle every frame and its body sways
// slowly in yaw and pitch, 1/300 degree a frame each, between random
// amplitudes drawn from [_minrange, _maxrange]. Two sequences run at all
// times, yaw (Effect1 up, Effect2 down) and pitch (Effect3 up, Effect4 down),
// each handing over to its partner. A sequence that hands over without having
// spent a frame (an amplitude already reached, bounds of 0) waits one frame
// first, so the two never chase each other round within one frame. Disabling
// the helicopter stops both; enabling it starts them again.
//
// Making one sets the device's vertical sync to one frame per refresh, for the
// whole game and after the helicopter is gone.
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/sequence.h"

namespace eng {
class Object;
class Registry;
}  // namespace eng

namespace rumble {

class Helicopter : public eng::Component {
public:
    eng::Ref<eng::Object> Blades;  // the rotor
    float _bladeSpeed = 30;        // the rotor turns _bladeSpeed / 10 degrees a frame
    float _minrange = 0;           // bounds of the sway amplitudes, degrees
    float _maxrange = 0;
    float a = 0;  // yaw amplitude
    float b = 0;  // yaw counter: yaw is b / 300 degrees
    float c = 0;  // pitch counter: pitch is c / 300 degrees
    float d = 0;  // pitch amplitude

    eng::Sequence Effect1();
    eng::Sequence Effect2();
    eng::Sequence Effect3();
    eng::Sequence Effect4();

protected:
    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void late_update() override;

private:
    void pose_body();
};

void register_helicopter(eng::Registry& registry);

}  // namespace rumble
