/*
 * Draws a prize first and then turns the wheel to it, so the animation has no say in the result.
 * TrySpin checks the cost, records the payment flag and the callback, draws itemNumber and starts
 * SpinTheWheel. Both the normal end and on_disable go through Finish, which sets the final angle
 * and calls GiveReward. Prize, price, callback and save request are all handled there in one go.
 */
#include "economy/spin_wheel.h"

#include <algorithm>
#include <cmath>

#include "economy/reward_widgets.h"
#include "platform/content/reflect.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "progression/menu_services.h"
#include "progression/saved_keys.h"

using namespace eng;

namespace rumble {

// Straight lines between keys, which must be in rising order of x. With keys (0, 0), (0.5, 0.8)
// and (1, 1), a t of 0.75 gives 0.9. Before the first key or after the last, that key's y holds;
// with no keys the result is t itself.
float EasingCurve::Evaluate(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    if (keys.empty()) return t;
    if (t <= keys.front().x) return keys.front().y;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Vec2 a = keys[i - 1], b = keys[i];
        if (t <= b.x) return b.x > a.x ? a.y + (b.y - a.y) * (t - a.x) / (b.x - a.x) : b.y;
    }
    return keys.back().y;
}

void SpinWheel::start() { Prepare(); }

// Called from start and from TrySpin, so the wheel is ready whichever comes first. It works once:
// prizes changed afterwards do not reach the draw list.
void SpinWheel::Prepare() {
    if (prepared_) return;
    prepared_ = true;
    InitializeWheel();
    spinning = false;
    // Whole degrees for each prize, so 8 prizes give 45. An empty list gets 0 and avoids dividing
    // by zero.
    anglePerItem = prize.empty() ? 0.0f : static_cast<float>(360 / static_cast<int>(prize.size()));
    initProbaility();
}

void SpinWheel::InitializeWheel() {
    // Slots beyond the prizes stay as the scene drew them; prizes beyond the
    // slots are drawn nowhere but still win (their angle is their index's).
    for (std::size_t i = 0; i < prize.size(); ++i) {
        if (!prize[i]) continue;
        if (i < _rewardSprites.size())
            if (Image* img = _rewardSprites[i].get()) img->sprite = prize[i]->_sp;
        if (i < _rewardTexts.size()) rewards::set_text(_rewardTexts[i], prize[i]->_name);
    }
}

// Puts each prize's index in the list once per unit of weight. Weights 1, 3 and 0 give 0, 1, 1, 1:
// the second prize fills three of the four places and the third cannot be drawn. Empty prize slots
// add nothing.
void SpinWheel::initProbaility() {
    _probabilityList.clear();
    for (std::size_t i = 0; i < prize.size(); ++i)
        if (prize[i])
            for (int n = 0; n < prize[i]->priority; ++n) _probabilityList.push_back(static_cast<int>(i));
}

int SpinWheel::GetRewardNumber() {
    if (_probabilityList.empty()) return -1;
    const int r = engine().random().range(0, static_cast<int>(_probabilityList.size()));
    log().info("Number: " + std::to_string(_probabilityList[static_cast<std::size_t>(r)]));
    return _probabilityList[static_cast<std::size_t>(r)];
}

// True means a spin has started and settle is kept for the payout; false means that nothing was
// charged and settle was dropped without being called.
bool SpinWheel::TrySpin(int paid, std::function<void()> settle) {
    Prepare();
    if (spinning) return false;
    if (_probabilityList.empty()) {
        log().error("The wheel has no prize to draw: give it prizes with a weight above 0.");
        return false;
    }
    // Only a check. The coins are taken in GiveReward, so a spin that never pays out costs
    // nothing.
    if (paid == 1 && rewards::coins() < kSpinCost) {
        menu_services::play_sound("Buywarning");
        start_sequence(BuyWarningCo());
        return false;
    }
    paid_ = paid == 1;
    settle_ = std::move(settle);
    // One number sets both the length and the full turns. A 4 gives 6 seconds and 1440 degrees;
    // prize 2 of 8 adds 90, so the target is 1530.
    randomTime = engine().random().range(3, 9);
    itemNumber = GetRewardNumber();
    start_sequence(SpinTheWheel(static_cast<float>(randomTime) * 1.5f,
                                360.0f * static_cast<float>(randomTime) + anglePerItem * static_cast<float>(itemNumber)));
    return true;
}

Sequence SpinWheel::BuyWarningCo() {
    rewards::show(buyWarning, true);
    co_await seconds(2);
    rewards::show(buyWarning, false);
}

float SpinWheel::Angle() const { return angle_; }

void SpinWheel::SetAngle(float degrees) {
    // Kept as given, full turns included, so that Angle does not depend on what the transform
    // makes of large angles.
    angle_ = degrees;
    transform().set_local_euler_angles({0, 0, degrees});
}

Sequence SpinWheel::SpinTheWheel(float time, float maxAngle) {
    spinning = true;
    target_ = maxAngle;
    float timer = 0;
    // Drops the full turns but keeps the resting angle, so the wheel moves on from where it
    // stopped. Starting at 90 with a target of 1530, it has 1440 degrees to turn.
    const float from = std::fmod(Angle(), 360.0f);
    const float turn = maxAngle - from;
    const EasingCurve straight;
    // Points either at the keyless local curve, which gives constant speed, or into
    // animationCurves, so that list must not be changed while the wheel turns.
    const EasingCurve* curve = &straight;
    if (!animationCurves.empty()) {
        const int c = engine().random().range(0, static_cast<int>(animationCurves.size()));
        log().info("Animation Curve No. : " + std::to_string(c));
        curve = &animationCurves[static_cast<std::size_t>(c)];
    }
    while (timer < time) {
        SetAngle(from + turn * curve->Evaluate(timer / time));
        timer += engine().time().delta_time;
        co_await next_frame();
    }
    Finish();
}

void SpinWheel::ClosePrize() { rewards::show(rewardPanel, false); }

void SpinWheel::on_disable() {
    // The panel closed or the scene is going: stop on the slot and pay now.
    if (!spinning) return;
    // Comes before Finish so that the running spin cannot resume and pay the same prize a second
    // time.
    stop_all_sequences();
    Finish();
}

void SpinWheel::Finish() {
    // Sets the exact slot whatever the last frame or the chosen curve left: 1530 becomes 90.
    // target_ is a member so that on_disable can reach it in mid-turn.
    SetAngle(std::fmod(target_, 360.0f));
    // Cleared before the payout, so code run by the callback finds the wheel idle.
    spinning = false;
    GiveReward();
}

void SpinWheel::GiveReward() {
    if (itemNumber < 0 || static_cast<std::size_t>(itemNumber) >= prize.size() || !prize[itemNumber]) return;
    const Kavo_Reward& won = *prize[static_cast<std::size_t>(itemNumber)];
    if (Image* img = rewardPanelsprite.get()) img->sprite = won._sp;
    rewards::set_text(rewardPaneltext, won._name);
    rewards::show(rewardPanel, true);
    for (const multiReward& entry : won._rewards) {
        // For a key other than the coins, addValue decides between adding and replacing: with 5
        // stored and a value of 3, the result is 8 with it and 3 without.
        const int base = entry.addValue ? prefs().get_int(entry.prefsValue, 0) : 0;
        // Coins go through rewards so that a wallet in the scene handles the change itself instead
        // of having the saved value altered behind it.
        if (entry.prefsValue == saved::Coins().text) {
            rewards::add_coins(entry.value);
        } else {
            prefs().set_int(entry.prefsValue, rewards::added(base, entry.value));
        }
        log().info("Prize " + entry.prefsValue + " : " + std::to_string(rewards::added(base, entry.value)));
    }
    // The price, in the frame of the prize: no save holds one without the other.
    if (paid_) rewards::subtract_coins(kSpinCost);
    paid_ = false;
    // Runs before the save request so that whatever the callback writes is part of it. The member
    // is emptied first, so a later spin cannot run an old callback.
    if (settle_) std::exchange(settle_, {})();
    saved::save();
}

void register_spin_wheel(Registry& registry) {
    reflect_record<multiReward>(registry, "multiReward")
        .field("prefsValue", &multiReward::prefsValue)
        .field("value", &multiReward::value)
        .field("addValue", &multiReward::addValue);
    reflect_record<EasingCurve>(registry, "EasingCurve").field("keys", &EasingCurve::keys);
    reflect_asset<Kavo_Reward>(registry, "Kavo_Reward")
        .field("_name", &Kavo_Reward::_name)
        .field("_sp", &Kavo_Reward::_sp)
        .field("_rewards", &Kavo_Reward::_rewards)
        .field("priority", &Kavo_Reward::priority)
        .check([](const Kavo_Reward& r, DecodeContext& ctx) {
            // initProbaility adds one list entry per unit of weight, so this limit also bounds the
            // list: 8 prizes make at most 80000 entries.
            if (r.priority < 0 || r.priority > 10000)
                ctx.fail("priority: a weight from 0 to 10000, found " + std::to_string(r.priority));
            for (const multiReward& e : r._rewards)
                if (e.prefsValue.empty()) ctx.fail("_rewards: every entry names the saved key it changes (prefsValue)");
        });
    reflect<SpinWheel>(registry, "SpinWheel")
        .field("prize", &SpinWheel::prize)
        .field("animationCurves", &SpinWheel::animationCurves)
        .field("_rewardSprites", &SpinWheel::_rewardSprites)
        .field("_rewardTexts", &SpinWheel::_rewardTexts)
        .field("rewardPanel", &SpinWheel::rewardPanel)
        .field("rewardPanelsprite", &SpinWheel::rewardPanelsprite)
        .field("rewardPaneltext", &SpinWheel::rewardPaneltext)
        .field("buyWarning", &SpinWheel::buyWarning)
        .method("Spin", &SpinWheel::Spin)
        .method("ClosePrize", &SpinWheel::ClosePrize);
}

}  // namespace rumble
