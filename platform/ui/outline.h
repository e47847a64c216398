#pragma once
// An outline drawn behind the text or image on the same object: the graphic
// repeated in `effect_color`, shifted by ±`effect_distance` on each axis.
#include "platform/content/codecs.h"
#include "platform/core/component.h"

namespace eng {

class Outline : public Component {
public:
    Color effect_color{0, 0, 0, 0.5f};
    Vec2 effect_distance{1, -1};
    bool use_graphic_alpha = true;  // the outline fades with the graphic
};

}  // namespace eng
