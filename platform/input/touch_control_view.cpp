#include "platform/input/touch_control_view.h"

#include "platform/core/engine.h"
#include "platform/input/touch_controls.h"

namespace eng {

void apply_touch_control_views(TouchControls& controls) {
    Engine& engine = Engine::current();
    // A control with views is shown while one of them is live: all of them
    // off, then the live ones on (nothing reads the controls in between, and
    // no list of them is made each frame). One without views keeps its state.
    auto& views = engine.track<TouchControlView>();
    views.for_each_live([&](TouchControlView& v) {
        if (controls.has_control(v.control)) {
            controls.set_shown(v.control, false);
        } else if (!v.reported) {
            v.reported = true;
            controls.set_shown(v.control, true);  // says which controls there are
        }
    });
    views.for_each_live([&](TouchControlView& v) {
        if (v.is_active_and_enabled() && controls.has_control(v.control)) controls.set_shown(v.control, true);
    });

    bool covered = false;
    engine.track<TouchControlsCover>().for_each_live([&](TouchControlsCover& c) {
        covered = covered || c.is_active_and_enabled();
    });
    controls.set_covered(covered);
}

}  // namespace eng
