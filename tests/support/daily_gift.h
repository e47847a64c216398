#pragma once
// A save whose daily gift was claimed a minute ago, for tests that walk the
// main menu: with a gift waiting (a fresh save) the daily reward box opens
// over the menu on entry, as a player sees it. Write it before the menu loads.
#include "platform/clock/clock.h"
#include "progression/saved_keys.h"

namespace rumble::test {

inline void daily_gift_claimed() {
    saved::lastReward().set(0);
    saved::lastRewardTime().set(eng::clock().now().add_minutes(-1).format(eng::date_pattern));
}

}  // namespace rumble::test
