/*
 * Passes a character model's unlock rule to the character screen when the model is enabled. The
 * numbers the rule needs go into the screen's static fields first, then the matching handler
 * redraws the buttons from them. With no screen the fields are still written.
 */
#include "economy/player_status.h"

#include "economy/player_sel_manager.h"
#include "platform/content/reflect.h"

using namespace eng;

namespace rumble {

void PlayerStatus::on_enable() {
    PlayerSelManager* screen = PlayerSelManager::Instance.get();
    switch (CurrentUnlockState) {
        case UnlockStates::UnlockByCoins:
            // Coins only: no ads count towards it, whatever was browsed before.
            PlayerSelManager::AdsToWatchNum = 0;
            if (screen) screen->UnlockWithCoinsFun();
            break;
        case UnlockStates::UnlockWithAd:
            if (AdsToWatch != 0) PlayerSelManager::AdsToWatchNum = AdsToWatch;
            // The count is set before this call because the handler prints AdsToWatchNum at once
            // as the total.
            if (screen) screen->UnlockWithAdFun();
            break;
        case UnlockStates::UnlockByLevles:
            PlayerSelManager::AdsToWatchNum = 0;
            // The handler compares this with the saved progress: 5 here against a saved 3 shows
            // "Win 2 more levels".
            PlayerSelManager::LevelsToUnlockNum = LevelsToUnlock;
            if (screen) screen->UnlockWithLevelsFun();
            break;
    }
}

void register_player_status(Registry& registry) {
    reflect<PlayerStatus>(registry, "PlayerStatus")
        .field("CurrentUnlockState", &PlayerStatus::CurrentUnlockState)
        .field("AdsToWatch", &PlayerStatus::AdsToWatch)
        .field("LevelsToUnlock", &PlayerStatus::LevelsToUnlock)
        .check([](const PlayerStatus& s, DecodeContext& ctx) {
            // Both limits are inclusive, so 0 and 1000 pass.
            if (s.AdsToWatch < 0 || s.AdsToWatch > 1000)
                ctx.fail("AdsToWatch: the rewarded ads that unlock the character, 0 to 1000, found " +
                         std::to_string(s.AdsToWatch) + "; give a small whole number");
            if (s.LevelsToUnlock < 0 || s.LevelsToUnlock > 1000)
                ctx.fail("LevelsToUnlock: the campaign levels that unlock the character, 0 to 1000, found " +
                         std::to_string(s.LevelsToUnlock) + "; give a small whole number");
        });
}

}  // namespace rumble
