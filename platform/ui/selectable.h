#pragma once
// What every control that takes touches shares: the interactable switch, and
// the rule that a control answers only while it is interactable itself, its
// component is enabled, its object is active, and the canvas groups above it
// allow interaction.
#include "platform/core/component.h"

namespace eng {

class Selectable : public Component {
public:
    bool interactable = true;
    bool is_interactable() const;
};

}  // namespace eng
