/*
 * Keeps the coin and gem balances in the preference store and announces their changes. The public
 * calls only choose a key; AddCurrency and SubtractCurrency do the work for both currencies: read,
 * compute in 64 bits, write, then raise the event. The first launch also grants the starting
 * amounts, guarded by a marker key.
 */
#include "economy/currency_manager.h"

#include <algorithm>
#include <limits>

#include "platform/content/reflect.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/statics.h"
#include "platform/prefs/prefs.h"
#include "progression/saved_keys.h"

using namespace eng;

namespace rumble {

Ref<CurrencyManager> CurrencyManager::instance;
CurrencyManager::OnCoinsChangeEvent CurrencyManager::coinsChangedEvent;
CurrencyManager::OnGemsChangeEvent CurrencyManager::gemsChangedEvent;

namespace {
// Values beyond the range of int stop at its nearest end instead of wrapping.
int clamp_to_int(long long v) {
    return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

CurrencyManager::CurrencyManager() : _coinsPref(saved::Coins().text), _gemsPref(saved::Crystals().text) {}

void CurrencyManager::awake() {
    claim_single_instance(*this, instance);
    // The copy on its way out grants too: the marker key makes that a no-op
    // on every run but the first, where only one wallet exists.
    if (saved::firstTimeUpdate().exists()) return;
    // Coins are added to a balance already stored, so 50 saved with a default of 100 gives 150,
    // while gems are set to their default outright.
    prefs().set_int(_coinsPref, clamp_to_int(static_cast<long long>(prefs().get_int(_coinsPref, 0)) + _CoinDefaultValue));
    prefs().set_int(_gemsPref, _GemsDefaultValue);
    // The marker is written last, after both grants, and from then on awake returns before them.
    saved::firstTimeUpdate().set(1);
}

void CurrencyManager::AddCoins(std::int64_t _coins) { AddCurrency(_coinsPref, _coins); }
void CurrencyManager::SubtractCoins(int _coins) { SubtractCurrency(_coinsPref, _coins); }
void CurrencyManager::AddGems(int _gems) { AddCurrency(_gemsPref, _gems); }
void CurrencyManager::SubtractGems(int _gems) { SubtractCurrency(_gemsPref, _gems); }
int CurrencyManager::GetCoins() const { return prefs().get_int(_coinsPref, _CoinDefaultValue); }
int CurrencyManager::GetGems() const { return prefs().get_int(_gemsPref, _GemsDefaultValue); }

// Any key other than the coin key counts as gems, here and in Raise.
int CurrencyManager::DefaultFor(const std::string& _pref) const {
    return _pref == _coinsPref ? _CoinDefaultValue : _GemsDefaultValue;
}

void CurrencyManager::Raise(const std::string& _pref) const {
    if (_pref == _coinsPref)
        coinsChangedEvent.raise(_pref);
    else
        gemsChangedEvent.raise(_pref);
}

void CurrencyManager::AddCurrency(const std::string& _pref, std::int64_t _value) {
    // Summed wide and kept in range: a huge prize must not wrap the saved
    // balance round to a negative one. (Held within 2^62 first, the sum with a
    // 32-bit balance is exact in 64 bits.)
    constexpr std::int64_t kWide = std::int64_t{1} << 62;
    _value = std::clamp<std::int64_t>(_value, -kWide, kWide);
    // With 2,000,000,000 saved, adding 500,000,000 sums to 2,500,000,000 and is stored as
    // 2,147,483,647.
    long long sum = static_cast<long long>(prefs().get_int(_pref, DefaultFor(_pref))) + _value;
    prefs().set_int(_pref, clamp_to_int(sum));
    // Raised only after the write, because listeners read the new balance from the store.
    Raise(_pref);
}

void CurrencyManager::SubtractCurrency(const std::string& _pref, int _value) {
    long long rest = static_cast<long long>(prefs().get_int(_pref, DefaultFor(_pref))) - _value;
    // Spending the exact balance is allowed: 100 less 100 leaves 0. A refused amount changes
    // nothing and raises no event, so a caller gets no sign of it beyond the log.
    if (rest < 0) {
        log().info("'dont have enough coins");
        return;
    }
    prefs().set_int(_pref, clamp_to_int(rest));
    Raise(_pref);
}

void register_currency_manager(Registry& registry) {
    // Listeners are dropped along with the instance, so none registered before the reset is called
    // after it.
    on_reset_statics("rumble::CurrencyManager", [] {
        CurrencyManager::instance.reset();
        CurrencyManager::coinsChangedEvent.clear();
        CurrencyManager::gemsChangedEvent.clear();
    });
    reflect<CurrencyManager>(registry, "CurrencyManager")
        .field("_coinsPref", &CurrencyManager::_coinsPref)
        .field("_gemsPref", &CurrencyManager::_gemsPref)
        .field("_CoinDefaultValue", &CurrencyManager::_CoinDefaultValue)
        .field("_GemsDefaultValue", &CurrencyManager::_GemsDefaultValue);
}

}  // namespace rumble
