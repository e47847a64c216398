#include "platform/core/statics.h"

#include <string>
#include <utility>
#include <vector>

namespace eng {

namespace {
struct Reset {
    std::string owner;
    std::function<void()> run;
};
// In the order first registered: owners reset in the order their folders register.
std::vector<Reset>& resets() {
    static std::vector<Reset> list;
    return list;
}
}  // namespace

void on_reset_statics(std::string_view owner, std::function<void()> reset) {
    for (Reset& r : resets())
        if (r.owner == owner) {
            r.run = std::move(reset);
            return;
        }
    resets().push_back({std::string(owner), std::move(reset)});
}

void reset_statics() {
    // By index, on a copy: a reset may register another (a static made anew).
    for (std::size_t i = 0; i < resets().size(); ++i)
        if (auto run = resets()[i].run) run();
}

}  // namespace eng
