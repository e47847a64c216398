/*
 * Gathers what the scene's live views and covers say and passes the result to the touch controls.
 */
#include "platform/input/touch_control_view.h"

#include <map>

#include "platform/core/engine.h"
#include "platform/input/touch_controls.h"

namespace eng {

void apply_touch_control_views(TouchControls& controls) {
    Engine& engine = Engine::current();
    std::map<std::string, bool, std::less<>> shown;  // by control: some view of it is live
    engine.track<TouchControlView>().for_each_live([&](TouchControlView& v) {
        if (controls.has_control(v.control)) {
            // The lookup adds a new control as false, so one whose views are all off still enters
            // the map and gets hidden below; a control without views stays out and is left alone.
            shown[v.control] = shown[v.control] || v.is_active_and_enabled();
        } else if (!v.reported) {
            v.reported = true;
            controls.set_shown(v.control, true);  // says which controls there are
        }
    });
    for (auto& [control, on] : shown) controls.set_shown(control, on);

    bool covered = false;
    engine.track<TouchControlsCover>().for_each_live([&](TouchControlsCover& c) {
        covered = covered || c.is_active_and_enabled();
    });
    controls.set_covered(covered);
}

}  // namespace eng
