#include "economy/player_sel_manager.h"

#include <algorithm>

#include "economy/currency_manager.h"
#include "economy/stat_text.h"
#include "platform/content/reflect.h"
#include "platform/content/template.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/statics.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "progression/menu_services.h"
#include "progression/saved_keys.h"

using namespace eng;

namespace rumble {

Ref<PlayerSelManager> PlayerSelManager::Instance;
std::int32_t PlayerSelManager::selectedPlayer = 0;
std::int32_t PlayerSelManager::SelectedPlayerNum = 0;
std::int32_t PlayerSelManager::AdsToWatchNum = 0;
std::int32_t PlayerSelManager::LevelsToUnlockNum = 0;

namespace {
void show(const Ref<Object>& o, bool on) {
    if (o) o->set_active(on);
}
void say(const Ref<Text>& t, const std::string& s) {
    if (t) t->text = s;
}
// The coin balance as the wallet reads it; a screen tried without the launch
// scene has no wallet and reads the saved coins.
int coins() { return CurrencyManager::instance ? CurrencyManager::instance->GetCoins() : saved::Coins().get(); }
}  // namespace

bool PlayerSelManager::Owned(int n) { return saved::Cars(n).get() != 0; }

int PlayerSelManager::Clamped(int n) const { return _playersData.empty() ? 0 : std::clamp(n, 0, roster_size() - 1); }

void PlayerSelManager::awake() {
    Instance = this;
    AdsToWatchNum = 0;
    // A save from a longer roster (or edited by hand) must not name a
    // character this screen and the match do not have.
    selectedPlayer = Clamped(saved::SelectedPlayer().get());
    if (saved::FirstTime().get() == 0) {
        saved::FirstTime().set(1);
        if (SelectedPlayerNum == 0) saved::Cars(0).set(1);
    }
    show(statsPanel, true);
    UpdatePlayer();
}

void PlayerSelManager::UpdatePlayer() {
    SelectedPlayerNum = Clamped(SelectedPlayerNum);
    TurnOnSelectedPlyer();
}

// The name, the stats and the browse buttons of the character on the stand:
// also when the main menu puts the saved choice there, so the screen opens on
// the character it shows.
void PlayerSelManager::RefreshView() {
    UpdateStats();
    if (SelectedPlayerNum <= 0) {
        if (PreviousButton) PreviousButton->interactable = false;
        ShowOwned();
    } else if (PreviousButton) {
        PreviousButton->interactable = true;
    }
    if (NextButton) NextButton->interactable = SelectedPlayerNum < roster_size() - 1;
    // The texts as the bars hold the stats, after the bars' own limits.
    if (healthSlider) say(healthValue, stat_text(healthSlider->value()));
    if (attackSlider) say(attackValue, stat_text(attackSlider->value()));
    if (speedSlider) say(speedValue, stat_text(speedSlider->value()));
}

void PlayerSelManager::TurnOnSelectedPlyer() {
    if (_playersData.empty()) return;
    SelectedPlayerNum = Clamped(SelectedPlayerNum);
    if (CurrentPlayer) destroy(CurrentPlayer.get());
    const auto& model = _playersData[static_cast<std::size_t>(SelectedPlayerNum)]._Player;
    if (!model || !SpawnPoint) {
        CurrentPlayer = {};
        RefreshView();
        return;
    }
    // The model's PlayerStatus reports while it is made, before CurrentPlayer
    // names it: the screen knows a model is on its way.
    placing_ = true;
    Object* made = instantiate(*model, SpawnPoint.get());
    placing_ = false;
    CurrentPlayer = made;
    RefreshView();
}

void PlayerSelManager::UpdateStats() {
    if (_playersData.empty()) return;
    const Character& c = _playersData[static_cast<std::size_t>(SelectedPlayerNum)];
    say(Playernames, c.name);
    say(healthValue, stat_text(c.Health));
    if (healthSlider) healthSlider->set_value(c.Health);
    say(attackValue, stat_text(c.Attack));
    if (attackSlider) attackSlider->set_value(c.Attack);
    say(speedValue, stat_text(c.speed));
    if (speedSlider) speedSlider->set_value(c.speed);
}

void PlayerSelManager::ShowOwned() {
    show(SelectButton, true);
    show(SelectButton2, true);
    show(BuyButton, false);
    show(UnlockWithAdBtn, false);
    show(LockMark, false);
    show(LevelsNeeded, false);
}

void PlayerSelManager::ShowLocked(bool ads) {
    show(SelectButton, false);
    show(SelectButton2, false);
    show(BuyButton, true);
    show(UnlockWithAdBtn, ads);
    show(LockMark, true);
    show(LevelsNeeded, false);
    if (!_playersData.empty())
        say(PriceText, std::to_string(_playersData[static_cast<std::size_t>(SelectedPlayerNum)].cost));
}

void PlayerSelManager::UnlockWithCoinsFun() {
    PlayerUnlockingWithCoins();
    log().info("UnlockingWithCoins");
}

void PlayerSelManager::UnlockWithAdFun() {
    PlayerUnlockingUiWithAd();
    log().info("UnlockingWithAd");
}

void PlayerSelManager::UnlockWithLevelsFun() {
    log().info("UnlockingWithLevels");
    PlayerUnlockingWithLevels();
}

void PlayerSelManager::PlayerUnlockingWithCoins() {
    log().info("PlayerStatsUpdated");
    if (Owned(SelectedPlayerNum))
        ShowOwned();
    else
        ShowLocked(false);
}

void PlayerSelManager::PlayerUnlockingUiWithAd() {
    if (!CurrentPlayer && !placing_) {
        log().warning("CurrentPlayer is null. Unable to unlock player UI.");
        return;
    }
    if (Owned(SelectedPlayerNum)) {
        ShowOwned();
        return;
    }
    ShowLocked(true);
    say(AdsWatchedTxt, std::to_string(saved::AdsToWatch(SelectedPlayerNum).get()));
    say(TotalAdsToWatchTxt, std::to_string(AdsToWatchNum));
}

// Campaign progress ("uLevels0", the first level of map 0 not yet won) opens
// the character for good once it reaches the number its template asks for.
void PlayerSelManager::PlayerUnlockingWithLevels() {
    const int n = SelectedPlayerNum;
    if (!Owned(n) && saved::uLevels(0).get() >= LevelsToUnlockNum) saved::Cars(n).set(1);
    if (Owned(n)) {
        ShowOwned();
        return;
    }
    show(SelectButton, false);
    show(SelectButton2, false);
    show(BuyButton, false);
    show(UnlockWithAdBtn, false);
    show(LockMark, true);
    show(LevelsNeeded, true);
    const int left = LevelsToUnlockNum - std::max(0, saved::uLevels(0).get());
    say(LevelsNeededTxt, "Win " + std::to_string(left) + (left == 1 ? " more level" : " more levels"));
}

void PlayerSelManager::nextPlayer() {
    menu_services::play_sound("Btn1Sound");
    ++SelectedPlayerNum;
    UpdatePlayer();
}

void PlayerSelManager::PreviousPlayer() {
    menu_services::play_sound("Btn1Sound");
    if (SelectedPlayerNum > 0) --SelectedPlayerNum;
    UpdatePlayer();
}

void PlayerSelManager::Select() {
    selectedPlayer = Clamped(SelectedPlayerNum);
    saved::SelectedPlayer().set(selectedPlayer);
    saved::save();
}

void PlayerSelManager::SelectButtonFn() {
    menu_services::play_sound("Btn2Sound");
    Select();
}

void PlayerSelManager::SelectBtn2() { Select(); }

void PlayerSelManager::Buy() {
    if (_playersData.empty()) return;
    const int n = SelectedPlayerNum;
    const int cost = _playersData[static_cast<std::size_t>(n)].cost;
    if (coins() < cost) {
        start_sequence(buywarning());
        return;
    }
    menu_services::play_sound("Purchased");
    show(Particles, true);
    // The coins and the character reach the save in one commit: a purchase
    // interrupted anywhere keeps both or neither.
    if (CurrencyManager::instance)
        CurrencyManager::instance->SubtractCoins(cost);
    else
        saved::Coins().set(coins() - cost);
    saved::Cars(n).set(1);
    saved::save();
    PlayerUnlockingWithCoins();
    PlayerUnlockingUiWithAd();
}

Sequence PlayerSelManager::buywarning() {
    menu_services::play_sound("Buywarning");
    show(buyWarning, true);
    co_await seconds(1);
    show(buyWarning, false);
}

void PlayerSelManager::Rewarded_unlockChar() {
    Ref<PlayerSelManager> screen(this);
    menu_services::show_rewarded([screen] {
        // The screen may have gone with its scene while the ad played.
        if (screen) screen->UnlockChar();
    });
}

void PlayerSelManager::UnlockChar() { UnlockWithAd(); }

void PlayerSelManager::UnlockWithAd() {
    if (_playersData.empty()) return;
    const int n = Clamped(SelectedPlayerNum);
    const int watched = saved::AdsToWatch(n).get() + 1;
    saved::AdsToWatch(n).set(watched);
    log().info(std::to_string(watched) + "CurrentAdWatched");
    log().info(std::to_string(AdsToWatchNum) + "TotalAdsToWatched");
    // A character with no ad route (AdsToWatchNum 0) counts the ad and stays locked.
    const bool unlocked = AdsToWatchNum > 0 && watched >= AdsToWatchNum;
    if (unlocked) saved::Cars(n).set(1);
    saved::save();  // the count and the ownership it earned in one commit
    if (unlocked) {
        show(UnlockWithAdBtn, false);
        menu_services::play_sound("Btn2Sound");
    }
    PlayerUnlockingUiWithAd();
}

void PlayerSelManager::CheckPlayerStatus() {
    SelectedPlayerNum = Clamped(selectedPlayer);
    if (Owned(SelectedPlayerNum)) {
        ShowOwned();
    } else if (!_playersData.empty()) {
        say(PriceText, std::to_string(_playersData[static_cast<std::size_t>(SelectedPlayerNum)].cost));
    }
}

// Each engine is a fresh program start: character 0 chosen and on the stand
// until the character screen reads the save.
void register_player_sel_manager(Registry& registry) {
    reflect_record<PlayerSelManager::Character>(registry, "PlayerSelManager.Character")
        .field("_Player", &PlayerSelManager::Character::_Player)
        .field("name", &PlayerSelManager::Character::name)
        .field("Health", &PlayerSelManager::Character::Health)
        .field("speed", &PlayerSelManager::Character::speed)
        .field("Attack", &PlayerSelManager::Character::Attack)
        .field("cost", &PlayerSelManager::Character::cost);
    using P = PlayerSelManager;
    reflect<P>(registry, "PlayerSelManager")
        .field("SpawnPoint", &P::SpawnPoint)
        .field("_playersData", &P::_playersData)
        .field("SelectButton", &P::SelectButton)
        .field("SelectButton2", &P::SelectButton2)
        .field("statsPanel", &P::statsPanel)
        .field("BuyButton", &P::BuyButton)
        .field("UnlockWithAdBtn", &P::UnlockWithAdBtn)
        .field("buyWarning", &P::buyWarning)
        .field("Particles", &P::Particles)
        .field("CurrentPlayer", &P::CurrentPlayer)
        .field("NextButton", &P::NextButton)
        .field("PreviousButton", &P::PreviousButton)
        .field("AdsWatchedTxt", &P::AdsWatchedTxt)
        .field("TotalAdsToWatchTxt", &P::TotalAdsToWatchTxt)
        .field("PriceText", &P::PriceText)
        .field("speedSlider", &P::speedSlider)
        .field("attackSlider", &P::attackSlider)
        .field("healthSlider", &P::healthSlider)
        .field("speedValue", &P::speedValue)
        .field("attackValue", &P::attackValue)
        .field("healthValue", &P::healthValue)
        .field("Playernames", &P::Playernames)
        .field("LockMark", &P::LockMark)
        .field("LevelsNeeded", &P::LevelsNeeded)
        .field("LevelsNeededTxt", &P::LevelsNeededTxt)
        .method("nextPlayer", &P::nextPlayer)
        .method("PreviousPlayer", &P::PreviousPlayer)
        .method("SelectButtonFn", &P::SelectButtonFn)
        .method("SelectBtn2", &P::SelectBtn2)
        .method("Buy", &P::Buy)
        .method("Rewarded_unlockChar", &P::Rewarded_unlockChar)
        .method("TurnOnSelectedPlyer", &P::TurnOnSelectedPlyer)
        .method("CheckPlayerStatus", &P::CheckPlayerStatus)
        .method("UnlockWithAd", &P::UnlockWithAd)
        .method("UnlockChar", &P::UnlockChar)
        .method("UnlockWithAdFun", &P::UnlockWithAdFun)
        .method("UnlockWithCoinsFun", &P::UnlockWithCoinsFun)
        .method("UnlockWithLevelsFun", &P::UnlockWithLevelsFun);
    on_reset_statics("rumble::PlayerSelManager", [] {
        PlayerSelManager::Instance = {};
        PlayerSelManager::selectedPlayer = 0;
        PlayerSelManager::SelectedPlayerNum = 0;
        PlayerSelManager::AdsToWatchNum = 0;
        PlayerSelManager::LevelsToUnlockNum = 0;
    });
}

}  // namespace rumble
