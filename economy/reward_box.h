#pragma once
// RewardBox: the reward chest. Each time its panel is shown with a reward
// owed, it opens on the reward's card face, counts the amount up on screen
// (one value each 0.01 s, in steps that shrink as the count nears the amount)
// and credits it at the end: coins to the wallet, experience to "Xp". Then OK
// shows and closes the panel.
//
// The chest pays once per reward. A reward is owed when the scene made the
// chest (its own mRewardType and Cashtogive, paid on the first showing) or
// when a caller hands it one with Offer (the daily reward). Showing the panel
// again after the payout shows the paid chest and pays nothing.
//
// A reward is never lost to a closed panel: hiding the chest (or leaving the
// scene) while it counts credits the rest at once. The credit, the caller's
// own bookkeeping (Offer's `credited`) and the save request happen in one
// frame, so the save holds either all of them or none.
//
// Counting is in 64 bits, so an amount near the top of the int range ends.
#include <array>
#include <cstdint>
#include <functional>

#include "platform/content/decode.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/sequence.h"

namespace eng {
class Object;
class Registry;
class Text;
}  // namespace eng

namespace rumble {

class RewardBox : public eng::Component {
public:
    enum class RewardType { xp = 0, coins = 1, card = 2 };

    RewardType mRewardType = RewardType::coins;
    std::int32_t Cashtogive = 0;
    eng::Ref<eng::Text> cardsFoundText;
    eng::Ref<eng::Object> CharacterCard, CoinsCard, XpCard;
    eng::Ref<eng::Text> TotalCashText;
    eng::Ref<eng::Text> TotalCashText2;
    eng::Ref<eng::Object> highlightCash;  // may be absent
    eng::Ref<eng::Object> OkBtn;

    void OK();
    void GiveCash();
    void GiveXP();

    // Hands the chest a reward to pay on this showing. `credited` runs in the
    // frame the amount is credited, before the save request.
    void Offer(RewardType type, std::int32_t amount, std::function<void()> credited = {});
    // A reward is owed and not credited yet.
    bool owed() const { return owed_; }

    // The step the counter adds with `remainder` still to count.
    static std::int64_t CountStep(std::int64_t remainder);

protected:
    void awake() override;
    void on_enable() override;
    void on_disable() override;

private:
    eng::Sequence UnlockChest();
    eng::Sequence fillCoins();
    eng::Sequence fillXp();
    eng::Sequence Count();
    void Credit();
    void Paid();  // the chest as it stands once paid: OK shown
    std::int64_t Amount() const;

    bool owed_ = false;
    bool opening_ = false;  // UnlockChest or a count is under way
    std::function<void()> credited_;
    std::int64_t shownTotal_ = 0;
};

void register_reward_box(eng::Registry& registry);

}  // namespace rumble

template <>
struct eng::EnumNames<rumble::RewardBox::RewardType> {
    static constexpr std::array names{"xp", "coins", "card"};
};
