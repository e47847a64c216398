// The wallet through real scenes: the first-run grant, subtracting down to zero
// and past it, which event a change raises and how often, the coin display
// while disabled, and the copy that a later scene brings along.
#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "economy/currency_manager.h"
#include "economy/currency_ui.h"
#include "economy/register_economy.h"
#include "platform/ui/text.h"
#include "tests/support/game_fixture.h"

using namespace rumble;

namespace {

constexpr int kCoinDefault = 300;
constexpr int kGemsDefault = 25;

const std::string kLaunch = R"({"name": "Launch", "objects": [
  {"name": "Wallet", "components": [{"type": "CurrencyManager", "_CoinDefaultValue": 300, "_GemsDefaultValue": 25}]}
]})";
// The menu brings its own wallet (as a scene tried on its own would need) and a coin display.
const std::string kMenu = R"({"name": "Menu", "objects": [
  {"name": "Wallet", "components": [{"type": "CurrencyManager", "_CoinDefaultValue": 9000, "_GemsDefaultValue": 9000}]},
  {"name": "Coins", "components": [{"type": "Text", "text": "-"}, {"type": "CurrencyUi", "_coinsText": "Coins"}]},
  {"name": "Blank", "components": [{"type": "CurrencyUi"}]}
]})";

struct WalletTest : ::testing::Test, test::GameFixture {
    std::vector<std::string> events;  // "coins:<key>=<balance read in the handler>"
    int coins_token = 0, gems_token = 0;

    void start(std::optional<int> stored_coins = {}, std::optional<int> stored_gems = {}, bool granted = false) {
        register_economy_types(eng::Registry::global());
        if (stored_coins) store.set_int("Coins", *stored_coins);
        if (stored_gems) store.set_int("Crystals", *stored_gems);
        if (granted) store.set_int("firstTimeUpdate", 1);
        ASSERT_TRUE(boot({kLaunch, kMenu}));
        coins_token = CurrencyManager::coinsChangedEvent.add(
            [this](std::string key) { events.push_back("coins:" + key + "=" + std::to_string(store.get_int(key))); });
        gems_token = CurrencyManager::gemsChangedEvent.add(
            [this](std::string key) { events.push_back("gems:" + key + "=" + std::to_string(store.get_int(key))); });
    }
    CurrencyManager& wallet() { return *CurrencyManager::instance; }
    void to_menu() {
        scenes->load_scene(1);
        frames(2);
    }
    eng::Text& coin_text() { return *engine.find("Coins")->get_component<eng::Text>(); }
};

struct GrantCase {
    std::optional<int> stored_coins, stored_gems;
    bool granted_before;
    int coins, gems;
};

class FirstRunGrant : public WalletTest, public ::testing::WithParamInterface<GrantCase> {};

TEST_P(FirstRunGrant, CoinsAddToWhatIsStoredGemsReplaceIt) {
    const GrantCase& c = GetParam();
    start(c.stored_coins, c.stored_gems, c.granted_before);
    EXPECT_EQ(wallet().GetCoins(), c.coins);
    EXPECT_EQ(wallet().GetGems(), c.gems);
    EXPECT_EQ(store.get_int("firstTimeUpdate"), 1);
    EXPECT_TRUE(events.empty());
    // The menu's wallet on its way out grants nothing again.
    to_menu();
    EXPECT_EQ(wallet().GetCoins(), c.coins);
    EXPECT_EQ(wallet().GetGems(), c.gems);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FirstRunGrant,
    ::testing::Values(GrantCase{{}, {}, false, kCoinDefault, kGemsDefault},            // a fresh install
                      GrantCase{500, 7, false, 500 + kCoinDefault, kGemsDefault},        // coins from before the marker
                      GrantCase{500, 7, true, 500, 7},                                   // a second run
                      GrantCase{{}, {}, true, kCoinDefault, kGemsDefault}));             // marker, keys missing: defaults

TEST_F(WalletTest, SubtractingExactlyTheBalanceLeavesZeroOneMoreChangesNothing) {
    start(120, 3, true);
    wallet().SubtractCoins(121);
    EXPECT_EQ(wallet().GetCoins(), 120);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(infos(), std::vector<std::string>{"'dont have enough coins"});

    wallet().SubtractCoins(120);
    EXPECT_EQ(wallet().GetCoins(), 0);
    EXPECT_EQ(events, std::vector<std::string>{"coins:Coins=0"});

    events.clear();
    wallet().SubtractGems(4);
    EXPECT_EQ(wallet().GetGems(), 3);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(infos().back(), "'dont have enough coins");  // the same text for gems
    wallet().SubtractGems(3);
    EXPECT_EQ(wallet().GetGems(), 0);
}

TEST_F(WalletTest, EachChangeRaisesOnceTheEventOfItsOwnCurrencyAfterTheWrite) {
    start(100, 10, true);
    wallet().AddCoins(50);
    wallet().AddGems(5);
    wallet().AddCoins(0);    // any amount is a change
    wallet().AddCoins(-30);
    EXPECT_EQ(events, (std::vector<std::string>{"coins:Coins=150", "gems:Crystals=15", "coins:Coins=150",
                                                "coins:Coins=120"}));
}

TEST_F(WalletTest, AHugePrizeStopsAtTheLargestBalanceInsteadOfWrapping) {
    start(INT_MAX - 10, 0, true);
    wallet().AddCoins(1000);
    EXPECT_EQ(wallet().GetCoins(), INT_MAX);
    wallet().SubtractCoins(INT_MIN + 1);  // a negative price pays, within range
    EXPECT_EQ(wallet().GetCoins(), INT_MAX);
    // A sum wider than 32 bits, as a prize past the largest one adds up.
    store.set_int("Coins", 5000);
    wallet().AddCoins(std::int64_t{INT_MAX} + 99);
    EXPECT_EQ(wallet().GetCoins(), INT_MAX);
    wallet().AddCoins(-(std::int64_t{1} << 40));
    EXPECT_EQ(wallet().GetCoins(), INT_MIN);
}

TEST_F(WalletTest, ASecondWalletRemovesItsObjectAndTheFirstSurvivesTheSwitch) {
    start(100, 0, true);
    CurrencyManager* first = &wallet();
    to_menu();
    EXPECT_EQ(active_scene(), 1);
    EXPECT_EQ(CurrencyManager::instance.get(), first);
    EXPECT_EQ(first->_CoinDefaultValue, kCoinDefault);
    EXPECT_EQ(engine.find_objects_of_type<CurrencyManager>().size(), 1u);
}

TEST_F(WalletTest, CoinDisplayFillsOnItsFirstFrameThenFollowsCoinEventsOnlyWhileEnabled) {
    start(100, 0, true);
    to_menu();
    EXPECT_EQ(coin_text().text, "100");

    CurrencyUi* ui = engine.find("Coins")->get_component<CurrencyUi>();
    ui->set_enabled(false);
    wallet().AddCoins(5);
    ui->set_enabled(true);
    frames(2);
    EXPECT_EQ(coin_text().text, "100");  // missed while off, not caught up on return

    wallet().AddGems(3);
    EXPECT_EQ(coin_text().text, "100");  // gems are not its business
    wallet().AddCoins(1);
    EXPECT_EQ(coin_text().text, "106");
    // The display without a text widget did nothing at all.
    EXPECT_FALSE(engine.find("Blank")->get_component<CurrencyUi>()->_updatedOnce);
}

struct DefaultCase {
    const char* what;
    void (*change)(CurrencyManager&, int);
    int amount;
    const char* key;
    int balance;  // stored afterwards
    friend void PrintTo(const DefaultCase& c, std::ostream* os) { *os << c.what; }
};

class MissingBalance : public WalletTest, public ::testing::WithParamInterface<DefaultCase> {};

// A balance lost from the save (the marker is there, the key is not) starts
// from its own currency's scene default.
TEST_P(MissingBalance, AChangeStartsFromTheDefaultOfItsOwnCurrency) {
    const DefaultCase& c = GetParam();
    start({}, {}, true);
    c.change(wallet(), c.amount);
    EXPECT_EQ(store.get_int(c.key), c.balance);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissingBalance,
    ::testing::Values(
        DefaultCase{"add_gems", [](CurrencyManager& w, int n) { w.AddGems(n); }, 5, "Crystals", kGemsDefault + 5},
        DefaultCase{"subtract_gems", [](CurrencyManager& w, int n) { w.SubtractGems(n); }, 5, "Crystals",
                    kGemsDefault - 5},
        DefaultCase{"add_coins", [](CurrencyManager& w, int n) { w.AddCoins(n); }, 5, "Coins", kCoinDefault + 5},
        DefaultCase{"subtract_coins", [](CurrencyManager& w, int n) { w.SubtractCoins(n); }, 5, "Coins",
                    kCoinDefault - 5}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(WalletTest, ACoinDisplayInASceneWithoutAWalletShowsTheSavedCoins) {
    register_economy_types(eng::Registry::global());
    store.set_int("Coins", 42);
    ASSERT_TRUE(boot({R"({"name": "Shop", "objects": [
      {"name": "Coins", "components": [{"type": "Text", "text": "-"}, {"type": "CurrencyUi", "_coinsText": "Coins"}]}]})"}));
    frames(1);
    ASSERT_FALSE(CurrencyManager::instance);
    EXPECT_EQ(coin_text().text, "42");
}

}  // namespace
