/*
 * Hands out slots, reusing the most recently freed first; the generation bumped on removal keeps
 * old ids from matching the slot's next target.
 */
#include "platform/core/handle.h"

namespace eng {

HandleTable::Id HandleTable::add(void* target) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[index].target = target;
    ++live_;
    return {index, slots_[index].generation};
}

void HandleTable::remove(Id id) {
    if (get(id) == nullptr) return;
    Slot& s = slots_[id.index];
    s.target = nullptr;
    // Generation 0 reads as empty in get, so a counter that wraps restarts at 1.
    if (++s.generation == 0) s.generation = 1;
    free_.push_back(id.index);
    --live_;
    ++removals_;
}

}  // namespace eng
