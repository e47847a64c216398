#pragma once
// MyData: a fighter as the others see it: its identity number (the player's
// is 0, a computer fighter's its spawn-point index), its body, its head and its
// hit logic. The empty record (MyId 0, nothing set) stands for no target.
// The team coordinator hands these out; its class keeps the name
// (EnemyCollectiveController::MyData) content and the fighters use.
#include <cstdint>
#include <type_traits>

#include "platform/core/handle.h"

namespace eng {
class Object;
}

namespace rumble {

class HitController;

struct MyData {
    using IsRecord = std::true_type;
    std::int32_t MyId = 0;
    eng::Ref<eng::Object> Body;
    eng::Ref<eng::Object> Head;
    eng::Ref<rumble::HitController> HitController;
};

}  // namespace rumble
