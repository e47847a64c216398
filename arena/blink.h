#pragma once
// Blink: a warning that flashes. Every `interval` seconds of game time the
// shapes drawn on its object (its Renderers) go off or come back on, starting
// shown. The falling floor's warning carries it, so the tile that goes next
// flashes for the seconds before it drops. Held by a time scale of 0 like any
// game-time wait; an interval at or below 0 holds the shapes shown.
#include "platform/core/component.h"

namespace eng {
class Registry;
}

namespace rumble {

class Blink : public eng::Component {
public:
    float interval = 0.25f;  // seconds shown, then as long hidden

    bool shown() const { return shown_; }

protected:
    void on_enable() override;
    void update() override;

private:
    void show(bool on);
    float clock_ = 0;
    bool shown_ = true;
};

void register_blink(eng::Registry& registry);

}  // namespace rumble
