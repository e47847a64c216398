#pragma once
// The play selection: the map, level and chapter the selection screens chose,
// carried into the game scene. The fields are static, one copy shared by every
// scene; they are never saved and hold their values across scene loads.
//
// Each engine starts them at 0 (they reset with eng::reset_statics), which is
// the program's start for every headless match and every test: a fresh start
// with nothing chosen plays map 0, level 0.
#include <cstdint>

#include "platform/core/component.h"

namespace eng {
class Registry;
}

namespace rumble {

class AppController : public eng::Component {
public:
    AppController();

    static std::int32_t SelectedEnvironment;  // map number
    static std::int32_t SelectedLevelId;      // 0-based level within the map
    static std::int32_t SelectedChapter;      // chapter of map 0, 0..3
};

void register_app_controller(eng::Registry& registry);

}  // namespace rumble
