#pragma once
// Paint: the colour the window draws an object's shapes in (a fighter's body,
// a team marker's ring, a hit's sparks). Nothing in the fight reads it; it is
// how the thirteen characters and the teams tell apart on screen.
#include "platform/content/codecs.h"
#include "platform/core/component.h"

namespace eng {
class Registry;
}

namespace rumble {

class Paint : public eng::Component {
public:
    eng::Color colour;
};

void register_paint(eng::Registry& registry);

}  // namespace rumble
