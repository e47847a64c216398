/*
 * Pays a chest's reward through a chain of timed sequences. Offer or on_enable starts UnlockChest,
 * which clears the screen, waits for the frame to end and branches on the reward type into
 * fillCoins or fillXp; those run Count for display, then Credit, then Paid. owed_ guards the
 * payment: Credit acts only while it is set and clears it first, so the sequence and on_disable
 * can both call it and just one of them pays. opening_ guards the screen, keeping Offer from
 * starting a second sequence over a running one.
 */
#include "economy/reward_box.h"

#include <algorithm>
#include <string>

#include "economy/reward_widgets.h"
#include "platform/content/reflect.h"
#include "platform/core/object.h"
#include "platform/ui/text.h"
#include "progression/saved_keys.h"

using namespace eng;

namespace rumble {

using rewards::set_text;
using rewards::show;

// Each step is smaller than the limit that selects it, so the count cannot jump past the amount.
// With 6000 left it adds 1000; with 5000 left the first test fails and it adds 500. With 0 left it
// still returns 1, which Count needs in order to end.
std::int64_t RewardBox::CountStep(std::int64_t d) {
    if (d > 5000) return 1000;
    if (d > 2000) return 500;
    if (d > 1000) return 100;
    if (d > 500) return 50;
    if (d > 100) return 20;
    if (d > 10) return 10;
    return 1;
}

// A negative amount is no reward: the chest never takes coins away.
std::int64_t RewardBox::Amount() const { return std::max<std::int64_t>(0, Cashtogive); }

void RewardBox::awake() { owed_ = true; }  // the scene's own reward, paid on the first showing

void RewardBox::Offer(RewardType type, std::int32_t amount, std::function<void()> credited) {
    mRewardType = type;
    Cashtogive = amount;
    credited_ = std::move(credited);
    owed_ = true;
    // Shown already and idle (a paid chest left open): open on the new reward.
    if (is_active_and_enabled() && !opening_) start_sequence(UnlockChest());
}

void RewardBox::on_enable() { start_sequence(UnlockChest()); }

void RewardBox::on_disable() {
    opening_ = false;
    if (owed_) Credit();  // hidden mid-count: the player is still owed the rest
}

void RewardBox::OK() { show(Ref<Object>(&object()), false); }

Sequence RewardBox::UnlockChest() {
    opening_ = true;
    show(OkBtn, false);
    show(CharacterCard, false);
    show(CoinsCard, false);
    // owed_ and mRewardType are read after this wait, so an Offer made while the chest is already
    // opening in this frame is still paid by this run.
    co_await end_of_frame();
    set_text(cardsFoundText, "");
    if (!owed_) {
        opening_ = false;
        Paid();
        co_return;
    }
    switch (mRewardType) {
        case RewardType::coins: GiveCash(); break;
        case RewardType::xp: GiveXP(); break;
        case RewardType::card:
            // Nothing to count or credit: the reward is settled.
            owed_ = false;
            opening_ = false;
            if (credited_) std::exchange(credited_, {})();
            break;
    }
}

void RewardBox::GiveCash() {
    show(CoinsCard, true);
    start_sequence(fillCoins());
}

void RewardBox::GiveXP() {
    show(XpCard, true);
    start_sequence(fillXp());
}

// Changes the text and never the balance. For 23 it shows 0, 10, 20, 21, 22 and 23; one more step
// of 1 takes k to 24 and ends the loop. An amount of 0 shows a single 0.
Sequence RewardBox::Count() {
    const std::int64_t amount = Amount();
    for (std::int64_t k = 0; k <= amount;) {
        set_text(cardsFoundText, std::to_string(k));
        k += CountStep(amount - k);
        co_await seconds(0.01f);
    }
}

Sequence RewardBox::fillCoins() {
    Text* counter = cardsFoundText.get();
    show(counter ? Ref<Object>(&counter->object()) : Ref<Object>{}, false);
    // Read before the payout, because Credit builds the new total on screen from this figure.
    shownTotal_ = rewards::coins();
    set_text(TotalCashText, std::to_string(shownTotal_));
    co_await seconds(0.1f);
    show(counter ? Ref<Object>(&counter->object()) : Ref<Object>{}, true);
    co_await seconds(0.1f);
    co_await wait_for(start_sequence(Count()));
    show(highlightCash, true);
    co_await seconds(0.1f);
    show(highlightCash, false);
    Credit();
    co_await seconds(0.1f);
    Paid();
}

Sequence RewardBox::fillXp() {
    Text* counter = cardsFoundText.get();
    show(counter ? Ref<Object>(&counter->object()) : Ref<Object>{}, false);
    co_await seconds(0.1f);
    show(counter ? Ref<Object>(&counter->object()) : Ref<Object>{}, true);
    co_await seconds(0.1f);
    co_await wait_for(start_sequence(Count()));
    Credit();
    co_await seconds(0.1f);
    Paid();
}

void RewardBox::Credit() {
    if (!owed_) return;
    owed_ = false;
    const std::int64_t amount = Amount();
    if (mRewardType == RewardType::coins) {
        set_text(TotalCashText2, "+" + std::to_string(amount));
        set_text(TotalCashText, std::to_string(rewards::added(static_cast<int>(shownTotal_), amount)));
        rewards::add_coins(amount);
    } else if (mRewardType == RewardType::xp) {
        saved::Xp().set(rewards::added(saved::Xp().get(), amount));
    }
    // A count cut short by on_disable leaves a partial number on screen, so the full amount is
    // written here.
    set_text(cardsFoundText, std::to_string(amount));
    // The member is emptied before the callback runs, so the callback cannot run twice, and one
    // that calls Offer does not have its new callback wiped.
    if (credited_) std::exchange(credited_, {})();
    saved::save();
}

// UnlockChest also comes here when nothing is owed. It has just hidden the coins card, so a paid
// coin chest needs its card shown again.
void RewardBox::Paid() {
    opening_ = false;
    show(mRewardType == RewardType::coins ? CoinsCard : mRewardType == RewardType::xp ? XpCard : Ref<Object>{}, true);
    if (mRewardType != RewardType::card) show(OkBtn, true);
}

void register_reward_box(Registry& registry) {
    reflect<RewardBox>(registry, "RewardBox")
        .field("mRewardType", &RewardBox::mRewardType)
        .field("Cashtogive", &RewardBox::Cashtogive)
        .field("cardsFoundText", &RewardBox::cardsFoundText)
        .field("CharacterCard", &RewardBox::CharacterCard)
        .field("CoinsCard", &RewardBox::CoinsCard)
        .field("XpCard", &RewardBox::XpCard)
        .field("TotalCashText", &RewardBox::TotalCashText)
        .field("TotalCashText2", &RewardBox::TotalCashText2)
        .field("highlightCash", &RewardBox::highlightCash)
        .field("OkBtn", &RewardBox::OkBtn)
        .method("OK", &RewardBox::OK);
}

}  // namespace rumble
