#pragma once
// A pair of gloves is switched by one object: the shop shows glove i by
// switching on child i of the right hand's holder. WearPair sits on the left
// hand's holder and keeps each of its children switched as the leader's child
// of the same number is, so the left glove follows the right one on the stand
// and in the match alike. Only looks are switched: nothing here touches a
// body or the fight.
//
//   {"name": "Gloves", "components": [{"type": "WearPair", "leader": "Body/Ragdoll/Hand.R/Wear/Gloves"}], ...}
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace eng {
class Object;
class Registry;
}  // namespace eng

namespace rumble {

class WearPair : public eng::Component {
public:
    eng::Ref<eng::Object> leader;

    // Switches the followers as the leader's children are now.
    void follow();

protected:
    void start() override { follow(); }
    void late_update() override { follow(); }
};

void register_wear_pair(eng::Registry& registry);

}  // namespace rumble
