#pragma once
// Commits the preference store at the points the game relies on: the end of
// every frame that wrote, a scene switch, going to the background and quitting.
// It always works on the current eng::prefs(), so a test's own store is used.
#include "platform/core/system.h"

namespace eng {

class PrefsSystem : public System {
public:
    void frame_end() override;
    void scene_switching() override;
    void pause(bool paused) override;
    void quit() override;
};

}  // namespace eng
