#pragma once
// SpinWheel: the prize wheel. Prizes (Kavo_Reward assets) sit in slots round
// the wheel in order; a spin draws one in advance by weight, turns the wheel
// 3 to 8 whole rounds plus the part-turn to that slot along one of the
// easing curves (4.5 to 12 s), shows the prize and credits it.
//
// A spin pays what it drew, always: hiding the wheel or leaving the scene
// mid-spin stops the wheel on its slot at once, and the prize is credited
// then. What a spin costs (a paid spin's 100 coins, a free spin's timer) is
// settled in the same frame as the prize and saved with it, so no save holds
// a charge without its prize. A paid spin with fewer than 100 coins is
// refused: the buy warning shows, "Buywarning" plays, nothing is charged.
//
// A wheel without prizes, with all weights zero, with fewer slots than prizes
// or without curves still never reads outside a list: it refuses to spin
// (and says why) or turns linearly.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/sequence.h"
#include "platform/math/math.h"

namespace eng {
class Image;
class Object;
class Registry;
struct Sprite;
class Text;
}  // namespace eng

namespace rumble {

// One thing a prize changes: the stored value under `prefsValue` ("Coins" goes
// through the wallet and is always added).
struct multiReward {
    using IsRecord = std::true_type;
    std::string prefsValue = "Coins";
    std::int32_t value = 0;
    bool addValue = true;
};

// A prize: its text and picture on the wheel and in the prize panel, what it
// credits, and its weight in the draw (0 to 10,000).
struct Kavo_Reward {
    std::string _name;
    std::shared_ptr<const eng::Sprite> _sp;
    std::vector<multiReward> _rewards;
    std::int32_t priority = 100;
};

// An easing curve: elapsed fraction (0..1) to turned fraction, straight lines
// between its keys (x ascending). No keys: the straight line from 0 to 1.
struct EasingCurve {
    using IsRecord = std::true_type;
    std::vector<eng::Vec2> keys;
    float Evaluate(float t) const;
};

class SpinWheel : public eng::Component {
public:
    static constexpr int kSpinCost = 100;

    std::vector<std::shared_ptr<const Kavo_Reward>> prize;
    std::vector<EasingCurve> animationCurves;
    bool spinning = false;
    float anglePerItem = 0;
    int randomTime = 0;
    int itemNumber = 0;
    std::vector<eng::Ref<eng::Image>> _rewardSprites;
    std::vector<eng::Ref<eng::Text>> _rewardTexts;
    eng::Ref<eng::Object> rewardPanel;
    eng::Ref<eng::Image> rewardPanelsprite;
    eng::Ref<eng::Text> rewardPaneltext;
    std::vector<int> _probabilityList;
    eng::Ref<eng::Object> buyWarning;  // shown for 2 s when a paid spin is refused

    // paid = 1 costs 100 coins; anything else is free.
    void Spin(int paid) { TrySpin(paid, {}); }
    // The same, true when it spins; `settle` (what the spin costs the caller)
    // runs in the payout's frame.
    bool TrySpin(int paid, std::function<void()> settle);
    int GetRewardNumber();
    // The prize panel's OK button.
    void ClosePrize();

protected:
    void start() override;
    void on_disable() override;

private:
    void InitializeWheel();
    void initProbaility();
    void GiveReward();
    void Prepare();  // the set-up of the first frame, once
    void Finish();   // the wheel at rest on its slot and the prize paid
    eng::Sequence SpinTheWheel(float time, float maxAngle);
    eng::Sequence BuyWarningCo();
    float Angle() const;
    void SetAngle(float degrees);

    bool prepared_ = false;
    bool paid_ = false;
    float target_ = 0;
    float angle_ = 0;  // the wheel's turn about z, degrees
    std::function<void()> settle_;
};

void register_spin_wheel(eng::Registry& registry);

}  // namespace rumble
