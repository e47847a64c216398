#pragma once
// Small helpers the reward screens share: showing and hiding objects they
// name by handle (an empty handle is a part the scene left out, and is
// skipped), writing a text widget, and the wallet's coins when the launch
// scene's wallet is not there (a screen tried on its own).
#include <cstdint>
#include <string>

#include "platform/core/handle.h"

namespace eng {
class Object;
class Text;
}  // namespace eng

namespace rumble::rewards {

void show(const eng::Ref<eng::Object>& o, bool on);
bool shown(const eng::Ref<eng::Object>& o);
void set_text(const eng::Ref<eng::Text>& t, const std::string& text);

// Through the wallet when there is one, else straight into "Coins": a reward
// owed is never dropped because the scene was started alone.
void add_coins(std::int64_t amount);
int coins();
// The wallet's subtraction (which refuses to go below zero), or the same rule on "Coins".
void subtract_coins(int amount);

// A stored integer plus an amount, summed wide and kept within int range.
int added(int stored, std::int64_t amount);

}  // namespace rumble::rewards
