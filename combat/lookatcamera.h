#pragma once
// lookatcamera: the team-colour marker over a fighter's head on map 4. It
// floats 0.5 above the head of the HitController among its parents, faces the
// main camera, and shows one of its colour objects per team number.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace eng {
class Object;
class Registry;
}  // namespace eng

namespace rumble {

class lookatcamera : public eng::Component {
public:
    // Team numbers 1.. show entry x - 1; anything else keeps the current look.
    void UpdateTeamColour(int x);

protected:
    void start() override;
    void late_update() override;

private:
    friend void register_lookatcamera(eng::Registry& registry);
    std::vector<eng::Ref<eng::Object>> TeamColourGOs;
    eng::Ref<eng::Object> HeadTr;
};

void register_lookatcamera(eng::Registry& registry);

}  // namespace rumble
