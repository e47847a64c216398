/*
 * Lets reward screens run with parts absent: each widget write tests its handle first, and each
 * coin call picks the wallet or the saved value afresh, so reads and writes made under the same
 * conditions agree on the balance.
 */
#include "economy/reward_widgets.h"

#include <algorithm>
#include <limits>

#include "economy/currency_manager.h"
#include "platform/core/object.h"
#include "platform/ui/text.h"
#include "progression/saved_keys.h"

namespace rumble::rewards {

void show(const eng::Ref<eng::Object>& o, bool on) {
    if (eng::Object* obj = o.get()) obj->set_active(on);
}

bool shown(const eng::Ref<eng::Object>& o) { return o && o->active_self(); }

void set_text(const eng::Ref<eng::Text>& t, const std::string& text) {
    if (eng::Text* w = t.get()) w->text = text;
}

// The amount is first held within 2^62 either way, so adding an int cannot overflow 64 bits; the
// sum is then held to int range. A stored 2147483600 plus 100 gives 2147483647 and does not wrap
// to a negative number.
int added(int stored, std::int64_t amount) {
    constexpr std::int64_t kWide = std::int64_t{1} << 62;
    const std::int64_t sum = std::int64_t{stored} + std::clamp(amount, -kWide, kWide);
    return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void add_coins(std::int64_t amount) {
    if (CurrencyManager* wallet = CurrencyManager::instance.get()) {
        wallet->AddCoins(amount);
        return;
    }
    saved::Coins().set(added(saved::Coins().get(), amount));
}

int coins() {
    if (CurrencyManager* wallet = CurrencyManager::instance.get()) return wallet->GetCoins();
    return saved::Coins().get();
}

void subtract_coins(int amount) {
    if (CurrencyManager* wallet = CurrencyManager::instance.get()) {
        wallet->SubtractCoins(amount);
        return;
    }
    // All or nothing: with 40 stored, taking 100 leaves 40.
    if (saved::Coins().get() >= amount) saved::Coins().set(saved::Coins().get() - amount);
}

}  // namespace rumble::rewards
