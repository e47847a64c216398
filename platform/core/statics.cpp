/*
 * Keeps the process-wide list of reset functions and runs them in the order they were registered.
 */
#include "platform/core/statics.h"

#include <vector>

namespace eng {

// A function-local static is built on first use, so static initialisers in other files can
// register in whatever order they run.
static std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> list;
    return list;
}

bool on_reset_statics(std::function<void()> reset) {
    resets().push_back(std::move(reset));
    return true;
}

void reset_statics() {
    for (auto& r : resets()) r();
}

}  // namespace eng
