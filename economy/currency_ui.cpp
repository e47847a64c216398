#include "economy/currency_ui.h"

#include "economy/currency_manager.h"
#include "platform/content/reflect.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/text.h"
#include "progression/saved_keys.h"

using namespace eng;

namespace rumble {

void CurrencyUi::on_enable() { CurrencyManager::coinsChangedEvent.add(this, &CurrencyUi::UpdateCoinsUi); }

void CurrencyUi::on_disable() { CurrencyManager::coinsChangedEvent.remove(this, &CurrencyUi::UpdateCoinsUi); }

void CurrencyUi::start() {
    if (_updatedOnce) return;
    // A screen tried without the launch scene has no wallet; the coin key is
    // the same one the wallet would name.
    UpdateCoinsUi(CurrencyManager::instance ? CurrencyManager::instance->_coinsPref : saved::Coins().text);
}

void CurrencyUi::UpdateCoinsUi(std::string _currencyName) {
    if (!_coinsText) return;
    int coins = prefs().get_int(_currencyName, 0);
    _coinsText->text = std::to_string(coins);
    _updatedOnce = true;
    log().info(std::to_string(coins));
}

void register_currency_ui(Registry& registry) {
    reflect<CurrencyUi>(registry, "CurrencyUi")
        .field("_coinsText", &CurrencyUi::_coinsText)
        .field("_updatedOnce", &CurrencyUi::_updatedOnce);
}

}  // namespace rumble
