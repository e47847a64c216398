#pragma once
// A coin display: shows the coin balance in a text widget, fills it once on its
// first frame and afterwards whenever the wallet announces a coin change. It
// hears those only while enabled, so a change made while it was off shows with
// the next one.
#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace eng {
class Registry;
class Text;
}  // namespace eng

namespace rumble {

class CurrencyUi : public eng::Component {
public:
    eng::Ref<eng::Text> _coinsText;  // set in the scene
    bool _updatedOnce = false;

    // Shows the balance stored under `_currencyName` (0 when missing).
    void UpdateCoinsUi(std::string _currencyName);

protected:
    void on_enable() override;
    void on_disable() override;
    void start() override;
};

void register_currency_ui(eng::Registry& registry);

}  // namespace rumble
