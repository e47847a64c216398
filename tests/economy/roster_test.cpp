// The character screen on a roster of four, one per rule: character 0 (owned
// from the start), a coin character, an ad character needing two ads, and one
// that opens with three campaign levels. Each rule's buttons, buying at the
// price and one coin short, ads counted across visits, the saved choice
// clamped to the roster, and the browse buttons at the ends.
#include <gtest/gtest.h>

#include "economy/currency_manager.h"
#include "economy/player_sel_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "progression/saved_keys.h"
#include "tests/economy/roster_fixture.h"

using namespace rumble;

namespace {

// The index is the character's place in the roster, and open() serves entry i as
// test-models/i.json. The unlock rule and its targets come from these models, while price and
// health come from the scene's _playersData, so the two lists must keep the same order.
const char* kModels[] = {
    R"({"name": "Zero", "components": [{"type": "PlayerStatus", "CurrentUnlockState": "UnlockByCoins"}]})",
    R"({"name": "Coin", "components": [{"type": "PlayerStatus", "CurrentUnlockState": "UnlockByCoins"}]})",
    R"({"name": "Ads", "components": [{"type": "PlayerStatus", "CurrentUnlockState": "UnlockWithAd", "AdsToWatch": 2}]})",
    R"({"name": "Levels", "components": [{"type": "PlayerStatus", "CurrentUnlockState": "UnlockByLevles", "LevelsToUnlock": 3}]})",
};

// Stats, Warning and Confetti start inactive, so seeing them shown proves that the screen turned
// them on. Health 12.5 is above the bar's maximum of 10 on purpose, and 0.5 checks that a fraction
// is kept.
const std::string kScene = R"({"name": "Menu", "objects": [
  {"name": "Wallet", "components": [{"type": "CurrencyManager", "_CoinDefaultValue": 0, "_GemsDefaultValue": 0}]},
  {"name": "Stand"},
  {"name": "UI", "children": [
    {"name": "Select"}, {"name": "Select2"}, {"name": "Stats", "active": false}, {"name": "Buy"}, {"name": "Ad"},
    {"name": "Warning", "active": false}, {"name": "Confetti", "active": false}, {"name": "Lock"},
    {"name": "Levels", "children": [{"name": "Text", "components": [{"type": "Text"}]}]},
    {"name": "Next", "components": [{"type": "Button"}]}, {"name": "Prev", "components": [{"type": "Button"}]},
    {"name": "Watched", "components": [{"type": "Text"}]}, {"name": "Needed", "components": [{"type": "Text"}]},
    {"name": "Price", "components": [{"type": "Text"}]}, {"name": "Name", "components": [{"type": "Text"}]},
    {"name": "HealthBar", "components": [{"type": "Slider", "max_value": 10}]},
    {"name": "HealthValue", "components": [{"type": "Text"}]}
  ]},
  {"name": "Screen", "components": [{"type": "PlayerSelManager", "SpawnPoint": "Stand",
    "_playersData": [
      {"_Player": "test-models/0.json", "name": "Zero", "Health": 5, "cost": 0},
      {"_Player": "test-models/1.json", "name": "Coin", "Health": 12.5, "cost": 100},
      {"_Player": "test-models/2.json", "name": "Ads", "Health": 0.5, "cost": 300},
      {"_Player": "test-models/3.json", "name": "Levels", "Health": 7, "cost": 0}],
    "SelectButton": "UI/Select", "SelectButton2": "UI/Select2", "statsPanel": "UI/Stats", "BuyButton": "UI/Buy",
    "UnlockWithAdBtn": "UI/Ad", "buyWarning": "UI/Warning", "Particles": "UI/Confetti", "LockMark": "UI/Lock",
    "LevelsNeeded": "UI/Levels", "LevelsNeededTxt": "UI/Levels/Text", "NextButton": "UI/Next",
    "PreviousButton": "UI/Prev", "AdsWatchedTxt": "UI/Watched", "TotalAdsToWatchTxt": "UI/Needed",
    "PriceText": "UI/Price", "Playernames": "UI/Name", "healthSlider": "UI/HealthBar", "healthValue": "UI/HealthValue"}]}
]})";

struct RosterTest : ::testing::Test, test::EconomyFixture {
    // Model files and saved keys are put in place before the boot, because the screen reads them
    // as it starts.
    void open(std::initializer_list<std::pair<const char*, int>> keys = {}) {
        for (int i = 0; i < 4; ++i) content.add_virtual_file("test-models/" + std::to_string(i) + ".json", kModels[i]);
        for (auto& [k, v] : keys) store.set_int(k, v);
        ASSERT_TRUE(boot({kScene}));
        frames(1);
    }
    PlayerSelManager& screen() { return *PlayerSelManager::Instance; }
    std::string said(const std::string& path) { return component<eng::Text>(path).text; }
    // Moves forward only, and does nothing when the screen is already at n or past it. n must be
    // at most 3: nextPlayer stops at the last character, so a larger n would loop forever.
    void browse_to(int n) {
        while (PlayerSelManager::SelectedPlayerNum < n) screen().nextPlayer();
        frames(1);
    }
    // What the screen offers, as one line to compare.
    std::string offers() {
        // The names come out in the order of this list, not of the scene, so expected strings must
        // keep it: "Buy Ad Lock", never "Lock Buy Ad".
        std::string s;
        for (const char* p : {"Select", "Select2", "Buy", "Ad", "Lock", "Levels"})
            if (shown(std::string("UI/") + p)) s += std::string(s.empty() ? "" : " ") + p;
        return s;
    }
};

struct RuleCase {
    const char* what;
    std::vector<std::pair<const char*, int>> keys;
    int character;
    const char* offers;
    const char* price;    // "" when not looked at
    const char* watched;  // the ad counters, "" when not looked at
    const char* needed;
    // Compared as the exact saved number, not as owned or not, so a case can show that an existing
    // value is left alone.
    int owned_after;  // "Cars" + character afterwards
};

class UnlockRule : public RosterTest, public ::testing::WithParamInterface<RuleCase> {};

// Each case browses from character 0 to its own, so every character shows
// after the one before it as a player meets them.
TEST_P(UnlockRule, TheBrowsedCharacterOffersWhatItsRuleAllows) {
    const RuleCase& c = GetParam();
    // Written here and not passed to open(), which takes an initializer list that cannot be made
    // from a vector. It still happens before the boot.
    for (auto& [k, v] : c.keys) store.set_int(k, v);
    open();
    browse_to(c.character);
    EXPECT_EQ(offers(), c.offers);
    if (*c.price) {
        EXPECT_EQ(said("UI/Price"), c.price);
    }
    if (*c.watched) {
        EXPECT_EQ(said("UI/Watched"), c.watched);
        EXPECT_EQ(said("UI/Needed"), c.needed);
    }
    EXPECT_EQ(store.get_int("Cars" + std::to_string(c.character)), c.owned_after);
}

// In ads_owned the saved 7 counts as owned and stays 7. In levels_reached_opens_for_good nothing
// is saved for the character beforehand, and browsing to it with 3 levels done writes "Cars3" as
// 1. The locked ad character offers Buy as well, at its price of 300.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnlockRule,
    ::testing::Values(
        RuleCase{"fresh_install_character_0", {}, 0, "Select Select2", "", "", "", 1},
        RuleCase{"coins_locked", {}, 1, "Buy Lock", "100", "", "", 0},
        RuleCase{"coins_owned", {{"Cars1", 1}}, 1, "Select Select2", "", "", "", 1},
        RuleCase{"ads_locked_one_watched", {{"AdsToWatch2", 1}}, 2, "Buy Ad Lock", "300", "1", "2", 0},
        RuleCase{"ads_owned", {{"Cars2", 7}}, 2, "Select Select2", "", "", "", 7},
        RuleCase{"levels_short_by_one", {{"uLevels0", 2}}, 3, "Lock Levels", "", "", "", 0},
        // The character before it is owned: its select buttons must not carry over.
        RuleCase{"levels_after_an_owned_one", {{"Cars2", 1}}, 3, "Lock Levels", "", "", "", 0},
        RuleCase{"levels_reached_opens_for_good", {{"uLevels0", 3}}, 3, "Select Select2", "", "", "", 1}),
    [](const auto& info) { return std::string(info.param.what); });

// The model asks for 3 levels and the save has 1, which leaves the 2 in the text.
TEST_F(RosterTest, ALevelCharacterSaysHowManyLevelsAreLeft) {
    open({{"uLevels0", 1}});
    browse_to(3);
    EXPECT_EQ(said("UI/Levels/Text"), "Win 2 more levels");
    EXPECT_TRUE(logged("UnlockingWithLevels"));
}

struct BuyCase {
    int coins;
    bool bought;
    int coins_after;
};

class Buying : public RosterTest, public ::testing::WithParamInterface<BuyCase> {};

// Sound, confetti, buttons and warning are all checked against the one flag, so each case also
// proves that the other outcome's signs are absent. A bought character switches to its select
// buttons without browsing away and back.
TEST_P(Buying, AtThePriceItIsBoughtOneCoinShortNothingIsCharged) {
    const BuyCase& c = GetParam();
    open({{"Coins", c.coins}, {"firstTimeUpdate", 1}});
    browse_to(1);
    screen().Buy();
    EXPECT_EQ(store.get_int("Coins"), c.coins_after);
    EXPECT_EQ(store.get_int("Cars1"), c.bought ? 1 : 0);
    EXPECT_EQ(heard("Purchased"), c.bought);
    EXPECT_EQ(heard("Buywarning"), !c.bought);
    EXPECT_EQ(shown("UI/Confetti"), c.bought);
    EXPECT_EQ(offers(), c.bought ? "Select Select2" : "Buy Lock");
    EXPECT_EQ(shown("UI/Warning"), !c.bought);
    // Just past the second the warning stays up. In the bought cases it was never shown, so the
    // check holds there anyway.
    run_seconds(1.1);
    EXPECT_FALSE(shown("UI/Warning")) << "the warning goes after a second";
}

// The price is 100: exactly 100 leaves 0, 99 is refused and kept whole, and 1000 leaves 900.
INSTANTIATE_TEST_SUITE_P(Cases, Buying,
                         ::testing::Values(BuyCase{100, true, 0}, BuyCase{99, false, 99}, BuyCase{1000, true, 900}));

// Ads are counted in the save per character, so they add up across visits
// of the screen and across scenes; the counter goes on past the target.
TEST_F(RosterTest, AdsWatchedTowardsACharacterAddUpAcrossVisits) {
    open();
    browse_to(2);
    // Counts for the character being browsed, here number 2, and refreshes the counter and buttons
    // at once. One ad of two leaves it locked.
    screen().UnlockChar();  // the rewarded ad's reward
    EXPECT_EQ(said("UI/Watched"), "1");
    EXPECT_EQ(said("UI/Needed"), "2");
    EXPECT_EQ(offers(), "Buy Ad Lock");

    // Away to another character and a new visit of the scene.
    screen().PreviousPlayer();
    // Loading the scene again builds a new screen, so the 1 read afterwards can only be remembered
    // outside the old one.
    scenes->load_scene(0);
    frames(2);
    browse_to(2);
    EXPECT_EQ(said("UI/Watched"), "1") << "the first ad is remembered";
    // The second ad reaches the target of 2, so this call both counts it and writes "Cars2".
    screen().UnlockChar();
    EXPECT_EQ(store.get_int("AdsToWatch2"), 2);
    EXPECT_EQ(store.get_int("Cars2"), 1);
    EXPECT_EQ(offers(), "Select Select2");
    EXPECT_TRUE(heard("Btn2Sound"));
    EXPECT_TRUE(logged("2CurrentAdWatched"));
    EXPECT_TRUE(logged("2TotalAdsToWatched"));
}

// A coin character does not take the ads the ad character before it needed.
TEST_F(RosterTest, AnAdWatchedForACoinCharacterCountsButNeverUnlocksIt) {
    open();
    browse_to(2);
    screen().nextPlayer();
    screen().PreviousPlayer();  // 3, then 2 again: 2 ads needed
    screen().PreviousPlayer();  // the coin character
    // Makes sure the walk 2, 3, 2, 1 ended on the coin character; otherwise the ads below would
    // count for another one.
    ASSERT_EQ(PlayerSelManager::SelectedPlayerNum, 1);
    // Three ads are one more than the ad character's target of 2, so a target carried over from it
    // would have unlocked this character by now.
    for (int i = 0; i < 3; ++i) screen().UnlockWithAd();
    EXPECT_EQ(store.get_int("AdsToWatch1"), 3);
    EXPECT_EQ(store.get_int("Cars1"), 0);
}

// The number found in the save and the roster index it must turn into.
struct ClampCase {
    int saved;
    int chosen;
};

class SavedChoice : public RosterTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(SavedChoice, IsClampedToTheRosterWhereverItIsRead) {
    // Character 3 is made owned, so the cases that end on it choose a character the player has.
    open({{"SelectedPlayer", GetParam().saved}, {"Cars3", 1}});
    EXPECT_EQ(PlayerSelManager::selectedPlayer, GetParam().chosen);
    // The choice was already read once when the scene started. These two calls use it again, and
    // the model on the stand must agree with the clamped number.
    screen().CheckPlayerStatus();
    screen().TurnOnSelectedPlyer();
    frames(1);
    EXPECT_EQ(PlayerSelManager::SelectedPlayerNum, GetParam().chosen);
    // The name is read through CurrentPlayer below, so the test stops here when no model was made.
    ASSERT_TRUE(screen().CurrentPlayer);
    const char* names[] = {"Zero", "Coin", "Ads", "Levels"};
    EXPECT_EQ(screen().CurrentPlayer->name(), names[GetParam().chosen]);
}

// With four characters the valid range is 0 to 3: 99 becomes 3 and -5 becomes 0, while both ends
// stay as they are.
INSTANTIATE_TEST_SUITE_P(Cases, SavedChoice,
                         ::testing::Values(ClampCase{3, 3}, ClampCase{99, 3}, ClampCase{-5, 0}, ClampCase{0, 0}));

TEST_F(RosterTest, BrowsingStopsAtBothEndsAndTheStatsFollowTheStand) {
    open();
    auto& next = component<eng::Button>("UI/Next");
    auto& prev = component<eng::Button>("UI/Prev");
    EXPECT_FALSE(prev.interactable);
    EXPECT_TRUE(next.interactable);
    EXPECT_TRUE(shown("UI/Stats"));
    // Already at the first character, so this must neither go below 0 nor wrap round to the last.
    screen().PreviousPlayer();
    EXPECT_EQ(PlayerSelManager::SelectedPlayerNum, 0);
    // Three presses reach character 3 and three more go past the end. The number must stay at 3.
    for (int i = 0; i < 6; ++i) screen().nextPlayer();
    frames(1);
    EXPECT_EQ(PlayerSelManager::SelectedPlayerNum, 3);
    EXPECT_FALSE(next.interactable);
    EXPECT_TRUE(prev.interactable);
    EXPECT_EQ(said("UI/Name"), "Levels");
    ASSERT_TRUE(screen().CurrentPlayer);
    EXPECT_EQ(screen().CurrentPlayer->name(), "Levels");
    // Several models were put up on the way here; each must have been removed when the next one
    // came.
    EXPECT_EQ(at("Stand").children().size(), 1u) << "one model on the stand";
    EXPECT_EQ(test::heard_sounds().front(), "Btn1Sound");
    // The bar holds 0..10: a stat above it reads as the bar shows it.
    screen().PreviousPlayer();
    screen().PreviousPlayer();
    // Back from 3 to 1, whose health of 12.5 is cut to the bar's maximum. The step to character 2
    // then shows 0.5 unrounded.
    EXPECT_EQ(said("UI/HealthValue"), "10");
    screen().nextPlayer();
    EXPECT_EQ(said("UI/HealthValue"), "0.5");
}

TEST_F(RosterTest, SelectingSavesTheChoiceAtOnce) {
    // Owned beforehand, so the character can be chosen without buying it first.
    open({{"Cars1", 1}});
    browse_to(1);
    screen().SelectButtonFn();
    EXPECT_EQ(PlayerSelManager::selectedPlayer, 1);
    // Read with no frame in between, so the choice must reach the store inside the button's own
    // call.
    EXPECT_EQ(store.get_int("SelectedPlayer"), 1);
    EXPECT_TRUE(heard("Btn2Sound"));
    // Emptied so that the whole list can be compared below: the one Btn1Sound is from
    // PreviousPlayer, and SelectBtn2 must add nothing.
    test::heard_sounds().clear();
    screen().PreviousPlayer();
    screen().SelectBtn2();
    EXPECT_EQ(store.get_int("SelectedPlayer"), 0);
    EXPECT_EQ(test::heard_sounds(), std::vector<std::string>{"Btn1Sound"}) << "the second select button is silent";
}

// No keys are set, so both values read here were written by the screen itself while it started.
TEST_F(RosterTest, TheFirstRunOwnsCharacterZeroOnce) {
    open();
    EXPECT_EQ(store.get_int("FirstTime"), 1);
    EXPECT_EQ(store.get_int("Cars0"), 1);
    EXPECT_FALSE(logged("CurrentPlayer is null")) << "the first model's own report finds the screen ready";
}

}  // namespace
