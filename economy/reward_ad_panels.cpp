/*
 * Grants the reward picked earlier by number and shows timed notices about the ad. Granting and
 * notices are separate paths, so showing the reward notice grants nothing by itself. Each notice
 * is switched on at once and switched off by a sequence that waits first. Coins and the stored
 * spin are saved here, while an ad counted towards a character is saved by the character screen.
 */
#include "economy/reward_ad_panels.h"

#include "economy/player_sel_manager.h"
#include "economy/reward_widgets.h"
#include "economy/spin_wheel.h"
#include "platform/content/reflect.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/statics.h"
#include "progression/saved_keys.h"

using namespace eng;

namespace rumble {

using rewards::show;

Ref<RewardAdPanels> RewardAdPanels::instance;

// With several of these in a scene, the one that starts last is kept.
void RewardAdPanels::start() { instance = this; }

void RewardAdPanels::setRewards(int rewnum) { RewardNum = rewnum; }

// Numbers other than these four, the default 0 included, give nothing.
void RewardAdPanels::CheckAndGiveReward() {
    if (RewardNum == 2) FreeCoinsAddMainMenu();
    if (RewardNum == 5) FreeCoinsAddGamePLay();
    if (RewardNum == 9) UnlockWithAd();
    if (RewardNum == 10) _1FreeSpin();
}

void RewardAdPanels::FreeCoinsAddMainMenu() {
    rewards::add_coins(kFreeCoins);
    saved::save();
}

void RewardAdPanels::FreeCoinsAddGamePLay() {
    rewards::add_coins(kFreeCoins);
    saved::save();
}

void RewardAdPanels::UnlockWithAd() {
    PlayerSelManager* roster = _playerSelManager.get();
    if (!roster) {
        log().warning("RewardAdPanels: no character screen (_playerSelManager) to count the ad towards");
        return;
    }
    // No save is needed here: the roster commits the count and any ownership together. With 2 ads
    // needed and 1 already counted, this call unlocks the character.
    roster->UnlockWithAd();
}

// A flag, not a counter: a second grant before the first is used still leaves 1.
void RewardAdPanels::_1FreeSpin() {
    saved::hasFreeSpin().set(1);
    saved::save();
}

void RewardAdPanels::RewardSuccess() {
    show(reward, true);
    start_sequence(DisablePanel());
}

void RewardAdPanels::SkippedAd() {
    show(skipped, true);
    start_sequence(skippedAdCo());
}

void RewardAdPanels::NoAdAvailable() {
    show(failed, true);
    start_sequence(NoAdCo());
}

void RewardAdPanels::FreeSpin() { start_sequence(SpinCo()); }

Sequence RewardAdPanels::DisablePanel() {
    co_await seconds(2);
    show(reward, false);
}

Sequence RewardAdPanels::skippedAdCo() {
    co_await seconds(2);
    show(skipped, false);
}

Sequence RewardAdPanels::NoAdCo() {
    co_await seconds(2);
    show(failed, false);
}

// A wheel that exists but is inactive or disabled counts as no wheel, so the grant is stored
// instead.
Sequence RewardAdPanels::SpinCo() {
    SpinWheel* wheel = Wheel.get();
    // No wheel on screen to turn: the free spin waits on the spin screen.
    if (!wheel || !wheel->is_active_and_enabled())
        _1FreeSpin();
    else
        wheel->Spin(0);
    co_await seconds(1);
    // Hides the same object RewardSuccess shows, after 1 second instead of 2; if both start
    // together, this one hides it first.
    show(reward, false);
}

void register_reward_ad_panels(Registry& registry) {
    // Clears the static handle so that it does not carry over when statics are reset.
    on_reset_statics("rumble::RewardAdPanels", [] { RewardAdPanels::instance = {}; });
    reflect<RewardAdPanels>(registry, "RewardAdPanels")
        .field("reward", &RewardAdPanels::reward)
        .field("skipped", &RewardAdPanels::skipped)
        .field("failed", &RewardAdPanels::failed)
        .field("_playerSelManager", &RewardAdPanels::_playerSelManager)
        .field("Wheel", &RewardAdPanels::Wheel)
        .field("RewardNum", &RewardAdPanels::RewardNum)
        .method("setRewards", &RewardAdPanels::setRewards)
        .method("CheckAndGiveReward", &RewardAdPanels::CheckAndGiveReward)
        .method("RewardSuccess", &RewardAdPanels::RewardSuccess)
        .method("SkippedAd", &RewardAdPanels::SkippedAd)
        .method("NoAdAvailable", &RewardAdPanels::NoAdAvailable)
        .method("FreeSpin", &RewardAdPanels::FreeSpin)
        .method("FreeCoinsAddMainMenu", &RewardAdPanels::FreeCoinsAddMainMenu)
        .method("FreeCoinsAddGamePLay", &RewardAdPanels::FreeCoinsAddGamePLay)
        .method("UnlockWithAd", &RewardAdPanels::UnlockWithAd)
        .method("_1FreeSpin", &RewardAdPanels::_1FreeSpin)
        .method("DoubleReward", &RewardAdPanels::DoubleReward)
        .method("TrippleReward", &RewardAdPanels::TrippleReward)
        .method("DoubleRewardFreeM", &RewardAdPanels::DoubleRewardFreeM)
        .method("ExtraLife", &RewardAdPanels::ExtraLife)
        .method("ExtraTime", &RewardAdPanels::ExtraTime);
}

}  // namespace rumble
