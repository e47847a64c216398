/*
 * Decides from the saved claim time and day whether a reward is due, shows that on the tiles and
 * the button, and pays it. Each fixed step evaluates afresh through isRewardAvailable, whose
 * availableReward then feeds both the tiles and Claim. While a claim is pending that evaluation is
 * skipped, so the tiles stay on the day being paid until the chest's callback clears pending_.
 */
#include "economy/daily_reward_manager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "economy/daily_reward.h"
#include "economy/reward_box.h"
#include "economy/reward_widgets.h"
#include "platform/clock/clock.h"
#include "platform/content/reflect.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/statics.h"
#include "platform/ui/text.h"
#include "progression/menu_services.h"
#include "progression/saved_keys.h"

using namespace eng;

namespace rumble {

using rewards::show;

Ref<DailyRewardManager> DailyRewardManager::Instance;

namespace {
constexpr int kStreakDays = 7;

std::string two_digits(long long v) {
    char text[32];
    std::snprintf(text, sizeof text, "%02lld", v);
    return text;
}
}  // namespace

void DailyRewardManager::awake() { Instance = this; }

int DailyRewardManager::Week() const { return std::min<int>(kStreakDays, static_cast<int>(_dailyRewards.size())); }

// When this returns true, availableReward is a valid tile index, which Claim relies on. When it
// returns false after a claim, it is the next day to come, and may equal Week().
bool DailyRewardManager::isRewardAvailable() {
    availableReward = 0;
    if (Week() == 0) return false;
    if (!saved::lastRewardTime().exists()) return true;
    const std::optional<DateTime> stored = DateTime::parse(saved::lastRewardTime().get());
    if (!stored) return true;  // not a date this game wrote: as if never claimed
    lastRewardTime = *stored;
    const TimeSpan elapsed = eng::clock().now() - lastRewardTime;
    const double days = elapsed.total_hours() / 24.0;
    lastReward = saved::lastReward().get_or(0);
    // A saved -1 gives day 0 and a saved 2 gives day 3. After the seventh day, 6 gives 7: while
    // waiting, that shows every tile as claimed, and once 24 hours have passed it becomes 0.
    availableReward = std::clamp(lastReward + 1, 0, Week());
    if (days >= 1 && days < 2) {
        if (availableReward >= Week()) availableReward = 0;  // a new week
        return true;
    }
    if (days >= 2) {
        availableReward = 0;
        if (saved::lastReward().get_or(0) != -1) {  // the break is written once, not every step
            saved::lastReward().set(-1);
            saved::save();
        }
        return true;
    }
    // Waiting: the time until 24 hours after the last claim (more than 24
    // hours when the clock was set back before it).
    const long long left = (ticks_per_day - elapsed.ticks) / ticks_per_second;
    rewards::set_text(TimeRemainingText, two_digits(left / 3600) + " H " + two_digits(left % 3600 / 60) + " m " +
                                             two_digits(left % 60) + " s");
    return false;
}

void DailyRewardManager::UpdateInfo() {
    for (auto& tile : _dailyRewards)
        if (tile) tile->UpdateInfo(availableReward);
}

void DailyRewardManager::start() {
    if (!saved::lastReward().exists()) {
        saved::lastReward().set(-1);
        saved::save();
    }
    // Run at once, so the tiles and the button are right before the first fixed step.
    fixed_update();
}

void DailyRewardManager::fixed_update() {
    if (pending_) {
        UpdateInfo();
        show(ClaimBtn, false);
        show(reaminigTime, false);
        return;
    }
    // The tiles follow this step's evaluation, not the one before.
    const bool available = isRewardAvailable();
    UpdateInfo();
    show(ClaimBtn, available);
    show(reaminigTime, !available);
}

void DailyRewardManager::Claim() {
    // Pressed twice before the chest paid, or while nothing is due: nothing more.
    if (pending_ || !isRewardAvailable()) return;
    menu_services::play_sound("Purchased");
    // The day and the time are copied at the press, so the commit records that moment even if the
    // chest pays later.
    const int day = availableReward;
    DailyReward* tile = _dailyRewards[static_cast<std::size_t>(day)].get();
    const int amount = tile ? tile->rewardCount : 0;
    const std::string when = eng::clock().now().format(date_pattern);
    // What the claim writes, in the frame the coins are credited.
    auto commit = [day, when] {
        saved::lastReward().set(day);
        saved::lastRewardTime().set(when);
    };
    RewardBox* chest = _Rewardbox.get();
    // Without a chest the coins, the day and the time are written and saved within this call, and
    // nothing becomes pending.
    if (!chest) {
        rewards::add_coins(amount);
        commit();
        saved::save();
        return;
    }
    // Set before Offer, so a callback that ran inside that call would still end with the flag
    // cleared.
    pending_ = true;
    show(ClaimBtn, false);
    show(Ref<Object>(&chest->object()), true);
    // The callback holds a Ref and tests it, as the manager may be gone by the time the chest
    // pays. The commit touches only the store, so the claim is recorded either way.
    chest->Offer(RewardBox::RewardType::coins, amount, [self = Ref<DailyRewardManager>(this), commit] {
        commit();
        if (DailyRewardManager* m = self.get()) m->pending_ = false;
    });
}

void register_daily_reward_manager(Registry& registry) {
    reflect<DailyRewardManager>(registry, "DailyRewardManager")
        .field("TimeRemainingText", &DailyRewardManager::TimeRemainingText)
        .field("reaminigTime", &DailyRewardManager::reaminigTime)
        .field("ClaimBtn", &DailyRewardManager::ClaimBtn)
        .field("_dailyRewards", &DailyRewardManager::_dailyRewards)
        .field("_Rewardbox", &DailyRewardManager::_Rewardbox)
        .method("Claim", &DailyRewardManager::Claim);
    on_reset_statics("rumble::DailyRewardManager", [] { DailyRewardManager::Instance = {}; });
}

}  // namespace rumble
