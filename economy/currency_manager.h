#pragma once
// The wallet: the player's coins and gems. One live CurrencyManager per
// process, made by the launch scene and kept across scene switches; a copy that
// arrives with a later scene destroys its object at creation. The balances live
// only in the preference store ("Coins", "Crystals"): every read goes to the
// store and every change is written there at once, then announced.
//
// Callers that sell something check GetCoins() themselves and show their own
// warning; SubtractCoins refusing to go below zero is a second guard.
#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/core/single_instance.h"

namespace eng {
class Registry;
}

namespace rumble {

class CurrencyManager : public eng::Component {
public:
    // Raised after a balance changed, with the key of the currency that changed
    // ("Coins" or "Crystals"): listeners read the new balance from the store.
    struct OnCoinsChangeEvent : eng::Event<std::string> {};
    struct OnGemsChangeEvent : eng::Event<std::string> {};

    static eng::Ref<CurrencyManager> instance;
    static constexpr eng::LaterCopy kLaterCopy = eng::LaterCopy::RemovesObject;
    static OnCoinsChangeEvent coinsChangedEvent;
    static OnGemsChangeEvent gemsChangedEvent;

    std::string _coinsPref;  // "Coins"
    std::string _gemsPref;   // "Crystals"
    // Set in the scene: granted on the first run, and the default of a missing key.
    int _CoinDefaultValue = 0;
    int _GemsDefaultValue = 0;

    CurrencyManager();

    // Summed wide and kept within the saved balance's range: a huge prize must
    // not wrap the balance round to a negative one.
    void AddCoins(std::int64_t _coins);
    void SubtractCoins(int _coins);
    void AddGems(int _gems);
    void SubtractGems(int _gems);
    int GetCoins() const;
    int GetGems() const;

protected:
    void awake() override;

private:
    void AddCurrency(const std::string& _pref, std::int64_t _value);
    void SubtractCurrency(const std::string& _pref, int _value);
    int DefaultFor(const std::string& _pref) const;
    void Raise(const std::string& _pref) const;
};

void register_currency_manager(eng::Registry& registry);

}  // namespace rumble
